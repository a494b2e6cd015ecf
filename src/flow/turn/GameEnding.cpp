// The end of a game: the game-over test, the peace test, the plain game
// clear, and the ending that tells the player's result in a few dialogs
// chosen by how the player took part, with a title card and a fanfare for a
// victory.

#include <array>
#include <string>
#include <string_view>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "ui/sheet/MessageSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The scenario's ending texts end_text1 .. end_text6 and their built-in
// texts for a missing or empty key.
constexpr std::array<std::string_view, 6> kEndingTexts = {
    "大陸の戦乱が終わりました",
    "は大陸の戦乱を勝利しました",
    "は大陸の覇者として歴史に名を残しました！",
    "は浪人身分のまま終わりました",
    "の名も無き家臣のまま終りました",
    "の重臣として称えられました！",
};

std::string EndingText(GameData& data, std::size_t number) {
  const std::string key = "end_text" + std::to_string(number);
  std::string text = data.GetProperty(data.ScenarioName(), key, "scenario").text;
  return text.empty() ? Sjis(kEndingTexts[number - 1]) : text;
}

TurnDialog EndingDialog(std::string text, std::string replyKey = {}) {
  TurnDialog dialog;
  dialog.text = std::move(text);
  dialog.replyKey = std::move(replyKey);
  dialog.value = 500;
  return dialog;
}

TurnDialog GameOverDialog(std::string text) {
  TurnDialog dialog;
  dialog.text = std::move(text);
  dialog.replyKey = "gameover";
  dialog.value = 1000;
  dialog.sound = "decide3";
  return dialog;
}

}  // namespace

bool GameCtrl::CheckGameOver() {
  GameData& data = Data();
  if (data.IsWatching() || !data.IsPlayerPowerless()) return false;
  halted = true;
  gameClear = false;
  QueueGameOver();
  return true;
}

void GameCtrl::QueueGameOver() {
  // Every caller (the turn's guard, the peace test of a script) would
  // otherwise queue the same dialog again while the game stays over.
  if (gameOverQueued_) return;
  gameOverQueued_ = true;
  TurnDialog dialog;
  dialog.text = Sjis("プレイヤーの担当ユニットが死亡しました\nゲームオーバーです");
  dialog.replyKey = "gameover";
  dialog.value = 500;
  dialog.sound = "decide3";
  Screens().ResetInputState();
  Screens().OpenDialog(dialog);
}

std::vector<SpotData*> GameCtrl::ForeignNeighbours(const SpotData& spot,
                                                   const PowerData& power) const {
  return Flow().Map().SpotsWithinHops(spot, &power, 1, 1);
}

bool GameCtrl::IsPeace() {
  if (CheckGameOver()) return false;
  GameData& data = Data();
  for (PowerData* power : turnOrder) {
    if (!power->alive) continue;
    for (SpotData* spot : power->GetSpots()) {
      for (SpotData* near : ForeignNeighbours(*spot, *power)) {
        PowerData* owner = near->GetPower();
        if (data.GetLeagueTurnsLeft(power, owner) != kNoEndTurnsLeft) return false;
      }
    }
  }
  return true;
}

void GameCtrl::SetGameClear() {
  halted = true;
  gameClear = true;
  Screens().CloseStrategyWindows();
  Screens().ClearSpotMarks();
}

void GameCtrl::ShowEnding() {
  SetGameClear();
  GameData& data = Data();
  data.RestoreHero();
  std::array<std::string, 7> text;
  for (std::size_t i = 1; i <= 6; ++i) text[i] = EndingText(data, i);

  if (data.IsWatching()) {
    Screens().OpenDialog(EndingDialog(text[1], "gameclear"));
    return;
  }

  UnitData* hero = data.hero;
  const std::string heroName = hero != nullptr ? hero->GetName() : std::string();
  PowerData* power = data.playerPower;
  const SpotData* centre = nullptr;
  if (power != nullptr) {
    centre = power->GetHomeSpot();
  } else if (hero != nullptr) {
    centre = hero->GetSpotData();
  }
  std::int32_t x = 0, y = 0;
  if (centre != nullptr && Screens().SpotCentre(centre->id, x, y)) {
    Screens().ScrollTo(x - ScreenWidth / 2, y - ScreenHeight / 2);
  }

  if (power != nullptr) {
    Screens().OpenDialog(EndingDialog(power->GetName() + text[2]));
    // Without a hero the power's own name takes the hero's place.
    Screens().OpenDialog(EndingDialog((hero != nullptr ? heroName : power->GetName()) + text[3]));
    PlayVictory();
    return;
  }
  if (!hero->roamingSpot.empty()) {
    Screens().OpenDialog(EndingDialog(text[1]));
    Screens().OpenDialog(GameOverDialog(heroName + text[4]));
    gameClear = false;
    return;
  }
  PowerData* served = hero->GetPower();
  const std::string servedName = served != nullptr ? served->GetName() : std::string();
  Screens().OpenDialog(EndingDialog(Sjis("所属勢力の") + servedName + text[2]));
  if (!hero->master && hero->rank < 2) {
    Screens().OpenDialog(
        GameOverDialog(Sjis("しかし、") + heroName + Sjis("は\n") + servedName + text[5]));
    gameClear = false;
    return;
  }
  Screens().OpenDialog(EndingDialog(heroName + Sjis("は\n") + servedName + text[6]));
  PlayVictory();
}

void GameCtrl::PlayVictory() {
  GameMngBase& root = *Flow().root;
  auto* card = new MessageSheet(nullptr, "Congratulation", root, MessageSheet::EndingBandCentre(),
                                50, 50);
  card->Start(0);
  root.bgm.Play("_fanfare", 0, true, Unset, true, false);
}
