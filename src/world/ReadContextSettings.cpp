// The first step of the loading thread: the scripts, the built-in skill
// definitions, the scenario's fonts, and the context settings that the rest
// of the engine reads as program-wide values.

#include <algorithm>

#include "core/WorldLimits.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "script/reader/ScriptLoader.h"
#include "world/BuiltinSkills.h"
#include "world/ContextColours.h"
#include "world/ContextSettings.h"
#include "world/ScenarioFonts.h"

namespace {

// Wraps the context lookups of one GameData, held by reference, so it must not outlive that
// object. The defaults are written in the script's own units, so a missing key and a written value
// go through the same conversion.
class Reader {
 public:
  explicit Reader(GameData& data) : data_(data) {}

  std::int32_t Int(std::string_view key, std::int32_t defaultValue) {
    return data_.GetContextInt(key, defaultValue);
  }
  // The script writes a whole percent and the engine keeps a fraction: 75 becomes 0.75, 400
  // becomes 4.0. The default is a percent too.
  double Fraction(std::string_view key, std::int32_t defaultPercent) {
    return Int(key, defaultPercent) * 0.01;
  }
  // True only when the text equals the word exactly; any other text counts as false rather than as
  // the default.
  bool Flag(std::string_view key, std::string_view word, std::string_view defaultText) {
    return data_.GetContextString(key, defaultText) == word;
  }
  std::string Text(std::string_view key) { return data_.GetContextString(key, ""); }
  // The variable is both fallback and result: its present value goes into the conversion, so it
  // must hold its default before this runs.
  void TextColour(std::string_view key, std::uint32_t& colour) {
    colour = TextColourFromList(data_.GetContextList(key), colour);
  }
  void RingColour(std::string_view key, std::uint32_t& colour) {
    colour = RingColourFromList(data_.GetContextList(key), colour);
  }
  // A fraction that only a number other than 0 replaces.
  void NonZeroFraction(std::string_view key, double& value) {
    // A missing key reads as 0 and so leaves the value alone, just like a written 0. 150 gives
    // 1.5, and a negative number is taken as well.
    if (std::int32_t number = Int(key, 0)) value = number * 0.01;
  }

 private:
  GameData& data_;
};

void ReadGeneral(Reader& read) {
  // Tested against "off" and negated, unlike the other flags: left out it is false, and any text
  // but "off" turns it on.
  QuotaView = !read.Flag("quota_view", "off", "off");
  FullbodyDetail = read.Flag("fullbody_detail", "on", "off");
  // No key is read for this one; it is put back to 0 with each reading of the settings.
  PortraitEffectCut = 0;
  // Held to kMostTroopUnits from above, whatever the scenario writes; a smaller number passes
  // unchanged.
  Member = std::min(read.Int("member", 8), kMostTroopUnits);
  MovementNum = read.Int("movement_num", 1);
  EmployRange = read.Int("employ_range", 1);
  BattleFast = read.Flag("battle_fast", "on", "off");
  SkillOffset = read.Text("skill_offset");
  WndAlpha = read.Fraction("wnd_alpha", 100);
  WndButton = read.Int("wnd_button", -1);
}

// Text and ring colours go through separate list conversions, so a key must stay with the method
// of its kind.
void ReadColours(Reader& read) {
  read.TextColour("color_white", ColorWhite);
  read.TextColour("color_blue", ColorBlue);
  read.TextColour("color_red", ColorRed);
  read.TextColour("color_magenta", ColorMagenta);
  read.TextColour("color_green", ColorGreen);
  read.TextColour("color_cyan", ColorCyan);
  read.TextColour("color_yellow", ColorYellow);
  read.TextColour("color_orange", ColorOrange);
  read.RingColour("ring_blue", RingBlue);
  read.RingColour("ring_red", RingRed);
  read.RingColour("ring_yellow", RingYellow);
  read.RingColour("ring_purple", RingPurple);
  read.RingColour("ring_orange", RingOrange);
  read.RingColour("ring_cyan", RingCyan);
  read.RingColour("ring_green", RingGreen);
}

// Keys read with Fraction are percents and those read with Int stay whole numbers, even where the
// name ends in "per": unit_poison_per 10 is stored as 0.1, unit_specialuse_per 10 as 10.
void ReadBattle(Reader& read) {
  UnitActionBdr = read.Int("unit_action_bdr", 3500);
  UnitSearchBdr = read.Int("unit_search_bdr", 100);
  UnitStatusHp = read.Int("unit_status_hp", 100);
  UnitStatusMin = read.Int("unit_status_min", -500);
  UnitStatusRec = read.Int("unit_status_rec", 10);
  UnitStatusDeath = read.Int("unit_status_death", 100);
  // A written 0 means "the same as unit_status_hp", so this has to follow that key's reading. With
  // unit_status_hp 80, a death value of 0 becomes 80, while a missing one stays 100.
  if (UnitStatusDeath == 0) UnitStatusDeath = UnitStatusHp;
  UnitIllusionMiss = read.Int("unit_illusion_miss", 50);
  UnitConfusionMiss = read.Int("unit_confusion_miss", 50);
  UnitRetreatDamage = read.Fraction("unit_retreat_damage", 20);
  UnitRetreatSpeed = read.Fraction("unit_retreat_speed", 200);
  UnitUseCoe = read.Fraction("unit_use_coe", 75);
  UnitSummonLevel = read.Fraction("unit_summon_level", 25);
  UnitDrainMul = read.Int("unit_drain_mul", 5);
  UnitPoisonPer = read.Fraction("unit_poison_per", 10);
  UnitSpecialusePer = read.Int("unit_specialuse_per", 10);
  UnitBattleCram = read.Flag("unit_battle_cram", "on", "off");
  // The two castle flags default to "on", so a scenario has to write another text to switch them
  // off.
  UnitCastleCram = read.Flag("unit_castle_cram", "on", "on");
  UnitCastleForcefire = read.Flag("unit_castle_forcefire", "on", "on");
  UnitKeepForm = read.Flag("unit_keep_form", "on", "off");
  UnitImageRight = read.Flag("unit_image_right", "on", "off");
  UnitElementHeal = read.Flag("unit_element_heal", "on", "off");
  UnitSwordSlide = read.Fraction("unit_sword_slide", 12);
  UnitChargeSlide = read.Fraction("unit_charge_slide", 13);
  UnitMissileSlide = read.Fraction("unit_missile_slide", 400);
  UnitKnockSpeed = read.Fraction("unit_knock_speed", 400);
  BtlUnitmax = read.Int("btl_unitmax", 500);
  BtlGateThrough = read.Int("btl_gate_through", 500);
  BtlMinDamage = read.Int("btl_min_damage", 10);
}

void ReadValueWeights(Reader& read) {
  FvHpPer = read.Fraction("fv_hp_per", 10);
  FvMpPer = read.Fraction("fv_mp_per", 100);
  FvAttackPer = read.Fraction("fv_attack_per", 100);
  FvSpeedPer = read.Fraction("fv_speed_per", 200);
  FvMovePer = read.Fraction("fv_move_per", 200);
  FvHprecPer = read.Fraction("fv_hprec_per", 200);
  FvLevelPer = read.Fraction("fv_level_per", 10);
  FvConstiMul = read.Int("fv_consti_mul", 10);
  FvSummonMul = read.Int("fv_summon_mul", 20);
}

// The four damage limits and the list entries replace their values only with a number other than
// 0, so those values must be set before the call.
void ReadDamage(Reader& read, const ScriptBlock& consti) {
  UnitScreamM = read.Text("unit_scream_m");
  UnitScreamF = read.Text("unit_scream_f");
  UnitScreamN = read.Text("unit_scream_n");
  read.NonZeroFraction("damage_max", DamageMax);
  read.NonZeroFraction("damage_min", DamageMin);
  read.NonZeroFraction("damage_max2", DamageMax2);
  read.NonZeroFraction("damage_min2", DamageMin2);
  // Entries match by position and the shorter of the two lists ends the loop: surplus items are
  // ignored and missing ones leave their value. An item of 0 keeps its place without changing
  // anything, so a list of 0, 50 sets only the second entry, to 0.5.
  for (std::size_t i = 0; i < DamageConsti.size() && i < consti.items.size(); ++i) {
    if (std::int32_t number = ListItem(consti, i).number) DamageConsti[i] = number * 0.01;
  }
}

}  // namespace

// The scripts come first because every later lookup of a context key reads what they define.
void GameData::ReadContextSettings() {
  LoadAllScripts(database_);
  AddBuiltinSkillDefinitions(database_);
  RegisterScenarioFonts(ListTexts(GetContextList("font_file")));

  Reader read(*this);
  // The debug word "noactive" has cleared it already and wins.
  if (KeepWorldActive) KeepWorldActive = read.Flag("world_active", "on", "on");
  // Must come before the readers below: the colours and the non-zero fractions keep what they find
  // when a key gives nothing, so a value from an earlier reading could otherwise remain.
  ResetContextSettings();
  ReadGeneral(read);
  ReadColours(read);
  ReadBattle(read);
  ReadValueWeights(read);
  ReadDamage(read, GetContextList("damage_consti"));
}
