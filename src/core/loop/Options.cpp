/*
 * Defines the program-wide options without initial values; the initialiser at the end fills them
 * through ResetOptions. Until it has run they hold zeros, which start-up code of other source
 * files may still see. A new option needs its starting value in ResetOptions too.
 */
#include "core/loop/Options.h"

#include "core/files/RefusedFiles.h"

std::int32_t ScreenWidth;
std::int32_t ScreenHeight;
std::int32_t Windowed;
bool BorderlessFullScreen;
bool WindowActive;
bool KeepWorldActive;
std::int32_t VertexCapacity;
bool OldMode;
bool SwitchMode;
bool Chip3Mode;
bool UnattendedGame;
std::string ScenarioFolder;
std::string DefaultFolder;
bool DebugMode;
bool MusicOff;
bool SkillCheckOff;
std::int32_t ZoomTick;
std::int32_t ZoomMax;
bool ZoomOption;
// Has to stay above the initialiser at the end, which clears it: objects in one source file are
// constructed in order of definition.
std::set<std::string> DebugWords;
float ViewLeft;
float ViewWidth;
float ViewTop;
float ViewHeight;
float CameraBaseZ;

void ResetOptions() {
  ScreenWidth = 800;
  ScreenHeight = 600;
  Windowed = 1;
  BorderlessFullScreen = false;
  // While this is false the frame pump only handles messages and sleeps.
  WindowActive = false;
  KeepWorldActive = true;
  VertexCapacity = 50100;
  OldMode = false;
  SwitchMode = false;
  Chip3Mode = false;
  UnattendedGame = false;
  ScenarioFolder.clear();
  DefaultFolder = "a_default/";
  DebugMode = false;
  ResetRefusedFiles();
  MusicOff = false;
  SkillCheckOff = false;
  ZoomTick = 50;
  ZoomMax = 100;
  ZoomOption = false;
  DebugWords.clear();
  ViewLeft = 1.0f;
  ViewWidth = 2.0f;
  ViewTop = 1.0f;
  ViewHeight = 2.0f;
  CameraBaseZ = -2.0f;
}

namespace {
// The initial values hold from before main() runs; every later start goes
// through ResetOptions() as well.
const bool kOptionsInitialised = (ResetOptions(), true);
}  // namespace
