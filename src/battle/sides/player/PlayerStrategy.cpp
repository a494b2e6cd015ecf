// The player's part in the strategy windows: the territory rosters as a
// group, and the notice that puts a defending side under forced automatic
// control when the clock runs low.

#include "battle/sides/player/Player.h"
#include "campaign/windows/CharaWnd.h"
#include "core/Sjis.h"

void Player::CloseSpotWindows() {
  ::CloseSpotWindows();
}

CharaWnd* Player::FindSpotWindow(const std::string& spotId) {
  return ::FindSpotWindow(spotId);
}

void Player::ShowAutoBattleNotice() {
  if (attacking || power == nullptr || !flow_->IsOwnDefence(power)) return;
  mode = 5;
  OpenDialog(
      Sjis("残り時間が") + std::to_string(flow_->ContextInt("btl_auto", 100)) +
          Sjis("を切りましたので強制自動操作モードになります\nユニットの移動指定は出来ません\n"
               "（スキル選択と退却は出来る）"),
      {}, {}, 1, 200);
}
