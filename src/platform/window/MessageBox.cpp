#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "platform/sys/TerminalText.h"
#include "platform/sys/TextCodec.h"
#include "platform/window/BoxText.h"
#include "platform/window/MainThread.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace {

std::mutex& ErrorStreamLock() {
  static std::mutex lock;
  return lock;
}

// Without a display: "caption: text" (or the text alone) on standard error.
// The texts may come from a scenario (a file's name, a script's message): a
// terminal reads their control bytes escaped, never obeys them.
void WriteToErrorStream(const std::string& textCp932, const std::string& captionCp932,
                        const char* answer) {
  std::string line;
  if (!captionCp932.empty()) line = TerminalTextFromCp932(captionCp932) + ": ";
  line += TerminalTextFromCp932(textCp932);
  if (answer != nullptr) {
    line += " [";
    line += answer;
    line += "]";
  }
  line += "\n";
  std::lock_guard guard(ErrorStreamLock());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The window system's box for the text as it is given; the pressed
// button's id, or -1 when it could not be shown.
int ShowNativeBox(const std::string& textCp932, const std::string& captionCp932, bool question) {
  const std::string text = Cp932ToUtf8(textCp932);
  const std::string caption = Cp932ToUtf8(captionCp932);
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (question) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "いいえ"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  1, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data{};
  data.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
  data.window = detail::NativeMainWindow();
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int id = -1;
  return SDL_ShowMessageBox(&data, &id) == 0 ? id : -1;
}

// Shows a box on the main thread; the pressed button's id, or -1 when the
// box could not be shown.
int ShowBox(const std::string& textCp932, const std::string& captionCp932, bool question) {
  int pressed = -1;
  RunOnMainThread([&] {
    const std::int32_t width = MainWindowExists() ? ClientSize().width : DesktopSize().width;
    pressed = detail::ShowBoxOverWindow(textCp932, captionCp932, question, width, ShowNativeBox);
  });
  return pressed;
}

}  // namespace

namespace detail {

int ShowBoxOverWindow(const std::string& textCp932, const std::string& captionCp932, bool question,
                      std::int32_t clientWidth, const NativeBox& box) {
  const int pressed =
      box(WrapBoxText(textCp932, BoxTextColumns(clientWidth)), captionCp932, question);
  NotifyWindowUncovered();
  return pressed;
}

}  // namespace detail

void ShowMessage(const std::string& textCp932, const std::string& captionCp932) {
  if (!HasDisplay() || ShowBox(textCp932, captionCp932, false) < 0) {
    WriteToErrorStream(textCp932, captionCp932, nullptr);
  }
}

void ShowFailure(const std::string& textCp932) {
  WriteToErrorStream(textCp932, {}, nullptr);
  if (HasDisplay()) ShowBox(textCp932, {}, false);
}

bool AskYesNo(const std::string& textCp932, const std::string& captionCp932) {
  if (HasDisplay()) {
    const int pressed = ShowBox(textCp932, captionCp932, true);
    if (pressed >= 0) return pressed == 1;
  }
  // Nobody to ask: the question is logged and taken as answered yes.
  WriteToErrorStream(textCp932, captionCp932, "yes");
  return true;
}

}  // namespace platform
