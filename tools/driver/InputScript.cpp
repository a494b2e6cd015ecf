/*
 * Turns the driver's input text into events grouped by frame and replays them through the
 * platform's injection calls. Parse splits a line into words, ParseEvent fills an event from them,
 * and the finished map is then reordered so that a key's press and release fall on different
 * frames. Push looks up one frame's list and sends it on in order. It expects to be called with
 * rising frame numbers, because a button event uses the cursor position left by earlier
 * mousemoves.
 */
#include "InputScript.h"

#include <climits>
#include <set>
#include <sstream>

#include "ParseNumber.h"
#include "platform/input/Inject.h"

namespace {

bool ParseButton(const std::string& word, platform::MouseButton& out) {
  if (word == "left") {
    out = platform::MouseButton::Left;
  } else if (word == "right") {
    out = platform::MouseButton::Right;
  } else if (word == "middle") {
    out = platform::MouseButton::Middle;
  } else {
    return false;
  }
  return true;
}

// Reads the words after the frame number into an event; the reason when they
// do not form one.
std::string ParseEvent(const std::vector<std::string>& words, InputEvent& event) {
  const std::string& what = words[1];
  // The caller has already checked that there are at least two words; with fewer, this unsigned
  // subtraction would wrap.
  const std::size_t args = words.size() - 2;
  if (what == "mousemove") {
    event.kind = InputEvent::Kind::MouseMove;
    if (args != 2 || !ParseNumber(words[2], event.x) || !ParseNumber(words[3], event.y)) {
      return "mousemove needs x and y";
    }
  } else if (what == "mousedown" || what == "mouseup") {
    event.kind = what == "mousedown" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    // The count is tested first, so words[2] is not read when the button is absent.
    if (args < 1 || !ParseButton(words[2], event.button))
      return what + " needs left, right or middle";
    // Only a press takes a click count: "mousedown left 2" gives clicks 2, while "mouseup left 2"
    // falls through to the refusal below.
    if (args == 2 && event.kind == InputEvent::Kind::MouseDown) {
      if (!ParseNumber(words[3], event.clicks) || event.clicks < 1) return "bad click count";
    } else if (args != 1) {
      return "too many words";
    }
  } else if (what == "wheel") {
    event.kind = InputEvent::Kind::Wheel;
    if (args != 1 || !ParseNumber(words[2], event.notches))
      return "wheel needs a number of notches";
  } else if (what == "keydown" || what == "keyup") {
    event.kind = what == "keydown" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    if (args != 1) return what + " needs a key name";
    const std::optional<platform::Key> key = platform::KeyFromName(words[2]);
    if (!key) return "unknown key " + words[2];
    event.key = *key;
  } else if (what == "window") {
    event.kind = InputEvent::Kind::Window;
    if (args < 1) return "window needs a window's name";
    event.words.assign(words.begin() + 2, words.end());
  } else if (what == "close") {
    event.kind = InputEvent::Kind::Close;
    if (args != 0) return "close takes no words";
  } else {
    return "unknown event " + what;
  }
  return {};
}

}  // namespace

// After a false return the map still holds the events read before the bad line, with no keyups
// moved.
bool InputScript::Parse(const std::string& text, std::string& error) {
  events_.clear();
  hasClose_ = false;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Skipped lines count too, so the number in an error matches the line in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    std::int32_t frame = 0;
    std::string reason;
    InputEvent event;
    if (!ParseNumber(words[0], frame) || frame < 0) {
      reason = "the line must start with a frame number";
    } else if (words.size() < 2) {
      reason = "no event after the frame number";
    } else {
      reason = ParseEvent(words, event);
    }
    if (!reason.empty()) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    if (event.kind == InputEvent::Kind::Close) hasClose_ = true;
    // Lines may come in any frame order: the map sorts the frames, and appending keeps file order
    // within one.
    events_[frame].push_back(event);
  }
  DeferKeyUpsOfTheSameFrame();
  return true;
}

void InputScript::DeferKeyUpsOfTheSameFrame() {
  // The map is walked in frame order; a frame made or grown here is reached
  // later in the same walk, and its moved keyups lead, so they stay there.
  for (auto& [frame, events] : events_) {
    // There is no frame after the last representable one, and frame + 1 would overflow, so its
    // keyups stay where they are.
    if (frame == INT32_MAX) break;
    std::set<platform::Key> pressed;
    std::vector<InputEvent> kept, deferred;
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::KeyDown) pressed.insert(event.key);
      // Order within the frame matters: a keyup standing before its key's keydown releases an
      // earlier press and is kept.
      if (event.kind == InputEvent::Kind::KeyUp && pressed.count(event.key) != 0) {
        deferred.push_back(event);
      } else {
        kept.push_back(event);
      }
    }
    if (deferred.empty()) continue;
    events = std::move(kept);
    // Inserting into a std::map leaves its iterators and references valid, so the walk can go on
    // after this adds a frame.
    std::vector<InputEvent>& next = events_[frame + 1];
    next.insert(next.begin(), deferred.begin(), deferred.end());
  }
}

const std::vector<InputEvent>& InputScript::EventsAt(std::int32_t frame) const {
  // A shared empty list gives frames without events something to return by reference.
  static const std::vector<InputEvent> none;
  auto found = events_.find(frame);
  return found == events_.end() ? none : found->second;
}

std::size_t InputScript::EventCount() const {
  std::size_t count = 0;
  for (const auto& [frame, events] : events_) count += events.size();
  return count;
}

void InputScript::Push(std::int32_t frame) {
  for (const InputEvent& event : EventsAt(frame)) {
    switch (event.kind) {
      case InputEvent::Kind::MouseMove:
        // Kept for later button events, which carry no position; before the first mousemove they
        // go to 0, 0.
        cursorX_ = event.x;
        cursorY_ = event.y;
        platform::InjectMouseMove(event.x, event.y);
        break;
      case InputEvent::Kind::MouseDown:
        platform::InjectMouseButton(event.button, true, cursorX_, cursorY_, event.clicks);
        break;
      case InputEvent::Kind::MouseUp:
        platform::InjectMouseButton(event.button, false, cursorX_, cursorY_);
        break;
      case InputEvent::Kind::Wheel:
        platform::InjectMouseWheel(event.notches * platform::WheelNotch);
        break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp:
        platform::InjectKey(event.key, event.kind == InputEvent::Kind::KeyDown);
        break;
      case InputEvent::Kind::Close:
        platform::InjectWindowClose();
        break;
      case InputEvent::Kind::Window:
        // Without a handler the event is dropped, since calling an empty std::function would
        // throw.
        if (onWindow) onWindow(event.words);
        break;
    }
  }
}
