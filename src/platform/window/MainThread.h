#pragma once

// Work that must run on the main thread. The window system wants its
// windows, renderer and message boxes used from the thread that started
// video, but the loading thread draws progress, builds textures and can show
// message boxes. RunOnMainThread hands such work to the main thread: the
// message pump runs it the next time it reads messages (the main thread
// keeps pumping while the loading thread runs), and the caller waits for it.
//
// On the main thread, and when video is not started, the work runs at once
// on the calling thread. An exception thrown by the work reaches the caller.

#include <functional>

namespace platform {

bool IsMainThread();
void RunOnMainThread(const std::function<void()>& work);

// Runs the work queued by other threads. The message pump calls it; a main
// thread that waits without pumping messages may call it too.
void RunMainThreadWork();

}  // namespace platform
