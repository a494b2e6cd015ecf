/*
 * Queues dialog requests and shows them one at a time. The push methods append a request and take
 * the lock "dialog"; Act, run every frame, opens the front request through OpenNext when the delay
 * has run out and closes a notice when its time is up. A click or key ends in Answer, which
 * records the reply, and FinishRequest then drops the request and either schedules the next one or
 * releases the lock. A caller with a reply key collects the reply through TakeAnswer, and until
 * then the next request waits.
 */
#include "ui/talk/DialogWnd.h"

#include <algorithm>

#include "core/WorkMeter.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/talk/TalkHooks.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/NameRefs.h"
#include "world/ContextSettings.h"

namespace {

// Units for a request queued (see PushMessage).
constexpr std::int64_t kRequestQueued = 24;

// "確認", "決定", "取消" in code page 932.
const std::string kConfirm = "\x8a\x6d\x94\x46";
const std::string kDecide = "\x8c\x88\x92\xe8";
const std::string kCancel = "\x8e\xe6\x8f\xc1";

// "外交中・・・" and the name of no master.
const std::string kDiplomacyStatus = "\x8a\x4f\x8c\xf0\x92\x86\x81\x45\x81\x45\x81\x45";
const std::string kNoMaster = "________";

// The value has two uses: for a notice it is the number of frames Act keeps it open, and these
// four also make ShowDiplomacy mark the powers. A notice with 41 thus stays for 41 frames.
bool IsDiplomacyValue(std::int32_t value) {
  return value == 41 || value == 61 || value == 62 || value == 63;
}

// Kinds up to 1 have the single button, all above it the pair; ButtonAt counts the buttons by the
// same split.
const std::string& CaptionOf(std::int32_t kind, std::int32_t button) {
  if (kind <= 1) return kConfirm;
  return button == 0 ? kDecide : kCancel;
}

}  // namespace

DialogWnd& TheDialogWnd() {
  static DialogWnd window;
  return window;
}

void DialogWnd::Setup() {
  skinName = "dialog";
  FrameWnd::Setup(kTiled, 3, 480, 480, 480, 480, 0, 240, false, true);
}

void DialogWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 20;
  currentKey.clear();
  currentKind = 1;
  currentValue = 50;
  queue_.clear();
  powers_.clear();
  pressed = hovered = openDelay = Unset;
  answer = 0;
  counter = 0;
  PaintWhenSurfacesCome([this] { talk::SelectText(*this, UiFont::Normal16, ColorWhite); });
  // The queue is served every frame, open or not.
  if (GameMngBase* root = talk::RootOf(*this)) {
    // Removed first, so that attaching again does not enter the window twice and have it act twice
    // a frame.
    root->task.RemoveTask(this, false);
    root->task.AddTask(this);
  }
}

void DialogWnd::PushMessage(const std::string& answerVariable, const std::string& text,
                            const std::string& replyKey, std::int32_t kind, std::int32_t value,
                            const std::string& sound, const std::string& face) {
  // A request queued for a statement: a record of texts made, its face
  // word evaluated, the lock taken and the waiting statement ended (about a
  // microsecond); its text is charged by its length where it is expanded.
  WorkMeter::Charge(kRequestQueued);
  DialogRequest request;
  request.replyKey = replyKey;
  request.kind = kind;
  request.text = text;
  // Names are put in when the request is queued, so the text shows them as they were then, not as
  // they are when the dialog opens.
  if (GameData* data = CurrentGameData()) ExpandNameRefs(request.text, *data);
  request.value = value;
  request.sound = sound.empty() ? "decide11" : sound;
  request.answerVariable = answerVariable;
  request.leftFace = EvaluateFaceWord(face);
  queue_.push_back(std::move(request));
  // Zero lets the next Act open the dialog if none is open. The lock is held until FinishRequest
  // finds the queue empty.
  openDelay = 0;
  talk::TakeLock(*this, "dialog");
}

// Has no reply key and no answer variable, so nobody waits for a reply. The acting power's master
// is shown on the left, the partner's on the right.
void DialogWnd::PushPowerNotice(const PowerData* partner, const std::string& text,
                                const PowerData* acting, const PowerData* third,
                                std::int32_t value) {
  const TalkHooks& hooks = TheTalkHooks();
  if (hooks.resetPlayerInput) hooks.resetPlayerInput();
  const auto master = [&hooks](const PowerData* power) {
    std::string name = hooks.masterName ? hooks.masterName(power) : std::string();
    return name.empty() ? kNoMaster : name;
  };
  DialogRequest request;
  request.kind = 1;
  request.text = text;
  request.value = value;
  request.sound = "decide12";
  request.leftFace = master(acting);
  request.rightFace = master(partner);
  queue_.push_back(std::move(request));
  // Three entries in this order, null included, because ShowDiplomacy reads them by position. The
  // pointers are kept, not the data, so the powers must outlive the wait in the queue.
  powers_.push_back(acting);
  powers_.push_back(partner);
  powers_.push_back(third);
  openDelay = 0;
  talk::TakeLock(*this, "dialog");
}

// Called by Act right after the dialog opens. Every hook may be unset and is tested before use.
void DialogWnd::ShowDiplomacy() {
  const TalkHooks& hooks = TheTalkHooks();
  const auto mark = [&hooks](const PowerData* power, std::int32_t which) {
    if (hooks.markPowerSpots && power != nullptr) hooks.markPowerSpots(power, which);
  };
  if (IsDiplomacyValue(currentValue) && powers_.size() >= 3) {
    const PowerData* acting = powers_[0];
    const PowerData* partner = powers_[1];
    const PowerData* third = powers_[2];
    if (hooks.clearSpotMarks) hooks.clearSpotMarks();
    if (currentValue == 63) mark(third, 1);
    mark(partner, currentValue == 41 ? 2 : 0);
    mark(acting, 6);
    // At a PortraitEffectCut of 6, value 41 shows no cut-in while 61, 62 and 63 still do; from 7
    // on none of them does.
    const std::int32_t cutLevel = currentValue == 41 ? 6 : 7;
    if (FullbodyDetail && PortraitEffectCut < cutLevel && hooks.showMasterCutin) {
      if (currentValue == 63)
        hooks.showMasterCutin(third, 5);
      else
        hooks.showMasterCutin(partner, currentValue == 41 ? 4 : 3);
    }
    if (hooks.showStatus) hooks.showStatus(kDiplomacyStatus);
    if (hooks.centreOnPower) hooks.centreOnPower(acting);
    // Dropped once shown, so that the next diplomacy notice finds its own three in front.
    powers_.erase(powers_.begin(), powers_.begin() + 3);
  }
  if (currentKey == "diplo_friendly_test" || currentKey == "diplo_league_test") {
    const PowerData* power = hooks.currentPower ? hooks.currentPower() : nullptr;
    if (power != nullptr) {
      if (hooks.clearSpotMarks) hooks.clearSpotMarks();
      mark(power, Unset);
    }
  }
}

// The picture waits under the tag until a notice opens whose answer variable equals it; ShowCutins
// looks it up by that.
void DialogWnd::QueueCutin(const std::string& tag, const std::string& name, std::int32_t kind) {
  cutins_.emplace(tag, DialogCutin{name, kind});
}

// An empty key gives up the current reply. A match clears the key, which lets Act open the next
// request; which button it was stays in answer, 1 for the first and 2 for the second.
bool DialogWnd::TakeAnswer(const std::string& key) {
  if (key.empty()) {
    currentKey.clear();
    return false;
  }
  if (currentKey.empty() || currentKey != key) return false;
  currentKey.clear();
  return true;
}

// A reply that has been given but not yet collected still counts as pending.
bool DialogWnd::IsPending() const {
  return !queue_.empty() || (!currentKey.empty() && answer != 0);
}

void DialogWnd::PressConfirm() {
  if (pressed != Unset || currentKind != 1 || !open) return;
  // No point is tested: the button of a notice taller than the screen may
  // lie scrolled out of view, and the key confirms it all the same.
  Answer(0);
}

// Works for a question too, where it means the deciding button.
void DialogWnd::AnswerFirst() {
  if (pressed != Unset || !open) return;
  Answer(0);
}

// On a screen 600 high at most 536 px show, so a content of 700 scrolls. On a very low screen the
// limit does not fall below 100.
std::int32_t DialogWnd::VisibleHeightFor(std::int32_t contentHeight) const {
  // The frame of kind 2 adds 32 px; keep 16 px of screen above and below.
  return std::min(contentHeight, std::max(ScreenHeight - 64, 100));
}

void DialogWnd::OpenNext() {
  // The queue must not be empty. The request stays at the front while it is shown, since Answer
  // still needs its answer variable.
  const DialogRequest& request = queue_.front();
  currentKey = request.replyKey;
  currentKind = request.kind;
  currentValue = request.value;
  currentSound = request.sound;
  answer = 0;
  counter = 0;
  pressed = hovered = Unset;
  if (currentKind == 1) {
    LayOutNotice(request);
    ShowCutins(request.answerVariable);
  } else {
    LayOutQuestion(request);
  }
}

void DialogWnd::LayOutNotice(const DialogRequest& request) {
  GameData* data = CurrentGameData();
  const platform::BitmapPtr left = FindTalkFace(request.leftFace, data);
  const platform::BitmapPtr right = FindTalkFace(request.rightFace, data);
  talk::SelectText(*this, UiFont::Normal16, ColorWhite);
  // The text gives up 100 px of width for each face shown.
  const std::int32_t maxWidth = right != nullptr ? 230 : left != nullptr ? 330 : 430;
  const IntRect measured = MeasureText(request.text, maxWidth, kNoticeLineHeight);
  const std::int32_t w = measured.right;
  const std::int32_t h = std::min(measured.bottom, kMaxTextHeight);
  // The content's inner width and height and the right edge of the text. One left face with text
  // 250 by 60 gives 354, 96 and 354: the window content is 378 by 154, the text runs from 116 to
  // 366 and the button from 149 to 229.
  std::int32_t a = 0, b = 0, r = 0;
  if (right != nullptr) {
    const std::int32_t r0 = std::max(w, 200);
    a = r0 + 208;
    b = std::max(h, 96);
    r = r0 + 104;
  } else if (left != nullptr) {
    a = w < 200 ? 304 : w + 104;
    b = std::max(h, 96);
    r = a;
  } else {
    a = r = std::max(w, 300);
    b = h;
  }
  const std::int32_t width = a + 24, height = b + 58;
  Resize(width, width, height, VisibleHeightFor(height));
  talk::ClearContent(*this);
  // Drawing must use the font that was measured, or the lines would break elsewhere than the size
  // allows for.
  talk::SelectText(*this, UiFont::Normal16, ColorWhite);
  const IntRect textRect =
      left != nullptr ? IntRect{116, 20, r + 12, b + 12} : IntRect{12, 12, r + 12, b + 12};
  DrawWrappedText(request.text, textRect, kNoticeLineHeight, true, true);
  platform::DrawContext& dc = *ContentSurface().dc;
  const auto drawFace = [&](const platform::BitmapPtr& face, const IntRect& box) {
    const IntRect drawn = DrawFace(face, dc, false, box.left, box.top, box.right, box.bottom);
    // A face that was not drawn leaves an empty rectangle and gets no border.
    if (drawn.right > drawn.left)
      dc.DrawEdge(
          ToPlatformRect({drawn.left - 2, drawn.top - 2, drawn.right + 2, drawn.bottom + 2}),
          platform::EdgeKind::Etched);
  };
  if (left != nullptr) drawFace(left, {8, 8, 104, 104});
  if (right != nullptr) drawFace(right, {width - 104, 8, width - 8, 104});
  buttons[0] = {width / 2 - 40, b + 24, width / 2 + 40, b + 48};
  buttons[1] = {};
  PaintButton(0, false);
}

void DialogWnd::LayOutQuestion(const DialogRequest& request) {
  talk::SelectText(*this, UiFont::Normal16, ColorWhite);
  const IntRect measured = MeasureText(request.text, 430, kNoticeLineHeight);
  const std::int32_t w = std::max(measured.right, 300);
  const std::int32_t h = std::min(measured.bottom, kMaxTextHeight);
  // Text 300 by 40 makes a content of 332 by 106, with the buttons at 76 to 156 and 176 to 256, 20
  // px apart around the middle.
  const std::int32_t width = w + 32, height = h + 66;
  Resize(width, width, height, VisibleHeightFor(height));
  talk::ClearContent(*this);
  talk::SelectText(*this, UiFont::Normal16, ColorWhite);
  DrawWrappedText(request.text, {16, 16, w + 16, h + 16}, kNoticeLineHeight, false, true);
  buttons[0] = {width / 2 - 90, h + 32, width / 2 - 10, h + 56};
  buttons[1] = {width / 2 + 10, h + 32, width / 2 + 90, h + 56};
  PaintButton(0, false);
  PaintButton(1, false);
}

void DialogWnd::ShowCutins(const std::string& tag) {
  if (!FullbodyDetail || PortraitEffectCut >= 10 || tag.empty()) return;
  const TalkHooks& hooks = TheTalkHooks();
  GameData* data = CurrentGameData();
  const auto [first, last] = cutins_.equal_range(tag);
  for (auto it = first; it != last; ++it) {
    const DialogCutin& cutin = it->second;
    if (cutin.kind == 1000) {
      if (hooks.showNamedPicture) {
        // The part of the tag before "@@@" names a picture of its own, so "a@@@b" shows "a" first.
        // Without the mark, find returns npos and the whole tag is the name.
        hooks.showNamedPicture(tag.substr(0, tag.find("@@@")), 9);
        hooks.showNamedPicture(cutin.name, 9);
      }
      continue;
    }
    const std::int32_t level = PortraitEffectCut;
    // The kinds drop out one after another: kind 5 from level 7, kind 7 from 8, kind 2 from 9. At
    // 10 the method has returned already.
    if ((level >= 7 && cutin.kind == 5) || (level >= 8 && cutin.kind == 7) ||
        (level >= 9 && cutin.kind == 2))
      continue;
    if (data != nullptr && data->FindUnit(cutin.name) != nullptr) {
      if (hooks.showRecordPicture) hooks.showRecordPicture(cutin.name, cutin.kind);
    } else if (hooks.showNamedPicture) {
      hooks.showNamedPicture(cutin.name, cutin.kind);
    }
  }
  // Skipped pictures go as well, so a later notice with the same tag does not bring them up.
  cutins_.erase(first, last);
}

void DialogWnd::Act() {
  // While the sheet flow waits on a message everything here stands still, the delay and the
  // notice's time included.
  if (SheetFlow* flow = CurrentSheetFlow(); flow != nullptr && flow->IsMessageWaiting()) return;
  if (!open) {
    if (openDelay == Unset) return;
    // The last reply has not been collected; opening now would overwrite its key and answer.
    if (!currentKey.empty() && answer != 0) return;
    // Counts down before the test: a delay of 0 opens in this call, a delay of 3 in the third.
    if (--openDelay > 0) return;
    openDelay = Unset;
    if (queue_.empty()) return;
    OpenNext();
    // Read after OpenNext, which has resized the window to the text.
    const std::int32_t width = windowRect.right, height = windowRect.bottom;
    talk::PlaceWindow(*this, (ScreenWidth - width) / 2, (ScreenHeight - height) / 2);
    Open(nullptr);
    if (!currentSound.empty()) talk::PlayEffect(*this, currentSound);
    ShowDiplomacy();
    return;
  }
  // A question has no time limit and waits for its answer.
  if (currentKind == 2) return;
  if (counter <= currentValue) ++counter;
  // With value 50 the notice closes on the 50th frame. A held button keeps it open, and the
  // counter then rests at 51 until the release.
  if (counter < currentValue || pressed != Unset) return;
  // A notice that runs out answers like a confirmed one, so whoever waits for the key goes on.
  if (!currentKey.empty()) answer = 1;
  FinishRequest();
  Close(false);
}

void DialogWnd::FinishRequest() {
  if (!queue_.empty()) queue_.pop_front();
  if (!queue_.empty()) {
    counter = 0;
    // The dialog closes for a few frames between requests; the lock stays taken meanwhile.
    openDelay = kReopenDelay;
  } else {
    talk::ReleaseLock(*this, "dialog");
  }
}

std::int32_t DialogWnd::ButtonAt(std::int32_t x, std::int32_t y) {
  const IntPoint p = ScreenToContent(x, y);
  if (p.x == kNoPoint) return Unset;
  const std::int32_t count = std::clamp(currentKind, 1, 2);
  for (std::int32_t i = 0; i < count; ++i)
    if (PtInRectXY(buttons[i], p.x, p.y)) return i;
  return Unset;
}

void DialogWnd::PaintButton(std::int32_t index, bool down) {
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  talk::SelectText(*this, UiFont::Normal14, ColorWhite);
  DrawButton(buttons[index], dc, CaptionOf(currentKind, index));
  if (down) dc.DrawEdge(ToPlatformRect(buttons[index]), platform::EdgeKind::Bump);
}

std::int32_t DialogWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressed != Unset) return MouseResult::Handled;
  if (!left) return MouseResult::NotHandled;
  // A notice with a large value ignores presses during its first counted frames, but still uses
  // them up.
  if (currentValue > kClickBlockValue && counter <= kClickBlockFrames) return MouseResult::Handled;
  return talk::PressItem(*this, pressed, ButtonAt(x, y), Painter());
}

std::int32_t DialogWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressed == Unset) return MouseResult::NotHandled;
  const std::int32_t button = pressed;
  if (!talk::ReleaseItem(*this, pressed, ButtonAt(x, y), Painter())) return MouseResult::Handled;
  Answer(button);
  return MouseResult::Handled;
}

void DialogWnd::Answer(std::int32_t button) {
  // The reply is 1 or 2, because 0 means none yet, whereas the script variable gets 1 or 0. It is
  // written before FinishRequest drops the request that names it.
  answer = button == 0 ? 1 : 2;
  if (!queue_.empty() && !queue_.front().answerVariable.empty()) {
    if (GameData* data = CurrentGameData())
      data->SetVar(queue_.front().answerVariable, answer == 1 ? 1 : 0, true);
  }
  const std::int32_t kind = currentKind;
  FinishRequest();
  Close(false);
  if (kind > 1) talk::PlayEffect(*this, answer == 1 ? "decide12" : "decide4");
}

bool DialogWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t button = ButtonAt(x, y);
  return talk::HoverItem(*this, hovered, button, button == Unset ? IntRect{} : buttons[button]);
}

bool DialogWnd::OnLeave() {
  talk::LeaveItem(*this, hovered);
  return false;
}

talk::PaintItem DialogWnd::Painter() {
  return [this](std::int32_t index, bool down) { PaintButton(index, down); };
}
