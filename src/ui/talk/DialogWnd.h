#pragma once

// The one dialog box of the game. Any part of the program queues a request,
// a notice with one confirm button or a question with a decide and a cancel
// button; the requests show one after another in the middle of the screen.
// The lock "dialog" is held from the first queued request until the last is
// answered or closes by itself; the answer of a request stays under its
// reply key until the player's controller takes it.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "core/Unset.h"
#include "ui/frame/FrameWnd.h"
#include "ui/talk/TalkWindowParts.h"

class PowerData;

struct DialogRequest {
  std::string replyKey;   // empty when nobody waits for the answer
  std::int32_t kind = 1;  // 1 a notice ("確認"), 2 a question ("決定", "取消")
  std::string text;       // name references expanded
  // A notice closes by itself after this many frames; above 100 clicks are
  // also ignored during the first 24 frames.
  std::int32_t value = 50;
  std::string sound;           // played when the request opens
  std::string answerVariable;  // receives 1 or 0; also the tag of its cut-ins
  std::string leftFace;
  std::string rightFace;
};

struct DialogCutin {
  std::string name;  // a unit or a picture
  std::int32_t kind = 0;
};

class DialogWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kNoticeLineHeight = 22;
  // Clicks are ignored in the first frames of a notice whose value is above
  // this.
  static constexpr std::int32_t kClickBlockValue = 100;
  static constexpr std::int32_t kClickBlockFrames = 24;
  static constexpr std::int32_t kReopenDelay = 2;
  // A text taller than this is cut; it scrolls when taller than the screen.
  static constexpr std::int32_t kMaxTextHeight = 4000;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);

  // Queues a request: the text's name references are expanded, the face
  // (a bare word: "@x" is the local x) is shown at the left of a notice;
  // an empty sound becomes "decide11". Takes the lock "dialog".
  void PushMessage(const std::string& answerVariable, const std::string& text,
                   const std::string& replyKey, std::int32_t kind, std::int32_t value,
                   const std::string& sound, const std::string& face);
  // Queues a diplomacy notice (value 41, 61, 62, 63: the spots of the powers
  // are marked while it shows): the player's input is cancelled, the text is
  // shown as it is with the acting power's master at the left and the
  // partner's at the right ("________" for a power without one).
  void PushPowerNotice(const PowerData* partner, const std::string& text, const PowerData* acting,
                       const PowerData* third, std::int32_t value);
  // Cut-ins shown with the notice whose answer variable is the tag.
  void QueueCutin(const std::string& tag, const std::string& name, std::int32_t kind);
  // True once for the current key when it equals key (the key is then
  // forgotten); an empty key forgets the current one and answers false.
  bool TakeAnswer(const std::string& key);
  // A request is queued, or the current key is answered but not taken.
  bool IsPending() const;
  // Confirms a notice as a click on its button does, wherever its scroll bar
  // stands (the keyboard).
  void PressConfirm();
  // A question (two buttons) is shown and not yet answered.
  bool IsAsking() const { return open && currentKind == 2 && pressed == Unset; }
  // Answers the shown request with its first button, whatever its kind.
  void AnswerFirst();

  void Act() override;
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsModal() override { return true; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  const std::deque<DialogRequest>& Queue() const { return queue_; }
  const std::multimap<std::string, DialogCutin>& Cutins() const { return cutins_; }

  std::string currentKey;
  std::int32_t currentKind = 1;
  std::int32_t currentValue = 50;
  std::string currentSound;
  std::int32_t pressed = Unset;
  std::int32_t hovered = Unset;
  std::int32_t answer = 0;  // 0 none, 1 decide or confirm, 2 cancel
  std::int32_t counter = 0;
  std::int32_t openDelay = Unset;
  IntRect buttons[2];

 private:
  void OpenNext();
  void LayOutNotice(const DialogRequest& request);
  void LayOutQuestion(const DialogRequest& request);
  void ShowCutins(const std::string& tag);
  // The spot marks, cut-in, status line and view of a diplomacy notice as it
  // opens.
  void ShowDiplomacy();
  // Removes the front request; schedules the next or ends the lock.
  void FinishRequest();
  // The button (0 decide or confirm, 1 cancel) answers the current request,
  // which closes.
  void Answer(std::int32_t button);
  std::int32_t ButtonAt(std::int32_t x, std::int32_t y);
  void PaintButton(std::int32_t index, bool down);
  talk::PaintItem Painter();
  void Play(const std::string& name);
  // A content height that fits on the screen; taller texts scroll.
  std::int32_t VisibleHeightFor(std::int32_t contentHeight) const;

  std::deque<DialogRequest> queue_;
  // Three per diplomacy notice: acting, partner, third (or null).
  std::deque<const PowerData*> powers_;
  std::multimap<std::string, DialogCutin> cutins_;
};

DialogWnd& TheDialogWnd();
