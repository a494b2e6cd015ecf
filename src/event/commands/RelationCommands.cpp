// The world commands of relations between powers: alliances, truces,
// friendship and enemy targets. Every command reads all its arguments before
// it changes anything, and none waits.

#include <algorithm>
#include <vector>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"

namespace {

// Codes 5 and above are the powers' (PowerCommands.cpp).
enum RelationCode : std::int32_t {
  kLeague = 0,  // setLeague, resetLeague
  kTruce = 1,   // setTruce, resetTruce
  kDiplo = 2,   // addDiplo, setDiplo
  kSetEnemy = 3,
  kResetEnemy = 4,
};

class RelationCommands : private worldedit::CommandGroup {
 public:
  RelationCommands(EventRunner& runner, const ScriptArgs& args) : CommandGroup(runner, args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kLeague:
        League();
        break;
      case kTruce:
        Truce();
        break;
      case kDiplo:
        Diplo();
        break;
      case kSetEnemy:
        SetEnemy();
        break;
      case kResetEnemy:
        ResetEnemy();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  // The powers of the list form (at most `listArgs` arguments) or of the
  // pair form, and whether the list form was used.
  std::vector<PowerData*> PairPowers(std::size_t listArgs, bool& listForm) const {
    listForm = args_.Count() <= listArgs;
    if (listForm) return Powers(args_.ListView(0));
    PowerData* a = data_.FindPower(args_.Text(0));
    PowerData* b = data_.FindPower(args_.Text(1));
    if (a == nullptr || b == nullptr) return {};
    return {a, b};
  }

  // Unordered pairs of the list form in list order (i before j), or the one
  // pair of the pair form. A power paired with itself is passed over. Each
  // pair looked at is charged: a list may name a power many times.
  template <class Visit>
  void EachPair(const std::vector<PowerData*>& powers, bool ordered, Visit visit) const {
    const auto count = static_cast<std::int64_t>(powers.size());
    Charge(ordered ? count * count : count * (count - 1) / 2);
    for (std::size_t i = 0; i < powers.size(); ++i) {
      for (std::size_t j = ordered ? 0 : i + 1; j < powers.size(); ++j) {
        if (i == j || powers[i] == powers[j]) continue;
        visit(*powers[i], *powers[j]);
      }
    }
  }

  void League() {
    bool listForm = false;
    if (Named("resetleague")) {
      const auto powers = PairPowers(1, listForm);
      const std::int32_t now = data_.CurrentTurn();
      EachPair(powers, false, [&](PowerData& a, PowerData& b) { data_.SetLeague(&a, &b, now); });
      return;
    }
    const auto powers = PairPowers(2, listForm);
    const std::int32_t end = worldedit::EndTurn(data_, args_.Int(listForm ? 1 : 2));
    EachPair(powers, false, [&](PowerData& a, PowerData& b) { data_.SetLeague(&a, &b, end); });
  }

  // The list form sets the truce of each power toward each other; the pair
  // form only the first's toward the second.
  void Truce() {
    bool listForm = false;
    const bool reset = Named("resettruce");
    const auto powers = PairPowers(reset ? 1 : 2, listForm);
    const std::int32_t end =
        reset ? data_.CurrentTurn() : worldedit::EndTurn(data_, args_.Int(listForm ? 1 : 2));
    if (!listForm) {
      if (powers.size() == 2 && powers[0] != powers[1]) data_.SetTruce(powers[0], powers[1], end);
      return;
    }
    EachPair(powers, true, [&](PowerData& a, PowerData& b) { data_.SetTruce(&a, &b, end); });
  }

  void Diplo() {
    bool listForm = false;
    const auto powers = PairPowers(2, listForm);
    const std::int32_t v = args_.Int(listForm ? 1 : 2);
    const bool set = Named("setdiplo");
    EachPair(powers, false, [&](PowerData& a, PowerData& b) {
      const std::int32_t old = set ? 0 : data_.GetFriendship(&a, &b);
      data_.SetFriendship(&a, &b, std::clamp(worldedit::AddOrSet(set, old, v), 0, 100));
    });
  }

  void SetEnemy() {
    const auto powers = Powers(args_.ListView(0));
    PowerData* target = data_.FindPower(args_.Text(1));
    const std::int32_t end = worldedit::EndTurn(data_, args_.Int(2));
    if (target == nullptr) return;
    for (PowerData* power : powers) data_.SetJointFront(power, target, power, end);
  }

  void ResetEnemy() {
    const auto powers = Powers(args_.ListView(0));
    const bool one = args_.Count() > 1;
    const std::string only = one ? args_.Text(1) : std::string();
    for (PowerData* power : powers) {
      const std::vector<PowerData*> targets = data_.GetJointFrontPowers(power);
      Charge(static_cast<std::int64_t>(targets.size()));
      for (const PowerData* target : targets) {
        if (one && target->id != only) continue;
        data_.EraseVarValues("@com_" + power->id, target->id);
        data_.EraseVarValues("@com2_" + power->id + "_" + target->id);
      }
    }
  }
};

}  // namespace

std::optional<bool> RunRelationCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args) {
  return RelationCommands(runner, args).Run(code);
}
