// The one place where the answers of the game's questions are carried out:
// the dialog window keeps the answered reply key until the player's frame
// hands it here, and the first key of the table that matches acts.

#include <functional>
#include <string>

#include "battle/sides/player/Player.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/MessageSheet.h"

namespace {

// Which answers a reply acts on.
enum class Acts { Yes, YesOrNo, Any };

// One row of the table. The run functions are lambdas without captures, which is why they fit a
// plain function pointer; all they need arrives through the player, the targets and the answer.
struct Reply {
  const char* key;
  Acts acts;
  void (*run)(Player& player, ReplyTargets& targets, std::int32_t answer);
};

// Answer 1 is yes and 2 is no. A row with Any also runs for other values, so its function must
// treat everything but 1 as a refusal or an alternative, while YesOrNo does nothing unless one of
// the two was really chosen.
bool ActsOn(Acts acts, std::int32_t answer) {
  switch (acts) {
    case Acts::Yes:
      return answer == 1;
    case Acts::YesOrNo:
      return answer == 1 || answer == 2;
    default:
      return true;
  }
}

// Opens a dialog with an empty reply key, so that no row of the table is meant to follow from it.
void Notice(Player& player, const std::string& text, std::int32_t value,
            const std::string& sound = {}) {
  player.OpenDialog(text, {}, {}, 1, value, sound);
}

void FadeToScene(Player& player, std::int32_t scene) {
  (new FadeOutSheet(scene, player.root))->Start(10);
}

// The choice, 0 to 3, comes from the four selection rows at the table's end. The game is started
// before the fade to scene 6 begins.
void NewGame(Player& player, ReplyTargets& targets, std::int32_t choice) {
  targets.StartNewGame(choice);
  FadeToScene(player, 6);
}

// The notices of a turn's end.
void ReportTurnEnd(Player& player, const TurnEndCounts& counts) {
  // A cleared game gets no report at all. Otherwise each count above zero opens its own notice, so
  // one turn's end can raise up to three.
  if (player.Flow().IsGameCleared()) return;
  if (counts.trained > 0) {
    Notice(player,
           Sjis("レベル") + std::to_string(player.Flow().TrainingLevel()) +
               Sjis("未満の未行動の兵士たちが訓練され\nレベルアップします（対象：") +
               std::to_string(counts.trained) + Sjis("ユニット）"),
           250);
  }
  if (counts.upkeep > 0)
    Notice(player,
           Sjis("各人材に合計") + std::to_string(counts.upkeep) + Sjis("の維持費を支払いました"),
           250);
  if (counts.paidIn > 0)
    Notice(player,
           Sjis("財政人材が合計") + std::to_string(counts.paidIn) + Sjis("を国庫に納めました"),
           250);
}

// Shared by the replies that end or interrupt play: game over, game clear and the replay question.
void CloseAndClearMarks(Player& player) {
  player.CloseStrategyWindows(false);
  player.Flow().ClearSpotMarks();
}

// Searched from top to bottom by OnDialogReply, which stops at the first key that matches; a
// second row with the same key would never run. A key given to OpenDialog needs its row here, or
// the answer has no effect.
const Reply kReplies[] = {
    {"turnend", Acts::Yes,
     [](Player& p, ReplyTargets&, std::int32_t) { ReportTurnEnd(p, p.EndTurn()); }},
    {"commission", Acts::Yes,
     [](Player& p, ReplyTargets&, std::int32_t) {
       // The second question carries its own key, so its answer comes back through the table as a
       // separate reply; a no to the first question delegates nothing.
       p.OpenDialog(Sjis("ユニットの移動と再配置を許可しますか？"), {}, "commission2", 2, 50);
     }},
    {"commission2", Acts::YesOrNo,
     [](Player& p, ReplyTargets& t, std::int32_t answer) {
       // The computer plays the rest of the turn: the menus go as at the
       // turn's end (an open command menu kept its buttons live and its
       // figures as they were).
       p.LeaveTurn();
       // The question asks for permission to move and rearrange units, so the flag is true when
       // the player refuses it.
       t.DelegateTurn(answer == 2);
     }},
    {"retreat_ok", Acts::Yes,
     [](Player& p, ReplyTargets& t, std::int32_t) {
       // RetreatSelected may return several messages, and each gets its own notice; an empty
       // result shows none.
       for (const std::string& message : t.RetreatSelected()) Notice(p, message, 50);
     }},
    {"simplebattle", Acts::Any,
     [](Player&, ReplyTargets& t, std::int32_t answer) { t.StartWar(answer != 1); }},
    {"prewar", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.OpenSortie(); }},
    {"war", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.SetupBattle(); }},
    {"dispose", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.DismissUnit(); }},
    {"extract_vassal", Acts::Yes,
     [](Player&, ReplyTargets& t, std::int32_t) { t.MakeDirectVassal(); }},
    {"diplo_friendly", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.Propose(0); }},
    {"diplo_league", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.Propose(1); }},
    {"diplo_common", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.Propose(2); }},
    {"diplo_friendly_test", Acts::Any,
     [](Player&, ReplyTargets& t, std::int32_t answer) { t.AnswerProposal(0, answer == 1); }},
    {"diplo_league_test", Acts::Any,
     [](Player&, ReplyTargets& t, std::int32_t answer) { t.AnswerProposal(1, answer == 1); }},
    {"diplo_common_test", Acts::Any,
     [](Player&, ReplyTargets& t, std::int32_t answer) { t.AnswerProposal(2, answer == 1); }},
    {"send_support", Acts::Yes,
     [](Player&, ReplyTargets& t, std::int32_t) {
       // The penalty for broken support is settled before the support is collected; send_help
       // keeps the same order ahead of raising armies.
       t.PenalizeBrokenSupport();
       t.CollectSupport();
     }},
    {"send_help", Acts::Yes,
     [](Player&, ReplyTargets& t, std::int32_t) {
       t.PenalizeBrokenSupport();
       t.RaiseArmies();
     }},
    {"diplo_support_test", Acts::Any,
     [](Player& p, ReplyTargets& t, std::int32_t answer) {
       // A yes goes to the sortie and leaves the request standing, so neither the friendship loss
       // nor the collecting happens on this path.
       if (answer == 1) {
         t.OpenSortie();
         return;
       }
       p.supportRequest = 0;
       // A refusal costs half of the context value, in whole numbers: the default 10 lowers
       // friendship by 5, and so would 11.
       t.ChangeAskerFriendship(-(p.Flow().ContextInt("diplo_frd_down", 10) / 2));
       t.CollectSupport();
     }},
    {"diplo_ask_test", Acts::Any,
     [](Player&, ReplyTargets& t, std::int32_t answer) {
       // Only the request depends on the answer; the collecting goes on either way.
       if (answer == 1) t.RequestAlliedSupport();
       t.CollectSupport();
     }},
    {"diplo_help_test", Acts::Any,
     [](Player& p, ReplyTargets& t, std::int32_t answer) {
       if (answer == 1) {
         t.OpenSortie();
         return;
       }
       // Unlike a refused support request, this one costs no friendship, and it goes on to raising
       // armies instead of collecting support.
       p.supportRequest = 0;
       t.RaiseArmies();
     }},
    {"title", Acts::Yes,
     [](Player& p, ReplyTargets&, std::int32_t) {
       p.CloseStrategyWindows(false);
       FadeToScene(p, 0);
     }},
    {"employ_hero", Acts::Any,
     [](Player& p, ReplyTargets& t, std::int32_t answer) {
       if (answer == 1) {
         t.AcceptEmployOffer();
         return;
       }
       // A free agent declines a mercenary contract, another hero declines service; only the
       // wording differs.
       const char* declined = t.HeroIsFreeAgent() ? "は傭兵契約を断りました" : "は仕官を断りました";
       Notice(p, t.HeroName() + Sjis(declined), 100, "decide3");
     }},
    {"roam_hero", Acts::Yes,
     [](Player& p, ReplyTargets& t, std::int32_t) {
       // The extra question comes only when the setting, off by default, is on and the hero's
       // value is below 2. In every other case the hero roams at once and the value stays as it
       // was.
       if (p.Flow().ContextString("arbeit_player", "off") == "on" && t.HeroArbeit() < 2) {
         p.OpenDialog(Sjis("普通に放浪しますか？\n（傭兵隊長にならない）"), {}, "roam_hero2", 2,
                      50);
       } else {
         t.Roam();
       }
     }},
    {"roam_hero2", Acts::YesOrNo,
     [](Player&, ReplyTargets& t, std::int32_t answer) {
       // Yes means ordinary roaming and stores 0; no stores 1, for the mercenary captain the
       // question mentions. The value is set before Roam runs.
       t.SetHeroArbeit(answer == 1 ? 0 : 1);
       t.Roam();
     }},
    {"raise_hero", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.RaiseFlag(); }},
    {"dungeon", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.EnterDungeon(); }},
    {"gameover", Acts::Yes,
     [](Player& p, ReplyTargets&, std::int32_t) {
       CloseAndClearMarks(p);
       p.Flow().ResetEventStack();
       // The fade to scene 0 is created but not started here; it is handed to the message sheet,
       // which is the one started.
       auto* fade = new FadeOutSheet(0, p.root);
       (new MessageSheet(fade, "Game Over", p.root, MessageSheet::EndingBandCentre(), 30, 40))
           ->Start(0);
     }},
    {"npm_replay", Acts::Any,
     [](Player& p, ReplyTargets& t, std::int32_t answer) {
       if (answer == 1) {
         CloseAndClearMarks(p);
         // A yes stops play through a pause request, after windows and marks are gone; any other
         // answer releases the player.
         p.pauseRequested = true;
       } else {
         t.ReleasePlayer(false);
       }
     }},
    {"all_auto", Acts::Yes,
     [](Player& p, ReplyTargets& t, std::int32_t) {
       // The watched game's hero panel takes the corner the command menu
       // held: the menu goes, as at the turn's end.
       p.LeaveTurn();
       t.ReleasePlayer(true);
       Notice(p, Sjis("静観中はスペースキーか中央クリックを押し続ける事で\nポーズできます"), 500);
     }},
    {"gameclear", Acts::Yes,
     [](Player& p, ReplyTargets&, std::int32_t) {
       // Starts like the game over reply but ends in a notice without a fade, so the player stays
       // in the scene.
       CloseAndClearMarks(p);
       p.Flow().ResetEventStack();
       Notice(p, Sjis("ゲームをクリアしました\n右クリックすると機能ウィンドウが出ます"), 500);
     }},
    {"power_select", Acts::Yes, [](Player& p, ReplyTargets& t, std::int32_t) { NewGame(p, t, 0); }},
    {"person_select", Acts::Yes,
     [](Player& p, ReplyTargets& t, std::int32_t) { NewGame(p, t, 1); }},
    {"event_select", Acts::Yes, [](Player& p, ReplyTargets& t, std::int32_t) { NewGame(p, t, 2); }},
    {"nopower", Acts::Yes, [](Player& p, ReplyTargets& t, std::int32_t) { NewGame(p, t, 3); }},
    {"takeoff_item", Acts::Yes, [](Player&, ReplyTargets& t, std::int32_t) { t.TakeOffItem(); }},
    {"erase_poli", Acts::Yes,
     [](Player&, ReplyTargets& t, std::int32_t) { t.EraseSelectedPolitics(); }},
};

}  // namespace

// Runs at most one reply per call. The answer is read once, before any key is tried, so that the
// row is judged by the value that belonged to its key.
void Player::OnDialogReply() {
  const std::int32_t answer = dialog_->WaitingAnswer();
  for (const Reply& reply : kReplies) {
    if (!dialog_->TakeAnswer(reply.key)) continue;
    // A matching key ends the search even if the answer is not one the row acts on: a no to
    // "turnend" is taken and does nothing. The answer is taken before the function runs, so a
    // question opened by that function, such as "commission2", waits for a later call.
    if (ActsOn(reply.acts, answer)) reply.run(*this, *replies_, answer);
    return;
  }
  // Reached only when no row matched; the waiting reply is then taken without running anything.
  dialog_->TakeAnswer({});
}
