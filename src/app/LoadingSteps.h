#pragma once

// The steps of the loading thread, one function each, in the order they run.
// LoadingThreadProc (app/LoadingPhase.cpp) publishes the progress between
// them. Steps report failure by throwing.

// "スクリプトの読み込み中です", 0 %: read every script file and apply the
// context settings. A failure here (a syntax error has already been shown by
// the script reader) ends the loading; the game does not start.
void LoadScriptsStep();

// "イメージの読み込み中です", 25 %: the image atlases (unit and skill chips).
void LoadImagesStep();

// "システムの読み込み中です", 50 %: fonts, tables, pools, the task list, the
// window parts, the game data, the battle stage, the game flow, the turn
// controller and every window's layout.
void LoadSystemStep();

// "サウンドの読み込み中です", 60 %: the sound-effect settings and the sound
// device.
void LoadSoundStep();

// On the main thread once the loading thread has ended (whatever its
// result): the music player on the sound-effect player's output, or without
// one under the debug word "musicoff".
void SetUpMusicStep();
