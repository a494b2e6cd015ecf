/*
 * Drives the one main window through SDL and mirrors it in a single state record, from which the
 * queries answer. CreateMainWindow fails until InitVideo has succeeded, and ShowMainWindow and
 * DestroyMainWindow do nothing without a window. Without a display the same calls change the same
 * state while the SDL pointer stays null, so code that needs SDL tests the pointer and not the
 * exists flag. The graphics device leaves its handlers here; they are called back on a renderer
 * reset, before the window goes and when it is uncovered.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/input/Inject.h"
#include "platform/input/Input.h"
#include "platform/sys/CloseRequest.h"
#include "platform/sys/TextCodec.h"
#include "platform/window/Cursor.h"
#include "platform/window/MainThread.h"
#include "platform/window/Messages.h"
#include "platform/window/ScenarioList.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace detail {
void SetMainThread(bool started);
}  // namespace detail

namespace {

// handlerLock guards the owner and the three handlers. The two atomics can be read without it, and
// the remaining fields belong to the main thread.
struct WindowState {
  std::atomic<bool> started{false};
  bool display = false;
  // 0 means that no wake event is registered, and WakePump then does nothing.
  std::atomic<std::uint32_t> wakeType{0};
  SDL_Window* window = nullptr;
  // Also true without a display, where `window` stays null.
  bool exists = false;
  bool shown = false;
  WindowMode mode = WindowMode::Windowed;
  Size client;
  std::string title;
  std::mutex handlerLock;
  // Compared as an identity only, never dereferenced.
  const void* handlerOwner = nullptr;
  std::function<void()> renderReset;
  std::function<void()> destroying;
  std::function<void()> uncovered;
};

WindowState& TheWindowState() {
  static WindowState state;
  return state;
}

// Floor division: a window larger than the desktop starts left of or above it.
std::int32_t FloorDiv(std::int32_t value, std::int32_t divisor) {
  std::int32_t q = value / divisor;
  // C++ division truncates toward zero, so an inexact negative result is moved down by one: -225 /
  // 4 gives -56 with remainder -1, and becomes -57. -224 / 4 is exact and stays -56.
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
  return q;
}

}  // namespace

bool InitVideo() {
  WindowState& state = TheWindowState();
  if (state.started) return true;
  // Before the library starts its events, which would install its own.
  InstallCloseSignals();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "video: %s\n", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  state.display = driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                  std::strcmp(driver, "offscreen") != 0;
  // Without any display SDL falls back to a driver that shows nothing; the
  // game would then run unseen. Such a driver is used only when asked for
  // (SDL_VIDEODRIVER, as the tests and the headless driver set it).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!state.display && (asked == nullptr || *asked == '\0')) {
    std::fprintf(stderr, "video: no display (set SDL_VIDEODRIVER=dummy to run without one)\n");
    // Undoes the start above; `started` is still false, so a later InitVideo begins from scratch.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  state.wakeType = SDL_RegisterEvents(1);
  // SDL returns this value when it has no event numbers left. The game still runs then, only
  // without wake events.
  if (state.wakeType == static_cast<std::uint32_t>(-1)) state.wakeType = 0;
  detail::SetMainThread(true);
  state.started = true;
  return true;
}

void ShutdownVideo() {
  WindowState& state = TheWindowState();
  if (!state.started) {
    ResetMessages();
    ResetInput();
    return;
  }
  // Threads waiting for the main thread are let go before it stops pumping.
  RunMainThreadWork();
  TheScenarioList().Destroy();
  if (state.window != nullptr) {
    // Must come before SDL_DestroyWindow, while a renderer on the window can still be released.
    // Unlike DestroyMainWindow, this function dispatches no Destroy message itself.
    detail::NotifyWindowDestroying();
    SDL_DestroyWindow(state.window);
  }
  FreeCursor();
  state.window = nullptr;
  state.exists = false;
  state.shown = false;
  state.mode = WindowMode::Windowed;
  state.client = {};
  state.title.clear();
  {
    std::lock_guard guard(state.handlerLock);
    state.handlerOwner = nullptr;
    state.renderReset = nullptr;
    state.destroying = nullptr;
    state.uncovered = nullptr;
  }
  // Cleared before the event subsystem stops, so that a WakePump that begins after these two lines
  // pushes nothing.
  state.started = false;
  state.wakeType = 0;
  detail::SetMainThread(false);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // Last, so that whatever the steps above queued is forgotten too.
  ResetMessages();
  ResetInput();
}

bool VideoStarted() {
  return TheWindowState().started;
}

bool HasDisplay() {
  // ShutdownVideo leaves `display` at its old value, so it counts only together with `started`.
  return TheWindowState().started && TheWindowState().display;
}

Size DesktopSize() {
  if (!HasDisplay()) return HeadlessDesktopSize;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return HeadlessDesktopSize;
  return {mode.w, mode.h};
}

Point WindowedPosition(Size desktop, Size outer) {
  // A 800 x 600 window on a 1024 x 768 desktop goes to (112, 42). One 771 high has -3 free, which
  // gives -1 and not 0.
  return {FloorDiv(desktop.width - outer.width, 2), FloorDiv(desktop.height - outer.height, 4)};
}

bool CreateMainWindow(WindowMode mode, std::int32_t clientWidth, std::int32_t clientHeight) {
  WindowState& state = TheWindowState();
  if (!state.started || state.exists) return false;
  if (mode == WindowMode::Windowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
  if (state.display) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    Point place{0, 0};
    if (mode == WindowMode::Windowed) {
      // The frame's size is known only once the window is mapped; the
      // window is placed again when it is shown.
      place = WindowedPosition(DesktopSize(), {clientWidth, clientHeight});
    } else if (mode == WindowMode::FullScreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
      flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    }
    SDL_Window* window = SDL_CreateWindow("", place.x, place.y, clientWidth, clientHeight, flags);
    if (window == nullptr) {
      std::fprintf(stderr, "window: %s\n", SDL_GetError());
      return false;
    }
    state.window = window;
  }
  state.exists = true;
  state.shown = false;
  state.mode = mode;
  // The size asked for; it is not read back from SDL, not even in the full-screen modes.
  state.client = {clientWidth, clientHeight};
  state.title.clear();
  return true;
}

void ShowMainWindow() {
  WindowState& state = TheWindowState();
  if (!state.exists) return;
  state.shown = true;
  if (state.window == nullptr) {
    // As a real window gets the focus when it comes up.
    InjectFocus(true);
    return;
  }
  SDL_ShowWindow(state.window);
  if (state.mode == WindowMode::Windowed) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // When the frame's size cannot be had, the window stays where CreateMainWindow put it.
    if (SDL_GetWindowBordersSize(state.window, &top, &left, &bottom, &right) == 0) {
      Point place = WindowedPosition(
          DesktopSize(), {state.client.width + left + right, state.client.height + top + bottom});
      // SDL positions the client area, so the frame's left and top are added back. With borders of
      // 4 and a caption of 30, an 800 x 600 client is 808 x 634 outside; on 1024 x 768 the frame
      // goes to (108, 33) and the client to (112, 63).
      SDL_SetWindowPosition(state.window, place.x + left, place.y + top);
    }
  } else if (state.mode == WindowMode::BorderlessFullScreen) {
    SDL_SetWindowPosition(state.window, 0, 0);
  }
  SDL_RaiseWindow(state.window);
}

void DestroyMainWindow() {
  WindowState& state = TheWindowState();
  if (!state.exists) return;
  TheScenarioList().Destroy();
  if (state.window != nullptr) {
    detail::NotifyWindowDestroying();
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
  }
  // Cleared before the dispatch, so that a window procedure that asks finds no window, and a
  // nested DestroyMainWindow returns at once. Mode, client size and title keep their last values
  // until the next creation or shutdown.
  state.exists = false;
  state.shown = false;
  Message destroy;
  destroy.type = MessageType::Destroy;
  DispatchToWindow(destroy);
}

bool MainWindowExists() {
  return TheWindowState().exists;
}
bool MainWindowShown() {
  return TheWindowState().shown;
}
WindowMode MainWindowMode() {
  return TheWindowState().mode;
}
Size ClientSize() {
  return TheWindowState().client;
}

void SetWindowTitle(const std::string& titleCp932) {
  WindowState& state = TheWindowState();
  // Kept even without an SDL window. CreateMainWindow clears the title, so set it after creation.
  state.title = titleCp932;
  if (state.window != nullptr) {
    SDL_SetWindowTitle(state.window, Cp932ToUtf8(titleCp932).c_str());
  }
}

const std::string& WindowTitle() {
  return TheWindowState().title;
}

namespace detail {

SDL_Window* NativeMainWindow() {
  return TheWindowState().window;
}

std::uint32_t MainWindowId() {
  SDL_Window* window = TheWindowState().window;
  return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void SetDeviceHandlers(const void* owner, std::function<void()> renderReset,
                       std::function<void()> destroying, std::function<void()> uncovered) {
  std::lock_guard guard(TheWindowState().handlerLock);
  // The latest caller wins: the handlers of an earlier owner are replaced without being called.
  TheWindowState().handlerOwner = owner;
  TheWindowState().renderReset = std::move(renderReset);
  TheWindowState().destroying = std::move(destroying);
  TheWindowState().uncovered = std::move(uncovered);
}

void ClearDeviceHandlers(const void* owner) {
  std::lock_guard guard(TheWindowState().handlerLock);
  if (TheWindowState().handlerOwner != owner) return;
  TheWindowState().handlerOwner = nullptr;
  TheWindowState().renderReset = nullptr;
  TheWindowState().destroying = nullptr;
  TheWindowState().uncovered = nullptr;
}

void NotifyRenderReset() {
  std::function<void()> handler;
  {
    std::lock_guard guard(TheWindowState().handlerLock);
    // Copied under the lock but called outside it: the mutex is not recursive, so a handler that
    // sets or clears the device handlers would otherwise block on itself.
    handler = TheWindowState().renderReset;
  }
  if (handler) handler();
}

void NotifyWindowDestroying() {
  std::function<void()> handler;
  {
    std::lock_guard guard(TheWindowState().handlerLock);
    handler = TheWindowState().destroying;
  }
  if (handler) handler();
}

void NotifyWindowUncovered() {
  std::function<void()> handler;
  {
    std::lock_guard guard(TheWindowState().handlerLock);
    handler = TheWindowState().uncovered;
  }
  if (handler) handler();
}

void WakePump() {
  // Read once, so that the test and the event use the same number even if ShutdownVideo sets it to
  // 0 in between.
  std::uint32_t type = TheWindowState().wakeType;
  if (type == 0) return;
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  SDL_PushEvent(&event);
}

}  // namespace detail

}  // namespace platform
