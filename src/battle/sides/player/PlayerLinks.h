#pragma once

// What the player's controller needs of the parts of the game around it: the
// dialog window, the talk windows (message window, name label, the three
// picture windows), the game flow with its turn controller and records, the
// screen handlers of each play mode, and the strategy and battle windows that
// act on dialog answers. Each is a small interface that its owner implements
// and hands to the Player; until then the defaults answer "nothing there"
// and do nothing, so the Player runs on any screen that exists.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "core/Unset.h"

class FrameWnd;
class GameWindow;
class PowerData;
class Unit;
class UnitData;
class WindowList;

// One request for the dialog window.
struct DialogRequestArgs {
  std::string text;
  std::string face;
  std::string replyKey;   // empty: a notice nobody waits for
  std::int32_t kind = 1;  // 1 a notice with one button, else a question
  std::int32_t value = 50;
  std::string sound;  // empty: the dialog's default
  // The answer variable, and the tag of the cut-ins shown with the notice;
  // empty: none.
  std::string cutins;
};

// The dialog window as the Player uses it.
class DialogQueue {
 public:
  virtual ~DialogQueue() = default;
  // The window itself, for the routing's comparisons; null when none.
  virtual FrameWnd* Window() { return nullptr; }
  // Binds the window to the screen; the queue is emptied.
  virtual void Attach(GameWindow* /*owner*/, WindowList* /*player*/) {}
  virtual void Request(const DialogRequestArgs& /*request*/) {}
  // Requests are queued, or an answer waits to be taken.
  virtual bool IsPending() const { return false; }
  // An answered request with a non-empty key and an answer other than 0.
  virtual bool HasWaitingAnswer() const { return false; }
  // The answer of the waiting request: 1 the first button, 2 the second.
  virtual std::int32_t WaitingAnswer() const { return 0; }
  // True once when the waiting key equals key (it is then consumed); the
  // empty key drops the waiting answer and answers false.
  virtual bool TakeAnswer(const std::string& /*key*/) { return false; }
  // Clicks the confirm button of a shown notice.
  virtual void PressConfirm() {}
  // A question (two buttons) is shown and not yet answered.
  virtual bool IsAsking() const { return false; }
  // Answers the shown question with its first button (a game that nobody
  // plays).
  virtual void AnswerFirst() {}
};

// The message window, the name label and the picture windows.
class TalkWindows {
 public:
  virtual ~TalkWindows() = default;
  virtual FrameWnd* MessageWindow() { return nullptr; }
  virtual FrameWnd* NameLabel() { return nullptr; }
  // Attaches the message window and the name label to the screen.
  virtual void Attach(GameWindow* /*owner*/, WindowList* /*player*/) {}
  virtual void SetMessage(const std::string& /*text*/, const std::string& /*name*/) {}
  // The message window still has a page to show.
  virtual bool HasNextPage() const { return false; }
  // The message window shows a talk whose last page has not been read; the
  // window ends the message wait itself once it is.
  virtual bool ShowsUnreadTalk() const { return false; }
  // Closes the message window (animated when it has a fly-out) and takes its
  // next-page marker off the screen.
  virtual void CloseMessage() {}
  virtual void ShowName(const std::string& /*name*/) {}
  virtual void CloseName() {}
  // Where the message window rests when open.
  virtual IntRect MessageHomeRect() const { return {}; }

  // The picture windows, 0..PictureCount()-1.
  virtual std::int32_t PictureCount() const { return 0; }
  virtual FrameWnd* PictureWindow(std::int32_t /*index*/) { return nullptr; }
  // Unset for a free window.
  virtual std::int32_t PictureFlags(std::int32_t /*index*/) const { return Unset; }
  virtual std::string PictureName(std::int32_t /*index*/) const { return {}; }
  // Attaches a picture window: layer 10, not clickable, free, content
  // cleared to the colour key, the one-shot settings reset.
  virtual void AttachPicture(std::int32_t /*index*/, GameWindow* /*owner*/,
                             WindowList* /*player*/) {}
  // Shows the picture (placement in bits 0..2, the bottom at y).
  virtual void ShowPicture(std::int32_t /*index*/, const std::string& /*name*/,
                           std::int32_t /*flags*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  // Makes the picture window clickable.
  virtual void SetPictureClickable(std::int32_t /*index*/) {}
  // Closes a picture window; a window that is not hidden is freed (not
  // clickable, flags unset, name emptied, one-shot settings reset).
  virtual void ClosePicture(std::int32_t /*index*/) {}
  // The picture windows' one-shot vertical anchor, a percentage of the
  // picture's height.
  virtual void SetPictureAnchor(std::int32_t /*percent*/) {}
};

// What a hero's turn start tells the player.
struct HeroTurnFacts {
  bool roaming = false;        // the hero's record names a roaming territory
  bool mercenaryLost = false;  // a mercenary kind is set but the hero is no free agent
  std::string outlook;         // the employment outlook; empty: none
  bool hasSpot = false;
  bool topVassal = false;  // the first of its territory's troop leaders
  bool powerMaster = false;
  std::int32_t rank = 0;
};

// The counts of a turn's end.
struct TurnEndCounts {
  std::int32_t trained = 0;
  std::int32_t upkeep = 0;
  std::int32_t paidIn = 0;
};

// The hero's own music.
struct HeroMusic {
  bool hasHero = false;
  std::string bgm;  // the hero's own definition value; empty: none
  std::int32_t volume = 0;
};

// A speaker's picture beside the message window.
struct SpeakerPicture {
  std::string picture;  // empty: none
  // The speaker's own "picture_center" (unit, else class; default 50).
  std::int32_t center = 50;
  // The speaker's "picture_floor", else the context's.
  std::int32_t floorNumber = 0;
  std::string floorText = "msg";
};

// What the battle screen reads of the running battle.
struct BattleFacts {
  bool dungeon = false;
  // The war flow registered armies (not an event battle).
  bool hasArmies = false;
  // The player (power or lone hero) fights on either side.
  bool takesPart = false;
  // The lone hero takes part attacking, or defending.
  bool heroAttacks = false;
  bool heroDefends = false;
  // The player's hero (null: none).
  const UnitData* hero = nullptr;
  // On a dungeon floor: its treasure boxes tell what they hold (the
  // dungeon's "item_text", per floor or for all, is not "off").
  bool itemTexts = false;
};

// The game flow, the turn controller and the world records.
class PlayerFlow {
 public:
  virtual ~PlayerFlow() = default;
  // 0 title, 1 strategy map, 2 battle, 3 none, 4 scenario selection, 5 power
  // selection, 6 loading.
  virtual std::int32_t PlayMode() const { return 3; }
  virtual bool IsBattleRunning() const { return false; }
  virtual bool IsMessageWaiting() const { return false; }
  virtual void SetMessageWaiting(bool /*waiting*/) {}
  virtual bool IsEventBusy() const { return false; }
  virtual std::int32_t CurrentTurn() const { return 0; }
  // The rectangle of the map the scene shows; the view keeps within it.
  virtual IntRect FieldRect() const { return {}; }
  virtual bool HasPlayerPower() const { return false; }
  virtual bool HasHero() const { return false; }
  virtual bool IsGameCleared() const { return false; }
  virtual void ClearSpotMarks() {}
  virtual void ResetHeroFlags() {}
  virtual void ResetEventStack() {}
  virtual void ReloadScripts() {}
  // Writes "auto.sav" through a temporary file; throws with the message on
  // failure.
  virtual void AutoSave() {}
  // The turn that "auto.sav" of this game marks (written or loaded); unset
  // when none.
  virtual std::int32_t AutoSaveTurn() const { return Unset; }
  virtual HeroMusic HeroBgm() const { return {}; }
  // The talk picture of a speaker (a unit's "talk" picture, else the unit
  // or class definition's "picture") and where it stands.
  virtual SpeakerPicture TalkPicture(const std::string& /*speaker*/) const { return {}; }
  // Context settings read on use.
  virtual std::string ContextString(const std::string& /*key*/, const std::string& fallback) const {
    return fallback;
  }
  virtual std::int32_t ContextInt(const std::string& /*key*/, std::int32_t fallback) const {
    return fallback;
  }

  // ---- The running battle ----
  virtual BattleFacts Battle() const { return {}; }
  // The battle unit of that record name; null when none.
  virtual Unit* FindBattleUnit(const std::string& /*name*/) const { return nullptr; }

  // The human power's turn: the command menu is open and shows the player's
  // power already.
  virtual bool IsPowerTurnShown() const { return false; }
  // The rest of a power turn's start: the power panel closed, the turn
  // counter, the command menu with the power, the hero flag, the home
  // territory centred, the ring marks, the master's picture and the
  // politics window.
  virtual void ShowPowerTurn() {}
  // A lone hero's turn: the hero menu is open already.
  virtual bool IsHeroTurnShown() const { return false; }
  // Clears the hero's governor flag, closes the command menu and the power
  // panel and shows the turn counter.
  virtual void StartHeroTurn() {}
  virtual HeroTurnFacts HeroTurn() const { return {}; }
  virtual void SetGovernor(bool /*on*/) {}
  // The rest of a hero turn: the "world" event, the hero menu, the hero
  // flag, the territory centred, the hero's picture and the camp window.
  virtual void ShowHeroTurn() {}
  // Advances the turn controller after the player's turn.
  virtual TurnEndCounts EndTurn() { return {}; }
  // The rest of the turn was handed to the computer.
  virtual bool IsTurnDelegated() const { return false; }
  // The training target level of the player's power.
  virtual std::int32_t TrainingLevel() const { return 0; }
  // Closes the strategy-map windows (Player::CloseStrategyWindows).
  virtual void CloseStrategyWindows(bool /*alsoMenus*/) {}
  // A defending battle side of this power is the player's own: the
  // player's power, or the side the lone hero commands with.
  virtual bool IsOwnDefence(const PowerData* /*sidePower*/) const { return false; }
};

// The screen handlers of each play mode.
class ScreenInput {
 public:
  virtual ~ScreenInput() = default;
  virtual void HandleTitleMenu() {}
  virtual void HandleStrategyInput() {}
  virtual void HandleBattleInput() {}
  virtual void HandleBattleKeys() {}
  virtual void HandleScenarioSelect() {}
  virtual void HandlePowerSelect() {}
  // The territories the screen input points at or summarises: forgotten
  // untouched at the player's reset (the world they lived in may be gone
  // with the scene), let go with their look restored at an input reset.
  virtual void ForgetSpots() {}
  virtual void ReleaseSpots() {}
  // The power panel's picture window switched to taking input.
  virtual void LetPanelPictureTakeInput() {}
  // The view's rectangle on the mini-map: moved to a map point (the view's
  // centre), resized for the visible area in map pixels.
  virtual void MoveViewDot(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void SizeViewDot(std::int32_t /*mapWidth*/, std::int32_t /*mapHeight*/) {}
};

// The keys the player's frame reads besides the mouse (the battle's input
// reader keeps them).
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Either Ctrl or Shift held or pressed.
  virtual bool CtrlOrShift() const { return false; }
  // Enter held or pressed; its flags are cleared.
  virtual bool TakeEnter() { return false; }
  // V held or pressed (the debug reload); its flags are cleared.
  virtual bool TakeReloadKey() { return false; }
};

// The actions of the dialog replies that belong to other subsystems.
class ReplyTargets {
 public:
  virtual ~ReplyTargets() = default;
  // The turn controller's delegated turn.
  virtual void DelegateTurn(bool /*unitsStay*/) {}
  // The battle retreat of the selected troops; the messages of the troops
  // that found no territory to retreat to.
  virtual std::vector<std::string> RetreatSelected() { return {}; }
  virtual void StartWar(bool /*simulate*/) {}
  virtual void OpenSortie() {}
  virtual void SetupBattle() {}
  virtual void DismissUnit() {}
  virtual void MakeDirectVassal() {}
  // Diplomacy: 0 friendship, 1 alliance, 2 joint front; then the refresh.
  virtual void Propose(std::int32_t /*kind*/) {}
  virtual void AnswerProposal(std::int32_t /*kind*/, bool /*accepted*/) {}
  virtual void PenalizeBrokenSupport() {}
  virtual void CollectSupport() {}
  virtual void RaiseArmies() {}
  // Declining an ally's support request: the friendship change.
  virtual void ChangeAskerFriendship(std::int32_t /*change*/) {}
  virtual void RequestAlliedSupport() {}
  virtual void AcceptEmployOffer() {}
  // The hero's name, and whether it is a free agent.
  virtual std::string HeroName() const { return {}; }
  virtual bool HeroIsFreeAgent() const { return false; }
  virtual std::int32_t HeroArbeit() const { return 0; }
  virtual void SetHeroArbeit(std::int32_t /*mode*/) {}
  virtual void Roam() {}
  virtual void RaiseFlag() {}
  // The dungeon list's chosen floor: the expedition begins.
  virtual void EnterDungeon() {}
  virtual void ReleasePlayer(bool /*keepHeroName*/) {}
  // Starts a new game: 0 the chosen power, 1 the chosen person, 2 the
  // master of the chosen power as hero, 3 watching. Also asks for the
  // loading scene's empty load request.
  virtual void StartNewGame(std::int32_t /*choice*/) {}
  virtual void TakeOffItem() {}
  virtual void EraseSelectedPolitics() {}
};
