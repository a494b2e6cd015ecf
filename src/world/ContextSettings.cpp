/*
 * Holds the settings as plain globals and puts them back to their defaults. The reset runs once
 * during static initialisation and can be called again later; it does not look at the context, so
 * values read from a scenario have to be stored after it. The troop size is the exception: it is
 * asked of the context at each call instead of being taken from the stored copy.
 */
#include "world/ContextSettings.h"

#include <algorithm>

#include "core/WorldLimits.h"
#include "core/image/PictureCache.h"
#include "platform/gdi/GdiTypes.h"
#include "script/GameData.h"
#include "world/ContextColours.h"

std::int32_t PortraitEffectCut = 0;

bool QuotaView;
std::int32_t Member;
std::int32_t MovementNum;
std::int32_t EmployRange;
bool BattleFast;
std::string SkillOffset;
double WndAlpha;
std::int32_t WndButton;

std::uint32_t ColorWhite;
std::uint32_t ColorBlue;
std::uint32_t ColorRed;
std::uint32_t ColorMagenta;
std::uint32_t ColorGreen;
std::uint32_t ColorCyan;
std::uint32_t ColorYellow;
std::uint32_t ColorOrange;

std::uint32_t RingBlue;
std::uint32_t RingRed;
std::uint32_t RingYellow;
std::uint32_t RingPurple;
std::uint32_t RingOrange;
std::uint32_t RingCyan;
std::uint32_t RingGreen;

std::int32_t UnitActionBdr;
std::int32_t UnitSearchBdr;
std::int32_t UnitStatusHp;
std::int32_t UnitStatusMin;
std::int32_t UnitStatusRec;
std::int32_t UnitStatusDeath;
std::int32_t UnitIllusionMiss;
std::int32_t UnitConfusionMiss;
double UnitRetreatDamage;
double UnitRetreatSpeed;
double UnitUseCoe;
double UnitSummonLevel;
std::int32_t UnitDrainMul;
double UnitPoisonPer;
std::int32_t UnitSpecialusePer;
bool UnitBattleCram;
bool UnitCastleCram;
bool UnitCastleForcefire;
bool UnitKeepForm;
bool UnitImageRight;
bool UnitElementHeal;
double UnitSwordSlide;
double UnitChargeSlide;
double UnitMissileSlide;
double UnitKnockSpeed;
std::int32_t BtlUnitmax;
std::int32_t BtlGateThrough;
std::int32_t BtlMinDamage;

double FvHpPer;
double FvMpPer;
double FvAttackPer;
double FvSpeedPer;
double FvMovePer;
double FvHprecPer;
double FvLevelPer;
std::int32_t FvConstiMul;
std::int32_t FvSummonMul;

std::string UnitScreamM;
std::string UnitScreamF;
std::string UnitScreamN;

double DamageMax;
double DamageMin;
double DamageMax2;
double DamageMin2;
std::array<double, 11> DamageConsti;

namespace {

// Values before the first reading, so that code that runs without a
// scenario sees the defaults.
struct Defaults {
  Defaults() { ResetContextSettings(); }
};
// Must stay below the definitions above: objects in one source file are initialised in order, and
// the reset clears strings that have to be constructed first. Static initialisers in other source
// files may still run earlier and see zeros, such as a WndAlpha of 0 instead of 1.0.
const Defaults kDefaults;

}  // namespace

// The definitions above carry no defaults of their own, apart from PortraitEffectCut, so a new
// setting needs an assignment here too. Without one it starts at zero or empty and keeps the
// previous scenario's value through a reset.
void ResetContextSettings() {
  PortraitEffectCut = 0;
  FullbodyDetail = false;

  QuotaView = false;
  Member = 8;
  MovementNum = 1;
  EmployRange = 1;
  BattleFast = false;
  SkillOffset.clear();
  WndAlpha = 1.0;
  WndButton = -1;

  // Text colours carry red in the lowest byte and ring colours carry it in the third, so the two
  // groups cannot be exchanged: 255, 200, 0 is 0x0000C8FF here, while the ring orange 255, 160, 0
  // is 0x00FFA000.
  ColorWhite = platform::MakeColour(255, 255, 255);
  ColorBlue = platform::MakeColour(200, 200, 255);
  ColorRed = platform::MakeColour(255, 200, 200);
  ColorMagenta = platform::MakeColour(255, 0, 255);
  ColorGreen = platform::MakeColour(64, 255, 64);
  ColorCyan = platform::MakeColour(0, 255, 255);
  ColorYellow = platform::MakeColour(255, 255, 0);
  ColorOrange = platform::MakeColour(255, 200, 0);

  RingBlue = SpriteRgb(24, 24, 255);
  RingRed = SpriteRgb(255, 16, 16);
  RingYellow = SpriteRgb(255, 255, 0);
  RingPurple = SpriteRgb(160, 80, 240);
  RingOrange = SpriteRgb(255, 160, 0);
  RingCyan = SpriteRgb(0, 255, 255);
  RingGreen = SpriteRgb(0, 255, 0);

  UnitActionBdr = 3500;
  UnitSearchBdr = 100;
  UnitStatusHp = 100;
  UnitStatusMin = -500;
  UnitStatusRec = 10;
  UnitStatusDeath = 100;
  UnitIllusionMiss = 50;
  UnitConfusionMiss = 50;
  // Fractions are stored already scaled, unlike the context's whole numbers: a key of 20
  // corresponds to 0.2 here.
  UnitRetreatDamage = 0.2;
  UnitRetreatSpeed = 2.0;
  UnitUseCoe = 0.75;
  UnitSummonLevel = 0.25;
  UnitDrainMul = 5;
  UnitPoisonPer = 0.1;
  UnitSpecialusePer = 10;
  UnitBattleCram = false;
  UnitCastleCram = true;
  UnitCastleForcefire = true;
  UnitKeepForm = false;
  UnitImageRight = false;
  UnitElementHeal = false;
  UnitSwordSlide = 0.12;
  UnitChargeSlide = 0.13;
  UnitMissileSlide = 4.0;
  UnitKnockSpeed = 4.0;
  BtlUnitmax = 500;
  BtlGateThrough = 500;
  BtlMinDamage = 10;

  FvHpPer = 0.1;
  FvMpPer = 1.0;
  FvAttackPer = 1.0;
  FvSpeedPer = 2.0;
  FvMovePer = 2.0;
  FvHprecPer = 2.0;
  FvLevelPer = 0.1;
  FvConstiMul = 10;
  FvSummonMul = 20;

  UnitScreamM.clear();
  UnitScreamF.clear();
  UnitScreamN.clear();

  DamageMax = 1.2;
  DamageMin = 0.8;
  DamageMax2 = 1.0;
  DamageMin2 = 0.6;
  // Index 5 is neutral; lower counts raise damage and higher ones cut it, so 100 becomes 300 at
  // index 0 and about 33 at index 10. The quotients are written with decimals because 5 / 6 in
  // integers would be 0.
  DamageConsti = {3.0, 2.0, 1.75, 1.5, 1.2, 1.0, 5.0 / 6.0, 2.0 / 3.0, 4.0 / 7.0, 0.5, 1.0 / 3.0};
}

std::int32_t ContextTroopSize(GameData& data) {
  // The 8 repeats the default of Member, so change both together. The cap applies to whatever the
  // context gives, and a smaller number passes unchanged.
  return std::min(data.GetContextInt("member", 8), kMostTroopUnits);
}
