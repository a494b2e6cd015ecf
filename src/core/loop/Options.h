#pragma once

// Program-wide values set at start-up (command line, debug settings file,
// window and device set-up) and read everywhere. ResetOptions() returns all
// of them to their initial values, so that a test can start again.

#include <cstdint>
#include <set>
#include <string>

// Window and device.
extern std::int32_t ScreenWidth;     // 800: client and back-buffer width
extern std::int32_t ScreenHeight;    // 600
extern std::int32_t Windowed;        // 1; 0 in the two full-screen modes
extern bool BorderlessFullScreen;    // mode word "ff"
extern bool WindowActive;            // the frame loop runs frames only while set
extern bool KeepWorldActive;         // losing activation is ignored on the world map
extern std::int32_t VertexCapacity;  // 50100 vertices in the shared vertex buffer

// First command-line word.
extern bool OldMode;     // "old": lenient script reading
extern bool SwitchMode;  // "switch": "/+" lines are read, not skipped
extern bool Chip3Mode;   // "chip3": flag of the loose chip collector

// Nobody can answer the game: the headless driver's watched games (--watch,
// and --war without a player) set it. A question is then answered with its
// first option and a title card goes on after a talk page's unattended wait;
// otherwise both wait for the person, whatever the world holds.
extern bool UnattendedGame;

// Scenario folders; both end in "/".
extern std::string ScenarioFolder;  // empty until chosen
extern std::string DefaultFolder;   // "a_default/"

// Debug settings file.
extern bool DebugMode;
extern bool MusicOff;
extern bool SkillCheckOff;
extern std::int32_t ZoomTick;  // 50
extern std::int32_t ZoomMax;   // 100
extern bool ZoomOption;
extern std::set<std::string> DebugWords;

// Camera calibration: the visible world square on the plane z = 0 and the
// eye distance at which the screen shows exactly that square.
extern float ViewLeft;
extern float ViewWidth;
extern float ViewTop;
extern float ViewHeight;
extern float CameraBaseZ;

void ResetOptions();
