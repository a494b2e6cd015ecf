#pragma once

// Context settings copied once after loading into program-wide values, for
// the windows, the strategy map and the battle code, which read them many
// times a frame (GameData::ReadContextSettings). Each is named after its
// context key; the comment gives the default. Fractions are the key's
// number × 0.01.
//
// Set elsewhere by the same pass: KeepWorldActive (core/Options.h, from
// "world_active") and FullbodyDetail (core/PictureCache.h, from
// "fullbody_detail").

#include <array>
#include <cstdint>
#include <string>

class GameData;

// The portrait-effect level 0..10 (0 every effect shown, 10 all cut), set by
// the tool window's third slider; 0 after loading, then kept for the run.
extern std::int32_t PortraitEffectCut;

// General.
extern bool QuotaView;            // quota_view: any text but "off" (default "off")
extern std::int32_t Member;       // member 8: units in a troop, its leader included
extern std::int32_t MovementNum;  // movement_num 1: zone steps of a move
extern std::int32_t EmployRange;  // employ_range 1: zone steps of the hiring reach
extern bool BattleFast;           // battle_fast "on" (default "off")
extern std::string SkillOffset;   // skill_offset "": the skill of a cancelled missile
extern double WndAlpha;           // wnd_alpha 100 (1.0): window opacity
extern std::int32_t WndButton;    // wnd_button -1

// Text colours, GDI colour values 0x00BBGGRR.
extern std::uint32_t ColorWhite;    // 255, 255, 255
extern std::uint32_t ColorBlue;     // 200, 200, 255
extern std::uint32_t ColorRed;      // 255, 200, 200
extern std::uint32_t ColorMagenta;  // 255, 0, 255
extern std::uint32_t ColorGreen;    // 64, 255, 64
extern std::uint32_t ColorCyan;     // 0, 255, 255
extern std::uint32_t ColorYellow;   // 255, 255, 0
extern std::uint32_t ColorOrange;   // 255, 200, 0

// Ring colours of the territory marks, sprite colours 0x00RRGGBB.
extern std::uint32_t RingBlue;    // 24, 24, 255
extern std::uint32_t RingRed;     // 255, 16, 16
extern std::uint32_t RingYellow;  // 255, 255, 0
extern std::uint32_t RingPurple;  // 160, 80, 240
extern std::uint32_t RingOrange;  // 255, 160, 0
extern std::uint32_t RingCyan;    // 0, 255, 255
extern std::uint32_t RingGreen;   // 0, 255, 0

// Battle.
extern std::int32_t UnitActionBdr;      // 3500
extern std::int32_t UnitSearchBdr;      // 100
extern std::int32_t UnitStatusHp;       // 100
extern std::int32_t UnitStatusMin;      // -500
extern std::int32_t UnitStatusRec;      // 10
extern std::int32_t UnitStatusDeath;    // 100; a given 0 takes UnitStatusHp
extern std::int32_t UnitIllusionMiss;   // 50
extern std::int32_t UnitConfusionMiss;  // 50
extern double UnitRetreatDamage;        // 20 (0.2)
extern double UnitRetreatSpeed;         // 200 (2.0)
extern double UnitUseCoe;               // 75 (0.75)
extern double UnitSummonLevel;          // 25 (0.25)
extern std::int32_t UnitDrainMul;       // 5
extern double UnitPoisonPer;            // 10 (0.1)
extern std::int32_t UnitSpecialusePer;  // 10
extern bool UnitBattleCram;             // "off"
extern bool UnitCastleCram;             // "on"
extern bool UnitCastleForcefire;        // "on"
extern bool UnitKeepForm;               // "off"
extern bool UnitImageRight;             // "off"
extern bool UnitElementHeal;            // "off"
extern double UnitSwordSlide;           // 12 (0.12)
extern double UnitChargeSlide;          // 13 (0.13)
extern double UnitMissileSlide;         // 400 (4.0)
extern double UnitKnockSpeed;           // 400 (4.0)
extern std::int32_t BtlUnitmax;         // 500
extern std::int32_t BtlGateThrough;     // 500
extern std::int32_t BtlMinDamage;       // 10

// Unit value weights.
extern double FvHpPer;            // 10 (0.1)
extern double FvMpPer;            // 100 (1.0)
extern double FvAttackPer;        // 100 (1.0)
extern double FvSpeedPer;         // 200 (2.0)
extern double FvMovePer;          // 200 (2.0)
extern double FvHprecPer;         // 200 (2.0)
extern double FvLevelPer;         // 10 (0.1)
extern std::int32_t FvConstiMul;  // 10
extern std::int32_t FvSummonMul;  // 20

// Default scream sounds by sex.
extern std::string UnitScreamM;  // ""
extern std::string UnitScreamF;  // ""
extern std::string UnitScreamN;  // ""

// Damage ranges (a given 0 keeps the default) and the damage factors by
// resistance count 0..10.
extern double DamageMax;                     // 1.2
extern double DamageMin;                     // 0.8
extern double DamageMax2;                    // 1.0
extern double DamageMin2;                    // 0.6
extern std::array<double, 11> DamageConsti;  // 3, 2, 1.75, 1.5, 1.2, 1, 5/6, 2/3, 4/7, 0.5, 1/3

// Every value above, and FullbodyDetail, back to its default
// (KeepWorldActive is reset with the options).
void ResetContextSettings();

// The context's `member` as the game reads it where it asks the context
// itself (a troop's room in the windows, a hiring, a box's recruit): held
// to kMostTroopUnits, as Member is.
std::int32_t ContextTroopSize(GameData& data);
