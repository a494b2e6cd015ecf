#pragma once

// The compiled record of one skill: every key of the skill's definition that
// the battle code reads, converted once (sizes in pixels, angles in radians,
// percentages as fractions, image frames as atlas texture coordinates, and
// flags derived from combinations of keys). Keys that only windows read
// (name, help, icon, type, item_type, shop and cut-in texts) are looked up
// where they are used.
//
// One record per skill name lives in the game data's skill cache for the rest
// of the run (GameData::GetSkill); the battle code keeps pointers to them.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/image/ChipUV.h"

class GameData;
class SkillData;
class Unit;

// The heal order (which of two candidate targets first) and skip (leave a
// candidate out) of a heal skill, chosen from its attribute.
using HealOrder = bool (*)(const Unit& a, const Unit& b);
using HealSkip = bool (*)(const Unit& candidate);

// Skill kinds (the "func" key).
namespace SkillKind {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Sword = 1;
inline constexpr std::int32_t Missile = 2;
inline constexpr std::int32_t Heal = 3;
inline constexpr std::int32_t Summon = 4;
inline constexpr std::int32_t Charge = 5;
inline constexpr std::int32_t Status = 6;
}  // namespace SkillKind

// Damage kinds (the word of the "str" key); Fixed is the last.
namespace DamageKind {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Attack = 1;
inline constexpr std::int32_t Magic = 2;
inline constexpr std::int32_t AttackMagic = 3;
inline constexpr std::int32_t AttackDext = 4;
inline constexpr std::int32_t MagicDext = 5;
inline constexpr std::int32_t Fixed = 6;
}  // namespace DamageKind

inline constexpr std::int32_t kSkillFrameMax = 32;

class SkillData {
 public:
  // Every text and container empty, both frame tables zero, the numbers at
  // the defaults of Init.
  SkillData();
  SkillData(const SkillData&) = default;
  SkillData& operator=(const SkillData&) = default;
  ~SkillData() = default;

  // The numeric defaults of a constructed record; texts and containers are
  // left as they are.
  void Init();

  // Compiles the skill definition of the name into a freshly constructed
  // record. A missing definition or key yields the defaults; nothing fails.
  static void Build(GameData& data, const std::string& name, SkillData& record);

  std::string name;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t a = 255;
  std::int32_t layer = 1;  // 0 for an "@@" image, 2 bright, else "ground"
  std::int32_t color = 0xFFFFFF;
  std::vector<std::string> sound;
  std::int32_t func = SkillKind::None;
  bool allfunc = false;
  bool origin = false;
  bool arc = false;
  bool throwPath = false;
  bool drop = false;
  bool circle = false;
  bool swing = false;
  std::int32_t special = 0;
  std::string talent;
  std::int32_t sortkey = 0;
  std::int32_t attackUs = 0;
  std::int32_t rush = 0;
  std::int32_t rushInterval = 0;
  std::int32_t rushDegree = 0;
  std::int32_t rushRandomDegree = 0;
  std::int32_t randomSpace = 0;
  std::int32_t randomSpaceMin = 0;
  std::string next;
  std::vector<std::string> next2;
  std::vector<std::string> next3;
  std::string next4;
  std::string pairNext;
  std::vector<std::string> justNext;
  std::string attr;
  std::set<std::string> offset;
  std::string add;
  std::vector<std::string> add2;
  std::string collision;
  std::string afterdeath;
  std::string afterhit;
  std::int32_t afterdeathNumber = 0;
  bool bom = false;
  std::int32_t hard = 0;
  std::int32_t hard2 = 0;
  bool onehit = false;
  bool sendTarget = false;
  bool sendImageDegree = false;
  std::int32_t follow = 0;
  double homing = 0;
  double homing2 = 0;
  std::int32_t knock = 0;
  double knockSpeed = 0;
  std::int32_t knockPower = 0;
  bool forceFire = false;
  bool offsetOn = false;
  double slowPer = 0;
  std::int32_t slowTime = 0;
  std::int32_t delay = 0;
  std::int32_t gunDelay = 0;
  std::string gunDelayText;
  std::int32_t addPer = 0;
  bool addAll = false;
  std::int32_t summonLevel = 0;
  std::int32_t waitTime = 0;
  std::int32_t waitTime2 = 0;
  bool jointSkill = false;
  std::int32_t flash = 0;
  std::int32_t damage = 0;
  std::int32_t damageRangeAdjust = 0;
  std::int32_t slide = 0;
  double slideSpeed = 0;
  std::int32_t slideDelay = 0;
  std::int32_t slideStamp = 0;
  std::int32_t shake = 0;
  bool hasCutin = false;
  bool forward = false;
  bool nextLast = false;
  bool nextFirst = false;
  bool nextOrder = false;
  std::int32_t nextInterval = 0;
  std::int32_t mp = 0;
  std::int32_t damageKind = DamageKind::None;
  double damageRatio = 0;
  double strRatio = 1.0;
  std::int32_t range = 0;
  std::int32_t check = 0;
  std::int32_t rangeMin = 0;
  double speed = 0;
  double expPer = 0;
  std::int32_t time = 0;
  std::int32_t height = 0;
  bool center = false;
  bool centerAtEnd = false;
  double startDegree = 0;
  double startRandomDegree = 0;
  std::int32_t startDegreeType = 0;
  std::int32_t startDegreeFix = 0;
  std::int32_t waveMode = 0;  // 0 none, 1 swinging, 2 free
  bool waveRotate = false;
  std::int32_t waveHold = 0;
  std::int32_t waveInterval = 0;
  std::int32_t waveOneSide = 0;
  std::int32_t waveFix = 0;
  double waveAngle = 0;
  double waveMin = 0;
  double waveMax = 0;
  double dropDegree = 0;
  double dropDegree2 = 0;
  std::int32_t ray = 0;
  bool forceRay = false;
  std::map<std::string, std::int32_t> cutin;
  std::map<std::string, std::int32_t> yorozu;
  std::int32_t resizeInterval = 0;
  std::int32_t resizeReverse = 0;
  double resizeX = 0;
  double resizeY = 0;
  std::int32_t resizeA = 0;
  double resizeS = 0;
  std::int32_t resizeXStart = 0;
  std::int32_t resizeYStart = 0;
  std::int32_t resizeAStart = 0;
  std::int32_t resizeSStart = 0;
  std::int32_t resizeXMax = 1000;
  std::int32_t resizeYMax = 1000;
  std::int32_t resizeAMax = 255;
  double resizeSMax = 1000.0;
  std::int32_t resizeXMin = 4;
  std::int32_t resizeYMin = 4;
  std::int32_t resizeAMin = 0;
  double resizeSMin = -1000.0;
  bool direct = false;
  bool d360 = false;
  double d360Adj = 0;
  double rotate = 0;
  std::array<std::int32_t, 8> cornerOrders{};
  std::int32_t anime = 0;
  std::int32_t animeInterval = 0;
  std::array<ChipUV, kSkillFrameMax> frames{};
  bool imageAtAt = false;
  std::int32_t flashAnime = 0;
  std::array<ChipUV, kSkillFrameMax> flashFrames{};
  GameData* gameData = nullptr;
  std::int32_t rankSide2 = 0;
  std::int32_t rankOtherSide = 0;
  std::int32_t rankJitter = 0;
  HealOrder healOrder = nullptr;
  HealSkip healSkip = nullptr;

 private:
  // A record with the defaults that takes over the texts, containers, flash
  // frames and back pointer of another (Init).
  SkillData(SkillData& keep, int);
};

// Degrees to radians as the compiled fields hold them.
inline constexpr double kDegreesToRadians = 0.017453293;
