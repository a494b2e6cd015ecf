#pragma once

// The loading phase: a second thread reads the whole scenario while the main
// thread keeps the window alive; then the main loop runs and the engine's
// resources are released.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// A close request during loading (RequestLoadingStop): the loading thread
// stops before its next step, or its next file where it reads a list, and
// the program ends normally, without its main loop.
#include "core/loop/LoadingStop.h"

// 1 while the loading thread runs; read and written only under LoadingLock.
// The window ignores a close request while it is set.
extern std::int32_t LoadingFlag;
extern std::mutex LoadingLock;
bool IsLoading();

// What the loading thread is doing: a message (code page 932) and a
// percentage. The loading thread publishes it; the main thread draws it.
struct LoadingProgress {
  std::string message;
  std::int32_t percent = 0;
  std::uint32_t serial = 0;  // grows with every publication
};
void PublishLoadingProgress(const std::string& message, std::int32_t percent);
LoadingProgress ReadLoadingProgress();

// Runs the loading thread, then the main loop, then the shutdown steps.
// Returns the program's exit code: 0 after a normal end, non-zero when the
// loading failed or an error ended the main loop. beforeMainLoop (when set)
// runs once the loading has succeeded, just before the first scene;
// afterProgressDrawn (when set) after every progress frame of the loading
// screen, with its percentage.
std::int32_t RunGame(const std::function<void()>& beforeMainLoop = {},
                     const std::function<void(std::int32_t)>& afterProgressDrawn = {});

// The loading's steps, run on the loading thread (on the main thread when
// none could be started): 1 when every step ran, 0 when one failed, 2
// when a close request stopped it between two steps.
std::int32_t LoadingThreadProc();

// Forgets the loading phase's state.
void ResetLoadingPhase();
