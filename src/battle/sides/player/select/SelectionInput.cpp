/*
 * Turns the mouse, wheel and key state held by the player into actions on the title menu, the
 * scenario discs and the choice of power. Each handler looks at the current state once per call,
 * finds what lies under the pointer, updates the highlight and then acts on a press, which it
 * consumes so that it is not handled twice. Windows, hit tests and drawing are reached through the
 * installed screens, while a change of scene goes through a fade-out. The handlers share the
 * player's lastMark, whose meaning differs from screen to screen.
 */
#include "battle/sides/player/select/SelectionInput.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/select/SelectionScreens.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/view/GameMouse.h"
#include "flow/scene/ChoiceQuestions.h"
#include "script/GameData.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// Entries 0 to 3 each start a game mode; the two after them open the load and tool windows.
constexpr std::int32_t kTitleEntries = 6;
constexpr std::int32_t kLoadEntry = 4;
constexpr std::int32_t kToolEntry = 5;

}  // namespace

SelectionInput::SelectionInput(Player& player, GameData& data, SelectionScreens* screens)
    : player_(player), data_(data), screens_("SelectionInput::screens") {
  screens_.Set(screens);
}

void SelectionInput::StartFadeOut(std::int32_t scene, std::int32_t frames) {
  (new FadeOutSheet(scene, player_.root))->Start(frames);
}

void SelectionInput::ClearButtons() {
  player_.ConsumeButtons();
}

bool SelectionInput::LeftDown() const {
  return player_.LeftDown();
}

bool SelectionInput::RightDown() const {
  return player_.RightDown();
}

// ---- Title menu ----

void SelectionInput::HandleTitleMenu() {
  const std::int32_t x = player_.mouseMapX;
  const std::int32_t y = player_.mouseMapY;
  std::int32_t hit = Unset;
  for (std::int32_t i = 0; i < kTitleEntries; ++i) {
    if (screens_->HitTitleEntry(i, x, y)) {
      hit = i;
      break;
    }
  }
  // A reference, so writing to mark changes the player's field. Here it holds the lit entry, or
  // Unset for none.
  std::int32_t& mark = player_.lastMark;
  // The load window takes every move on the title, also where it does not
  // reach (while it flies in it is smaller than at rest): while it is open
  // no entry is pointed at, so none is lit, shows its hint or takes a click.
  if (hit == Unset || screens_->IsLoadWindowOpen()) {
    // The old entry is put out once, on the call in which the pointer leaves; later calls find
    // mark Unset and do nothing.
    if (mark != Unset) {
      screens_->PointTitleEntry(mark, false);
      screens_->CloseHelp();
      screens_->HideFlash();
      mark = Unset;
    }
    return;
  }
  // Without a press only a change of entry matters: the old one goes dark before the new one
  // lights, and resting on an entry does not repeat the sound.
  if (!LeftDown()) {
    if (hit == mark) return;
    if (mark != Unset) {
      screens_->PointTitleEntry(mark, false);
      screens_->CloseHelp();
      screens_->HideFlash();
    }
    screens_->PointTitleEntry(hit, true);
    const std::string help = screens_->TitleEntryHelp(hit);
    if (!help.empty()) screens_->ShowHelp(help);
    player_.root.PlaySe("cursor8", nullptr);
    mark = hit;
    return;
  }
  // A click acts on the entry that was pointed at before.
  if (mark >= 0 && mark < kLoadEntry) {
    // The entry's index is passed on as the game mode itself, so reordering the first four entries
    // would change which mode each one starts.
    screens_->SetGameMode(mark);
    StartFadeOut(4, 14);
    player_.root.PlaySe("decide1", nullptr);
  } else if (mark == kLoadEntry) {
    screens_->OpenLoadWindow(x, y);
  } else if (mark == kToolEntry) {
    screens_->OpenToolWindow(x, y, true);
  }
  screens_->ClickTitleEntry(hit);
  screens_->HideFlash();
  ClearButtons();
}

// ---- Scenario discs ----

void SelectionInput::HandleScenarioSelect() {
  std::int32_t& mark = player_.lastMark;
  // The call that opens the hint does nothing else; once the help window is open, later calls go
  // on to the discs.
  if (!screens_->IsHelpOpen() && data_.GetContextString("discus", "off") == "on") {
    screens_->ShowHelp(Sjis("マウスホイール、↑↓キーでシナリオテキストをスクロールできます。"));
    return;
  }
  // While the map scrolls the discs move under the pointer, so the highlight is dropped and no
  // disc is hit in this call.
  if (player_.DragScroll() || player_.EdgeScroll()) {
    if (mark != Unset) screens_->SetDiscHover(mark, false);
    mark = Unset;
    return;
  }
  // Wheel and keys scroll the prologue only while a disc is lit and its text has settled. Each
  // returns at once, so the highlight stays put during that call.
  if (mark != Unset && screens_->IsPrologueSettled()) {
    if (player_.wheelDelta != 0) {
      screens_->WheelPrologue(player_.wheelDelta);
      return;
    }
    if (screens_->UpKey()) {
      screens_->ScrollPrologue(-2);
      return;
    }
    if (screens_->DownKey()) {
      screens_->ScrollPrologue(2);
      return;
    }
  }
  const std::int32_t count = screens_->DiscCount();
  // The first disc hit wins and ends the call, whether pressed or only pointed at.
  for (std::int32_t i = 0; i < count; ++i) {
    if (!screens_->HitDisc(i, player_.mouseMapX, player_.mouseMapY)) continue;
    if (LeftDown()) {
      screens_->ChooseDisc(i);
      ClearButtons();
    } else if (i != mark) {
      if (mark != Unset) screens_->SetDiscHover(mark, false);
      screens_->SetDiscHover(i, true);
      mark = i;
    }
    return;
  }
  // Reached only when no disc is under the pointer, so a right press over a disc does not leave
  // the screen.
  if (mark != Unset) screens_->SetDiscHover(mark, false);
  mark = Unset;
  if (RightDown()) {
    StartFadeOut(0, 10);
    player_.root.PlaySe("decide1", nullptr);
  }
}

// ---- The choice of power ----

void SelectionInput::ShowPowerSelectHelp() {
  screens_->ShowHelp(
      Sjis("旗のある領地を左クリックするとプレイ勢力を選択します。\n"
           "領地以外を左クリックすると「放浪人材選択ウィンドウ」が出ます。\n"
           "右クリックするとシナリオ選択画面に戻ります。"));
}

// Unlike ReleaseSpots, this also closes the detail windows but keeps the record of which summary
// is shown.
void SelectionInput::ReleaseHoveredSpot() {
  if (hoveredSpot == nullptr) return;
  screens_->HoverSpot(*hoveredSpot, false);
  screens_->CloseDetails();
  hoveredSpot = nullptr;
}

// Only clears the pointers and never follows them, so it can be called when the spots they name no
// longer exist.
void SelectionInput::ForgetSpots() {
  hoveredSpot = nullptr;
  summarisedSpot_ = nullptr;
}

void SelectionInput::ReleaseSpots() {
  if (hoveredSpot != nullptr) screens_->HoverSpot(*hoveredSpot, false);
  ForgetSpots();
}

void SelectionInput::HandlePowerSelect() {
  if (player_.Flow().IsEventBusy()) return;
  if (!screens_->IsHelpOpen()) ShowPowerSelectHelp();

  // Counted anew on each call. Any enable_select value but "off" makes a power choosable, and
  // event powers count towards that too.
  std::int32_t events = 0;
  std::int32_t others = 0;
  bool anyChoosable = false;
  for (const auto& [id, power] : data_.powers) {
    if (power == nullptr || id.empty()) continue;
    if (power->IsEventPower()) {
      ++events;
    } else {
      ++others;
    }
    if (power->GetValue("enable_select").text != "off") anyChoosable = true;
  }
  // On this screen lastMark only tells the first call from later ones, so the person list opens by
  // itself at most once until the mark is reset.
  if (player_.lastMark == Unset) {
    player_.lastMark = 0;
    if (!anyChoosable) screens_->OpenPersonList(nullptr);
  }
  // Watching needs a contest: one ordinary power forbids it whatever the number of event powers,
  // and so do event powers alone. Two ordinary powers allow it.
  player_.watchAllowed = !(others == 1 || (others == 0 && events > 0));

  if (player_.DragScroll() || player_.EdgeScroll()) return;
  if (RightDown()) {
    StartFadeOut(4, 10);
    player_.root.PlaySe("decide1", nullptr);
    return;
  }

  const std::int32_t x = player_.mouseMapX;
  const std::int32_t y = player_.mouseMapY;
  GameMouse* mouse = player_.mouse;
  SpotData* spot = screens_->SpotAt(x, y);
  if (spot == nullptr) {
    // Tested before the single press, so a double click asks about watching instead of opening the
    // lists. The lists close even when the question is not allowed.
    if (mouse != nullptr && mouse->leftDoubleClick != 0 && !screens_->IsPowerPanelSettled()) {
      const std::string& scenario = data_.ScenarioName();
      if (data_.GetScenarioSetting("enable_select") != "off" && player_.watchAllowed) {
        player_.OpenDialog(
            WatchQuestion(data_.difficulty, data_.GetProperty(scenario, "name", "scenario").text),
            {}, "nopower", 2, 50, "decide11");
      }
      screens_->ClosePersonList();
      screens_->ClosePowersList();
      screens_->CloseHelp();
      screens_->CloseDetails();
      ClearButtons();
    } else if (LeftDown() && !screens_->IsPowerPanelSettled()) {
      // Each list is checked by itself, so one that already stands open is left alone while the
      // other opens.
      if (!screens_->IsPersonListSettled()) screens_->OpenPersonList(nullptr);
      if (!screens_->IsPowersListSettled()) screens_->OpenPowersList();
      ClearButtons();
      screens_->CloseDetails();
      player_.root.PlaySe("open", nullptr);
    }
    ReleaseHoveredSpot();
    // Over a window (the power panel) the window's own hint stands: it
    // shows it once as the pointer comes in, and would not show it again.
    if (player_.shownSpotInfoX != Unset && !player_.mouseOverWindow) {
      // Clearing both the marker and the spot makes the next spot pointed at show its summary
      // afresh, even if it is the same one.
      player_.shownSpotInfoX = player_.shownSpotInfoY = Unset;
      summarisedSpot_ = nullptr;
      ShowPowerSelectHelp();
    }
    return;
  }

  PowerData* power = spot->GetPower();
  // A territory without a power, or with one whose id is empty, still gets its hover and summary,
  // but a click on it does nothing.
  const bool named = power != nullptr && !power->id.empty();
  if (LeftDown() && named) {
    screens_->ShowPowerPanel(*power);
    if (!power->IsEventPower()) {
      screens_->OpenPersonList(power);
    } else {
      screens_->ClosePersonList();
    }
    screens_->PulseSpot(*spot);
    ClearButtons();
    screens_->CloseHelp();
    screens_->CloseDetails();
    player_.root.PlaySe("open", nullptr);
  }
  // The old spot is released before the new one is stored, since ReleaseHoveredSpot clears
  // hoveredSpot; in the other order the new spot would be lost.
  if (spot != hoveredSpot && !player_.mouseOverWindow) {
    ReleaseHoveredSpot();
    hoveredSpot = spot;
    screens_->HoverSpot(*spot, true);
    if (named) screens_->MarkPowerSpots(*power);
    player_.root.PlaySe("cursor8", nullptr);
  }
  // The territory under a window keeps its highlight, but its summary and details give way to the
  // window.
  if (player_.mouseOverWindow) {
    screens_->CloseDetails();
    return;
  }
  // The player's summary marker is cleared with its input state; the spot
  // itself tells which summary is shown.
  if (player_.shownSpotInfoX == Unset || summarisedSpot_ != spot) {
    // Zero is no coordinate here: it only marks, by differing from Unset, that a summary is
    // showing.
    player_.shownSpotInfoX = player_.shownSpotInfoY = 0;
    summarisedSpot_ = spot;
    if (named && power->IsEventPower()) {
      screens_->ShowHelp(Sjis("ストーリーイベントです。左クリックで選択できます。"));
    } else {
      screens_->ShowSpotInfo(*spot);
    }
    screens_->OpenSpotDetail(*spot, x, y);
    player_.root.PlaySe("cursor8", nullptr);
  }
}
