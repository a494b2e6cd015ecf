// The human side's turn on the strategy map: its start for a power or a lone
// hero (with the automatic save once per turn and the hero's notices), its
// end, and the hero's own music.

#include <exception>

#include "battle/sides/player/Player.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"

bool Player::AutoSaveOnce() {
  const std::int32_t turn = flow_->CurrentTurn();
  if (lastMark != Unset && lastMark >= turn) return false;
  // The game remembers the turn its automatic save marks across scenes: a
  // return from the player's wars in the middle of the turn, or a load of
  // an earlier turn, must not overwrite it.
  const std::int32_t saved = flow_->AutoSaveTurn();
  if (saved == Unset || saved < turn) {
    try {
      flow_->AutoSave();
    } catch (const std::exception& error) {
      // The save routine leaves the last good file in place; the player
      // must learn that this turn was not saved.
      const std::string message = error.what();
      ShowError(message.empty() ? Sjis("セーブデータを書き込めませんでした") : message);
    }
  }
  heroBgmPlaying = false;
  lastMark = turn;
  return true;
}

void Player::BeginTurn() {
  if (!flow_->HasPlayerPower()) {
    if (flow_->HasHero()) BeginPersonTurn();
    return;
  }
  if (flow_->IsPowerTurnShown()) return;
  AutoSaveOnce();
  root.PlaySe("decide12", nullptr);
  flow_->ClearSpotMarks();
  flow_->ShowPowerTurn();
  PlayHeroBgm();
}

void Player::BeginPersonTurn() {
  if (flow_->IsHeroTurnShown()) return;
  flow_->SetGovernor(false);
  root.PlaySe("decide12", nullptr);
  flow_->ClearSpotMarks();
  flow_->StartHeroTurn();
  const bool newTurn = AutoSaveOnce();
  const HeroTurnFacts hero = flow_->HeroTurn();
  if (hero.roaming) {
    if (newTurn) {
      if (hero.mercenaryLost) {
        OpenDialog(Sjis("資金と兵士を失ったので\n傭兵隊長と見なされなくなりました。"), {}, {}, 1,
                   100, "decide3");
      } else {
        OpenDialog(Sjis("現在放浪中です。\n右クリックした領地に移動できます。"), {}, {}, 1, 100);
      }
    }
    if (!hero.outlook.empty()) OpenDialog(hero.outlook, {}, {}, 1, 50);
  } else {
    if (hero.topVassal) {
      flow_->SetGovernor(true);
      OpenDialog(Sjis("この領地の太守になりました。\n独自に出陣できます。"), {}, {}, 1, 100);
    }
    if (!hero.powerMaster) {
      const char* text = nullptr;
      switch (hero.rank) {
        case 1:
          text = "「上士」なので\n領内移動と陪臣雇用が可能です。";
          break;
        case 2:
          text = "「重臣」なので\n領内移動と陪臣雇用が可能です。\n所属勢力の部隊移動が可能です。";
          break;
        case 3:
          text = "「宿将」なので\n領内移動と陪臣雇用が可能です。\n所属勢力の部隊移動が可能です。";
          break;
        default:
          break;
      }
      if (text != nullptr) OpenDialog(Sjis(text), {}, {}, 1, 100);
    }
  }
  flow_->ShowHeroTurn();
  PlayHeroBgm();
}

TurnEndCounts Player::EndTurn() {
  if (!flow_->HasPlayerPower() && flow_->HasHero()) flow_->SetGovernor(false);
  LeaveTurn();
  return flow_->EndTurn();
}

void Player::LeaveTurn() {
  ResetInputState();
  CloseStrategyWindows(true);
  flow_->ClearSpotMarks();
  flow_->ResetHeroFlags();
}

void Player::PlayHeroBgm() {
  const HeroMusic music = flow_->HeroBgm();
  if (!music.hasHero) return;
  if (music.bgm.empty()) {
    heroBgmPlaying = false;
    return;
  }
  if (heroBgmPlaying) return;
  const std::int32_t volume = music.volume == 0 ? Unset : music.volume;
  heroBgmPlaying = root.bgm.Play(music.bgm, 0, true, volume, true, true);
}
