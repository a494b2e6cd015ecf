// What every decision of the computer powers shares: the controller's
// world, the relations read without storing pairs with the neutral power,
// notices, the view and the start of a war.

#include "flow/com/ComPowers.h"

#include <algorithm>

#include "core/loop/Options.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// The neutral power and the power made for no power have no relations; a
// read would only store a variable for the pair.
bool HasRelations(const PowerData* power) {
  return power != nullptr && !power->id.empty();
}

// A power's friendship with the neutral side is kept under its own id alone,
// so the neutral side has a friendship though it has no other relations; only
// a missing side, the pair of two neutral sides and the power made for no
// power have none.
bool HasFriendship(const PowerData* a, const PowerData* b) {
  if (a == nullptr || b == nullptr) return false;
  if (a == GameData::EmptyPower() || b == GameData::EmptyPower()) return false;
  return !a->id.empty() || !b->id.empty();
}

}  // namespace

GameData& ComPowers::Data() const {
  return Ctrl().Data();
}

MapQueries& ComPowers::Map() const {
  return Ctrl().Flow().Map();
}

TurnScreens& ComPowers::Screens() const {
  return Ctrl().Screens();
}

PowerData* ComPowers::Current() const {
  return Ctrl().GetCurrentPower();
}

std::int32_t ComPowers::Turn() const {
  return Ctrl().turn;
}

std::int32_t ComPowers::Friendship(const PowerData* a, const PowerData* b) const {
  if (!HasFriendship(a, b)) return 0;
  return Data().GetFriendship(a, b);
}

std::int32_t ComPowers::AllianceLeft(const PowerData* a, const PowerData* b) const {
  if (!HasRelations(a) || !HasRelations(b) || a == b) return 0;
  return Data().GetLeagueTurnsLeft(a, b);
}

std::int32_t ComPowers::TruceLeft(const PowerData* a, const PowerData* b) const {
  if (!HasRelations(a) || !HasRelations(b) || a == b) return 0;
  return Data().GetTruceTurnsLeft(a, b);
}

void ComPowers::ChangeFriendship(PowerData& a, PowerData& b, std::int32_t delta) {
  const std::int32_t friendship = Friendship(&a, &b);
  if (friendship <= 0 || &a == &b) return;
  Data().SetFriendship(&a, &b, std::clamp(friendship + delta, 1, 100));
}

void ComPowers::Notice(const std::string& text, std::int32_t value, const std::string& sound,
                       const std::string& face, const std::string& answerVariable) {
  TurnDialog dialog;
  dialog.text = text;
  dialog.value = value;
  dialog.sound = sound;
  dialog.face = face;
  dialog.answerVariable = answerVariable;
  Screens().OpenDialog(dialog);
}

void ComPowers::Ask(const std::string& text, const std::string& replyKey) {
  TurnDialog dialog;
  dialog.text = text;
  dialog.replyKey = replyKey;
  dialog.kind = 2;
  dialog.value = 50;
  Screens().OpenDialog(dialog);
}

void ComPowers::CentreOn(const SpotData* spot) {
  std::int32_t x = 0, y = 0;
  if (spot != nullptr && Screens().SpotCentre(spot->id, x, y)) {
    Screens().ScrollTo(x - ScreenWidth / 2, y - ScreenHeight / 2);
  }
}

void ComPowers::StartWar(SpotData& target, const std::vector<SortieArmy>& armies) {
  TheWarDeclaration().SetupBattle(target, armies);
}
