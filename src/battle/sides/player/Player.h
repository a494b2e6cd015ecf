#pragma once

// Room battle/sides/player: the human player's controller and the routing
// of the mouse and keys: Player with its battle, formation, selection,
// scroll, talk, turn, strategy and reply parts, the markers, the mouse keys,
// the window table every window of the game is set up from, the interfaces
// the player reaches its screens through (PlayerLinks, BattleScreenLinks),
// and select/ (input on the selection and strategy screens). It may use the
// commander (the player's side is a commander's) and the side's controller;
// the battle screen's windows, in battle/ui above, are reached only through
// BattleScreenWindows and BattleScreenLinks, which the program installs.
//
// The human player's controller. It is battle side 1 and at the same time
// the owner of everything interactive: the list of open windows and the
// mouse routing into them, the frame's input, the view's scrolling and zoom,
// and the service through which every subsystem shows dialogs, talk and
// pictures. It acts every frame, also while the game is paused or locked.
//
// The game flow, the dialog window, the talk windows, the screen handlers and
// the strategy windows are reached through the small interfaces of
// PlayerLinks.h, which their owners hand over with Link.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/sides/commander/Enemy.h"
#include "battle/sides/player/MouseKeys.h"
#include "battle/sides/player/PlayerLinks.h"
#include "battle/sides/player/PlayerMarkers.h"
#include "battle/units/Troop.h"
#include "core/Installed.h"
#include "core/Unset.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "ui/frame/WindowList.h"

class BattleScreenLinks;
class CharaWnd;
class GameMngBase;
class GameMouse;
class GameWindow;

struct PlayerLinks {
  PlayerFlow* flow = nullptr;
  DialogQueue* dialog = nullptr;
  TalkWindows* talk = nullptr;
  ScreenInput* screens = nullptr;
  ReplyTargets* replies = nullptr;
  KeyInput* keys = nullptr;  // null: the scene's input reader
  BattleScreenLinks* battleScreen = nullptr;
};

class GameModel;
// Every unit whose rectangle meets the map rectangle, in the model's order.
std::vector<Unit*> FindUnitsAt(GameModel& model, const IntRect& area);
class DItem;
// The first dungeon treasure box whose rectangle meets the map rectangle.
DItem* FindDItemAt(GameModel& model, const IntRect& area);
// A drag smaller than 8 pixels both ways is a click, not a selection.
bool IsSelectionClick(std::int32_t width, std::int32_t height);

// A unit's place in a recorded formation, from the formation's centre.
struct FormationOffset {
  Unit* unit = nullptr;
  double distance = 0;
  double angle = 0;
};

class Player : public Enemy, public WindowList, public Actionable, public NoDeletedObject {
 public:
  static constexpr double kScrollEasing = 0.33;
  static constexpr std::int32_t kEdgeScrollFramesMax = 160;
  static constexpr std::int32_t kZoomStep = 10;

  explicit Player(GameMngBase& root);
  ~Player() override;

  // Missing links fall back to interfaces that answer "nothing there".
  void Link(const PlayerLinks& links);

  // ---- Life cycle ----
  // Every scene entry: all input and view state back to the start, the open
  // window list emptied and the windows of the play mode attached.
  void Reset() override;

  // ---- Frame ----
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return false; }
  // Offers the mouse to the windows; true when one took it.
  bool RouteMouse();
  // Carries out the waiting dialog answer under its reply key.
  void OnDialogReply();
  // In a game nobody can answer (`UnattendedGame`, the driver's watched
  // games) a question is answered with its first option, and a message wait
  // that no talk holds, a title card's, ends, once either has lasted as long
  // as an unattended talk's last page stays: no click would ever end them.
  void EndUnattendedWait();

  // ---- Battle (PlayerBattle.cpp, PlayerBattleInput.cpp,
  // PlayerSelection.cpp, PlayerFormation.cpp) ----
  // A watched battle begins: the commander's preparation, the troops in
  // rank order, the battle windows attached and opened, the first view.
  void StartBattle() override;
  // Level-ups, and every window but the dialog and the life list closed.
  void EndBattle() override;
  void HandleBattleInput();
  void HandleBattleHover();
  bool HandleBattleKeys();
  bool HandleBattleLeftButton();
  bool HandleBattleRightButton();
  bool SelectAllOnBothButtons();
  // Ctrl or Shift with the right button drags the map (every map screen).
  bool DragScroll();
  bool UpdateSelectionRect();
  bool FinishSelection();
  // Filter bits: 1 front-line leaders only, 2 the others only, 4 without
  // the player's own unit.
  void SelectAllTroops(std::int32_t filter);
  void SelectUnitsByLife(double ratio, bool atOrBelow);
  void AddTroopToSelection(Troop* troop);
  void DeselectTroop(Troop* troop);
  void ForgetTroop(Troop* troop);
  void ClearTroopSelection();
  bool IsTroopSelected(const Troop* troop) const;
  void SelectUnit(Unit* unit);
  void DeselectUnit(Unit* unit);
  void ClearUnitSelection();
  // The unit selection as one group while it has members, else the
  // selected troops.
  std::vector<Troop*> GetSelectedTroops();
  bool HasSelection();
  // The corps bar's frames, the troop panel, the open life list.
  void RefreshSelectionViews();
  bool OrderMoveTo(std::int32_t x, std::int32_t y);
  void PlaceFormation(std::int32_t x, std::int32_t y, double angle);
  Unit* GetUnitAtMouse();
  // Paused on a dungeon floor: the treasure box under the cursor tells
  // what it holds in the help window (unless the dungeon turns item texts
  // off).
  void ShowDungeonItemText();
  void DropAutoFromSelection();
  bool IsSelectableUnit(const Unit& unit) const;
  BattleScreenLinks& BattleScreen() { return *battleScreen_; }
  // The selected troops (never a free unit selection) retreat; the
  // messages of the troops that found no territory to retreat to.
  std::vector<std::string> RetreatSelectedTroops();

  // ---- Turn on the strategy map ----
  void BeginTurn();
  void BeginPersonTurn();
  TurnEndCounts EndTurn();
  // The player's hand leaves the turn (ended, delegated or given up for
  // good): the input state, every strategy window with both menus, the
  // territory marks and the leader flags.
  void LeaveTurn();
  void PlayHeroBgm();

  // ---- Messages and pictures ----
  // speaker and shownName may be null. A picture, when given, is shown
  // beside the talk in place of the speaker's own.
  void ShowTalk(const std::string* speaker, const std::string* shownName, const std::string& text,
                const std::string* picture = nullptr);
  void EndMessage(bool unhideAll);
  // The picture window used, or -1 when every window is taken.
  std::int32_t ShowPicture(const std::string& name, std::int32_t flags, std::int32_t x,
                           std::int32_t y);
  // With null, the pictures shown with placement flags 0.
  void HidePicture(const std::string* name);
  void CloseAllPictures();

  // ---- Dialogs ----
  void OpenDialog(const std::string& text, const std::string& face, const std::string& key,
                  std::int32_t kind, std::int32_t value, const std::string& sound = {});
  void OpenDialogEx(const std::string& text, const std::string& face, const std::string& key,
                    std::int32_t kind, std::int32_t value, const std::string& sound,
                    const std::string& cutins);
  void ShowError(const std::string& text);
  void OpenSelectDialog(const std::string& key, const std::string& text);

  // ---- Input state and windows ----
  void ResetInputState();
  // The left (right) button held or pressed this frame.
  bool LeftDown() const;
  bool RightDown() const;
  // Both buttons' held, pressed and double-click flags cleared.
  void ConsumeButtons();
  void CloseStrategyWindows(bool alsoMenus);
  // The four territory rosters.
  void CloseSpotWindows();
  // The roster showing the territory of that id; null when none.
  CharaWnd* FindSpotWindow(const std::string& spotId);
  // The battle clock fell below "btl_auto": a defending side of the
  // player's (or of the lone hero fighting with it) goes to forced
  // automatic control, and the player is told.
  void ShowAutoBattleNotice();
  // At least half of the window stays on the screen.
  void MoveWindowToFront(FrameWnd* window, std::int32_t x, std::int32_t y) override;
  FrameWnd* FindWindowAt(std::int32_t x, std::int32_t y);
  bool IsDialogWnd(const FrameWnd* window) const;

  // ---- View scrolling and zoom ----
  bool IsScrolling() const;
  // The view's origin once a smooth scroll under way has ended (where it
  // is now without one).
  IntPoint SettledViewOrigin() const;
  void ScrollTo(std::int32_t x, std::int32_t y);
  void ScrollToCenter(std::int32_t x, std::int32_t y);
  void JumpTo(std::int32_t x, std::int32_t y);
  void JumpToCenter(std::int32_t x, std::int32_t y);
  bool StepScroll();
  bool EdgeScroll();
  void ZoomBy(std::int32_t delta);
  bool StepZoom();

  // ---- Links ----
  PlayerFlow& Flow() { return *flow_; }
  DialogQueue& Dialog() { return *dialog_; }
  TalkWindows& Talk() { return *talk_; }

  // ---- Fields ----
  GameMngBase& root;
  SelectedRect selectedRect;
  PathArrow pathArrow;
  ShotTargetFlag shotTargetFlag;
  // Whole troops of the side, in the corps bar's order.
  std::vector<Troop*> selectedTroops;
  // A free selection of single units.
  Troop selectionTroop;
  // The recorded formation, in the order the units were recorded.
  std::vector<FormationOffset> formationOffsets;
  GameWindow* gameWindow;
  GameMouse* mouse = nullptr;
  std::int32_t mouseScreenX = 0;
  std::int32_t mouseScreenY = 0;
  std::int32_t mouseMapX = 0;
  std::int32_t mouseMapY = 0;
  std::int32_t wheelDelta = 0;
  bool pauseRequested = false;
  FrameWnd* capturedWindow = nullptr;
  FrameWnd* hoveredWindow = nullptr;
  std::int32_t dragStartX = Unset;
  std::int32_t dragStartY = Unset;
  std::int32_t scrollTargetX = Unset;
  std::int32_t scrollTargetY = Unset;
  double scrollEasing = kScrollEasing;
  bool selectPending = false;
  std::int32_t panStartScreenX = Unset;
  std::int32_t panStartScreenY = Unset;
  std::int32_t panStartScrollX = Unset;
  std::int32_t panStartScrollY = Unset;
  bool mouseOverWindow = false;
  bool orderDragging = false;
  bool messageMode = false;
  // Frames the message wait has lasted with nobody to click it away.
  std::int32_t unattendedWaitFrames = 0;
  // The lock "message" is ours: taken by a talk in battle and released by
  // the talk's end, whatever the battle did in between.
  bool messageLockHeld = false;
  std::int32_t edgeScrollFrames = 0;
  bool edgeScrollArmed = true;
  std::int32_t zoom = 0;
  std::int32_t zoomTarget = 0;
  std::int32_t formationMode = 1;
  double formationAngle = static_cast<double>(3.1415927410125732f);
  std::int32_t shownSpotInfoX = Unset;
  std::int32_t shownSpotInfoY = Unset;
  // On the strategy map the turn of the last automatic save.
  std::int32_t lastMark = Unset;
  bool heroBgmPlaying = false;
  bool zoneColoursShown = false;
  bool watchAllowed = false;
  std::int32_t supportRequest = 0;
  // Windows the help window, the unit status window and the mini-map:
  // hovering them does not count as being over a window.
  std::vector<const FrameWnd*> transparentWindows;
  // The mini-map comes back with the message and picture windows when a
  // talk ends.
  const FrameWnd* miniMapWindow = nullptr;

 private:
  void AttachModeWindows(std::int32_t mode);
  // Routing helpers.
  bool TakesInput(FrameWnd* window, bool modalOnly) const;
  bool HandlePressResult(FrameWnd* window, std::int32_t code);
  void LeaveHovered();
  void ClickMessageWindow();
  // Applies a view origin: the view, the screen rectangle, the mini-map dot.
  void ApplyScroll(std::int32_t x, std::int32_t y);
  IntRect ViewExtents() const;
  // The mini-map's view frame sized to the visible area and moved to the
  // view's centre.
  void SizeScrollDot();
  void SetCameraForZoom(std::int32_t zoomStep);
  bool AutoSaveOnce();
  // speaker may be null when a picture is given.
  void PlaceTalkPicture(const std::string* speaker, const std::string* picture);

  // Battle helpers.
  void ClearSelectionDestinations();
  void SortSelectionMembers();
  void SortSelectedTroops();
  void EndDrag();
  void RecordFormation();

  // The unit of the paused hover (only compared, never followed).
  const Unit* hoverUnit_ = nullptr;
  Installed<PlayerFlow> flow_;
  Installed<BattleScreenLinks> battleScreen_;
  Installed<DialogQueue> dialog_;
  Installed<TalkWindows> talk_;
  Installed<ScreenInput> screens_;
  Installed<ReplyTargets> replies_;
  MouseKeys mouseKeys_;
  KeyInput* keys_;
};
