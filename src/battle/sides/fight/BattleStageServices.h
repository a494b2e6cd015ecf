#pragma once

// What the picture and screen-effect commands ask of the battle field and
// the units (StageServices) that the units can answer: a skill fired for
// show ("doskill") by an invisible shooter of a hidden computer side, made
// on first use and kept for the whole run. The other services keep the
// base's answers until the battle screen fills them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Installed.h"
#include "event/services/StageServices.h"

class Enemy;
class GameMngBase;
class Unit;
class UnitData;

class BattleStageServices : public StageServices {
 public:
  explicit BattleStageServices(GameMngBase& root);
  ~BattleStageServices() override;

  // The shooter, sized 8 x 8 and centred on the point, fires the skill
  // toward the angle: as a volley when the skill has a rush count.
  void FireSkill(const std::string& skill, std::int32_t x, std::int32_t y, double angle) override;

  // The script's cut-ins and the mini-map go to the battle screen (null:
  // nothing shown).
  void ShowCutin(const std::string& name, std::int32_t first, std::int32_t second,
                 std::int32_t third) override;
  void OpenMiniMap() override;
  void CloseMiniMap() override;
  // The battle opening's leaders one after another (null: none shown).
  void ShowPictureSequence(const std::vector<std::string>& units, std::int32_t side) override;
  Hook<void(const std::string&, std::int32_t, std::int32_t, std::int32_t)> showCutin{
      "BattleStageServices::showCutin"};
  Hook<void(const std::vector<std::string>&, std::int32_t)> showPictureSequence{
      "BattleStageServices::showPictureSequence"};
  Hook<void(bool)> showMiniMap{"BattleStageServices::showMiniMap"};

  // The invisible shooter; null before the first skill.
  Unit* Shooter() const { return shooter_.get(); }

 private:
  GameMngBase& root_;
  std::unique_ptr<Enemy> side_;
  std::unique_ptr<UnitData> record_;
  std::unique_ptr<Unit> shooter_;
};
