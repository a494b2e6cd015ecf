/*
 * Holds the player's side of the window and input handling: it connects the outside links, resets
 * the scene state, attaches the windows a play mode needs, and keeps track of which window is in
 * front, captured or hovered. Link should run before Reset, since Reset already works through the
 * flow, screens, dialog and talk links. Closing windows is passed on to the window table and then
 * to the flow.
 */
#include "battle/sides/player/Player.h"

#include <algorithm>

#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/WindowTable.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "ui/frame/FrameWnd.h"

Player::Player(GameMngBase& gameRoot)
    : Enemy(&gameRoot, 1),
      root(gameRoot),
      gameWindow(&gameRoot.window),
      flow_("Player::flow"),
      battleScreen_("Player::battleScreen"),
      dialog_("Player::dialog"),
      talk_("Player::talk"),
      screens_("Player::screens"),
      replies_("Player::replies"),
      mouseKeys_(gameRoot.window),
      keys_(&mouseKeys_) {
  // The help window lies over the map's corner: the map still takes the
  // mouse under it.
  transparentWindows.push_back(&TheHelpWnd());
  shotTargetFlag.LoadImage();
  // Tied to this player here and again in Reset, so the selection has its owner before the first
  // scene starts.
  selectionTroop.Reset(this);
}

Player::~Player() = default;

void Player::Link(const PlayerLinks& links) {
  flow_.Set(links.flow);
  dialog_.Set(links.dialog);
  talk_.Set(links.talk);
  screens_.Set(links.screens);
  replies_.Set(links.replies);
  // The key reader alone has a fallback of its own: without one in the links, the built-in mouse
  // reader is used, so keys_ is never null.
  keys_ = links.keys != nullptr ? links.keys : &mouseKeys_;
  battleScreen_.Set(links.battleScreen);
}

// Run at the start of a scene. State is cleared first and windows are attached last, so that
// attaching starts from clean input and selection state.
void Player::Reset() {
  Enemy::Reset();
  selectionTroop.Reset(this);
  selectedRect.owner = pathArrow.owner = gameWindow;
  selectedRect.shown = pathArrow.shown = false;
  pathArrow.frameCounter = 0;
  pathArrow.tailLength = flow_->ContextInt("btl_lineshift", 160);
  // The marker of the scene before went with its model and task list.
  shotTargetFlag.frameCounter = Unset;
  shotTargetFlag.Setup(gameWindow, 0, 0, 64, 64);
  selectedTroops.clear();
  formationOffsets.clear();
  mouse = gameWindow->mouse;
  wheelDelta = 0;
  pauseRequested = false;
  // This is pi in float precision, slightly above the double value, so an exact comparison with a
  // double pi would fail.
  formationAngle = static_cast<double>(3.1415927410125732f);
  zoomTarget = 0;
  // The pointers are dropped without telling the windows, unlike ResetInputState, which sends them
  // a mouse-up or mouse-leave.
  capturedWindow = hoveredWindow = nullptr;
  mouseOverWindow = orderDragging = selectPending = messageMode = false;
  unattendedWaitFrames = 0;
  edgeScrollFrames = 0;
  edgeScrollArmed = true;
  formationMode = 1;
  dragStartX = dragStartY = scrollTargetX = scrollTargetY = Unset;
  panStartScreenX = panStartScreenY = panStartScrollX = panStartScrollY = Unset;
  shownSpotInfoX = shownSpotInfoY = Unset;
  scrollEasing = kScrollEasing;
  zoneColoursShown = watchAllowed = false;
  supportRequest = 0;
  lastMark = Unset;
  hoverUnit_ = nullptr;
  screens_->ForgetSpots();
  // A lock "message" of the scene before went with its task list.
  messageLockHeld = false;
  Clear();
  zoom = 0;
  SetCameraForZoom(0);
  dialog_->Attach(gameWindow, this);
  // The dialog acts while closed; its attach may have put it on the list
  // already, and it must serve its queue only once a frame.
  if (FrameWnd* dialogWindow = dialog_->Window()) {
    // Removing first makes the add safe to repeat: whether or not attaching had listed the dialog,
    // it ends up in the task list once.
    root.task.RemoveTask(dialogWindow, false);
    root.task.AddTask(dialogWindow);
  }
  AttachModeWindows(flow_->PlayMode());
}

// Attaches only what the given play mode uses. Mode 1 gets the full strategy set, and a mode
// without a case gets nothing beyond the dialog attached in Reset.
void Player::AttachModeWindows(std::int32_t mode) {
  WindowTable& table = TheWindowTable();
  // Shared by modes 1, 2 and 5. The count comes from the link, so a link without pictures makes
  // the loop do nothing.
  const auto attachPictures = [&] {
    for (std::int32_t i = 0; i < talk_->PictureCount(); ++i)
      talk_->AttachPicture(i, gameWindow, this);
  };
  switch (mode) {
    case 1:
      // The roster windows, the pictures, the menus, the strategy windows and
      // the talk windows; those whose classes are still missing join here.
      table.AttachRosterWindows(gameWindow, this);
      table.Battle().AttachSimulation(gameWindow, this);
      attachPictures();
      table.AttachMenu(table.commandMenu, gameWindow, this);
      table.AttachMenu(table.powerPanel, gameWindow, this);
      table.help.Attach(gameWindow, this);
      table.save.Attach(gameWindow, this);
      table.load.Attach(gameWindow, this);
      table.AttachStrategyWindows(gameWindow, this);
      talk_->Attach(gameWindow, this);
      table.tool.Attach(gameWindow, this);
      table.turnCounter.Attach(gameWindow, this);
      table.detail.Attach(gameWindow, this);
      table.secondDetail.Attach(gameWindow, this);
      table.choiceMenu.Attach(gameWindow, this);
      table.AttachHiringAndShop(gameWindow, this);
      table.AttachInfoWindows(true, gameWindow, this);
      break;
    case 2:
      // The battle windows follow when a watched battle starts.
      attachPictures();
      talk_->Attach(gameWindow, this);
      break;
    // Compared with mode 1, this leaves out the talk windows, the command menu and the save and
    // load windows, and asks for the info windows with false.
    case 5:
      attachPictures();
      table.detail.Attach(gameWindow, this);
      table.secondDetail.Attach(gameWindow, this);
      table.help.Attach(gameWindow, this);
      table.AttachMenu(table.powerPanel, gameWindow, this);
      table.AttachInfoWindows(false, gameWindow, this);
      break;
    case 0:
      table.load.Attach(gameWindow, this);
      table.save.Attach(gameWindow, this);
      table.tool.Attach(gameWindow, this);
      table.help.Attach(gameWindow, this);
      break;
    case 4:
      // The selection's own lists are attached by their owner.
      table.help.Attach(gameWindow, this);
      break;
    default:
      // 3 and loading attach none.
      break;
  }
}

// ---- Open-window list ----

void Player::MoveWindowToFront(FrameWnd* window, std::int32_t x, std::int32_t y) {
  const std::int32_t width = window->rect.right - window->rect.left;
  const std::int32_t height = window->rect.bottom - window->rect.top;
  // At least about half the window stays on the screen. On a screen 800 wide, a window 200 wide is
  // held between -100 and 700, so a requested x of 900 becomes 700. The lower bound cannot pass
  // the upper one, however large the window is, as clamp requires.
  x = std::clamp(x, -(width / 2), ScreenWidth - width / 2);
  y = std::clamp(y, -(height / 2), ScreenHeight - height / 2);
  window->rect = {x, y, x + width, y + height};
  if (GameView* view = gameWindow->view) {
    // The same counter numbers the drag picture, so values rise with each window brought forward.
    // Without a view the window still moves but keeps its old z.
    window->z = view->listCounter;
    view->listCounter += 10;
    SortFrontViews(view->frontViews);
  }
  Sort();
}

// The first match in list order wins, so the order of the open-window list decides which of two
// overlapping windows gets the mouse. Null means the point belongs to no window.
FrameWnd* Player::FindWindowAt(std::int32_t x, std::int32_t y) {
  for (FrameWnd* window : Windows()) {
    // A window that takes no input lets the point through to those after it.
    if (!window->AcceptsInput()) continue;
    const IntRect r = window->GetScreenRect();
    // Right and bottom edges are exclusive: a window from 10 to 20 holds 10 to 19, so two windows
    // side by side never both claim a point.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return window;
  }
  return nullptr;
}

bool Player::IsDialogWnd(const FrameWnd* window) const {
  // The null test matters when the dialog link has no window: null would otherwise equal null and
  // count as the dialog.
  return window != nullptr && window == dialog_->Window();
}

// ---- Input state ----

void Player::ResetInputState() {
  dragStartX = dragStartY = Unset;
  orderDragging = false;
  if (FrameWnd* captured = capturedWindow) {
    // Cleared before the callback, so a handler that comes back into this method does not find the
    // same window captured and release it twice. The missing point tells the window that the
    // button went up nowhere.
    capturedWindow = nullptr;
    captured->OnMouseUp(kNoPoint, kNoPoint);
  }
  LeaveHovered();
  screens_->ReleaseSpots();
}

void Player::LeaveHovered() {
  if (FrameWnd* hovered = hoveredWindow) {
    // The same order as for the captured window: forget first, then notify.
    hoveredWindow = nullptr;
    hovered->OnMouseLeave();
  }
}

// With alsoMenus false the command menu stays open, and the flag is passed on so the table and the
// flow can decide the same for theirs. The tool window and the details close either way.
void Player::CloseStrategyWindows(bool alsoMenus) {
  WindowTable& table = TheWindowTable();
  table.CloseMapWindows();
  CloseAllPictures();
  if (table.tool.IsOpen()) table.tool.Close(true);
  table.CloseDetails();
  if (alsoMenus && table.commandMenu.IsOpen()) table.commandMenu.Close(true);
  table.CloseInfoWindows();
  table.CloseStrategyWindows(alsoMenus);
  // The zone colours go.
  flow_->CloseStrategyWindows(alsoMenus);
}
