// The help text of a skill as a unit sees it: header lines for item and
// leader skills, the block of the skill itself and of every skill that
// follows it, and the marks after each block.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/Random.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/rules/RuleLinks.h"
#include "world/rules/SkillOrder.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kItemCategories = 7;

// Indexed by the damage kind, so the order of the labels must follow its numbers.
const char* const kDamageLabels[] = {"無効×",          "Attack×",       "Magic×", "(Attack+Magic)×",
                                     "(Attack+Dext)×", "(Magic+Dext)×", "固定×"};

// By heal-table row: the heal label, and for the eleven stats the raise label.
const std::array<const char*, 19> kHealLabels = {
    "HP",       "MP",       "攻撃力",   "防御力",   "魔力",      "魔法抵抗力", "素早さ",
    "技術",     "移動力",   "HP回復力", "MP回復力", "毒治療",    "麻痺治療",   "沈黙治療",
    "混乱治療", "幻覚治療", "石化治療", "恐慌治療", "全異常治療"};
const std::array<const char*, 11> kRaiseLabels = {
    "HPアップ", "MPアップ", "攻撃力UP", "防御力UP",   "魔力UP",    "魔法抵抗力UP",
    "素早さUP", "技術UP",   "移動力UP", "HP回復力UP", "MP回復力UP"};
// Rows below this have a raise label; the later heal rows are cures and must not index
// kRaiseLabels.
constexpr std::int32_t kStatRows = 11;

std::string Number(std::int64_t value) {
  return std::to_string(value);
}

// Names joined by ", ".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + ", ";
  // Cuts the last separator. The test matters for an empty list, where size() - 2 would wrap
  // around.
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

// Decides whether a skill reached through "next" gets its own block. A missile that neither does
// damage nor cancels an attribute is passed over; kinds other than None and Missile are shown
// regardless.
bool Shown(const SkillData& skill) {
  return (skill.func != SkillKind::None && skill.func != SkillKind::Missile) ||
         (skill.damage >= 0 && skill.damageKind != DamageKind::None) || !skill.offset.empty();
}

// Builds one help text by appending to the caller's string. It keeps references to the data, the
// skill and the string, so all three must outlive it.
class HelpWriter {
 public:
  HelpWriter(GameData& data, const SkillData& self, std::string& text)
      : data_(data), self_(self), text_(text) {
    // Read once, from the skill that was asked for; the settings of the skills that follow it are
    // not consulted.
    hide_ = Key(self, "hide_help").text == "on";
  }

  // The skill's own block comes first and the chain after it, unless the stop point was reached in
  // that block. Null for the unit leaves out the lines on how the unit holds the skill.
  void Write(const UnitData* unit) {
    Header(unit);
    const std::string setName = data_.GetSkillsetProperty(self_.name, "name");
    if (!setName.empty()) text_ += setName + "\n";
    if (self_.special == 1) text_ += Sjis("必殺技：");
    // A special value of 3 puts the count 3 in brackets, while 1 gets the plain label above.
    if (self_.special > 1) text_ += Sjis("必殺技（") + Number(self_.special) + Sjis("回）：");
    Block(self_, self_.func, true);
    if (!stopped_) Chain();
    const std::string& arrow = Sjis("↓\n");
    // Cuts an arrow with nothing after it. The size test comes first because the subtraction would
    // wrap around on a shorter text.
    if (text_.size() >= arrow.size() &&
        text_.compare(text_.size() - arrow.size(), arrow.size(), arrow) == 0) {
      text_.resize(text_.size() - arrow.size());
    }
  }

 private:
  ScriptData Key(const SkillData& skill, const char* key) const {
    return data_.GetProperty(skill.name, key, "skill");
  }

  // The stop point: true when the text ends here.
  bool Stop() {
    // Blocks call this once name and help are written. With "hide_help" on it returns true, the
    // figures and marks are left out, and stopped_ keeps Write from following the chain.
    if (hide_) stopped_ = true;
    return stopped_;
  }

  // Says how the unit comes by the skill. A leader relation sets skipType and so replaces the line
  // on the status skill's type; the item line does not, and can stand together with either.
  void Header(const UnitData* unit) {
    bool skipType = false;
    if (unit) {
      const auto holds = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
      };
      if (data_.HasItemWindow() && holds(unit->itemSkills, self_.name)) {
        text_ += ItemCategory(Key(self_, "item_type").number) +
                 Sjis("系アイテム（右ダブルクリックで外せます）\n");
      }
      const std::map<std::string, std::int32_t>& leaderSkills = unit->GetLeaderSkills();
      if (auto it = leaderSkills.find(self_.name); it != leaderSkills.end()) {
        // The level is shown without its sign, so -10 reads as 10. Widening before abs keeps the
        // lowest 32-bit value from overflowing.
        text_ += Sjis("リーダースキル（レベル") +
                 Number(std::abs(static_cast<std::int64_t>(it->second))) +
                 Sjis("以上のメンバーに付加）\n");
        skipType = true;
      } else if (!holds(unit->skills, self_.name)) {
        // Reached when the skill is neither among the unit's leader skills nor in its own list.
        text_ += Sjis("リーダーから付加されたスキル\n");
        skipType = true;
      }
    }
    // The type line is for status skills only, shown without a unit or when the skill is in the
    // unit's own list alone.
    if (skipType || self_.func != SkillKind::Status) return;
    switch (Key(self_, "type").number) {
      case 0:
        text_ += Sjis("リーダースキル（全メンバーに付加）\n");
        break;
      case 1:
        text_ += Sjis("個人スキル（自分に付加）\n");
        break;
      case 2:
        text_ += Sjis("部隊スキル（自分と全メンバーに付加）\n");
        break;
      case 3:
        text_ += Sjis("副官スキル（リーダーに付加）\n");
        break;
      default:
        break;
    }
  }

  // The shop's category name; a number outside the seven categories has
  // none (it is never used as an index).
  std::string ItemCategory(std::int32_t category) const {
    RuleLinks* links = GetRuleLinks();
    if (!links || category < 0 || category >= kItemCategories) return std::string();
    return links->ItemCategoryName(category);
  }

  std::string Power(const SkillData& s) const {
    // Clamped to the seven labels: -1 takes the first and 9 the last.
    const std::size_t kind = static_cast<std::size_t>(std::clamp(s.damageKind, 0, 6));
    return Sjis(kDamageLabels[kind]);
  }
  std::string Percent(double ratio) const {
    // Rounds to whole percent by adding a half before cutting: 0.125 becomes 12.5, then 13. This
    // suits ratios from zero up; HealBlock prints negative ones with its own formula.
    return Number(static_cast<std::int64_t>(std::trunc(ratio * 100 + 0.5)));
  }
  // The line break is added even to an empty help text, which then leaves a blank line.
  std::string Help(const SkillData& s) const { return Key(s, "help").text + "\n"; }
  // Callers print the cost whenever it is not 0, so a negative cost appears as 0.
  std::string Mp(const SkillData& s) const { return Number(std::max(s.mp, 0)); }
  std::string Attribute(const std::string& key) const { return data_.GetAttributeName(key); }

  void AttributeLine(const SkillData& s) {
    if (!s.attr.empty()) text_ += Sjis("属性：") + Attribute(s.attr) + "\n";
  }

  void AddedEffectLine(const SkillData& s) {
    // A single added attribute wins over the list. The list is labelled random unless addAll
    // applies all its entries.
    if (!s.add.empty()) {
      text_ += Sjis("付加：") + Attribute(s.add) + "\n";
    } else if (!s.add2.empty()) {
      std::vector<std::string> names;
      for (const std::string& key : s.add2) names.push_back(Attribute(key));
      text_ += (s.addAll ? Sjis("付加：") : Sjis("ﾗﾝﾀﾞﾑ付加：")) + Joined(names) + "\n";
    }
  }

  // The entries of add2, else the single attribute (else the added one).
  std::vector<std::string> Entries(const SkillData& s, bool orAdd) const {
    if (!s.add2.empty()) return s.add2;
    if (!s.attr.empty()) return {s.attr};
    // Heal skills may fall back on "add". Status skills may not, because StatusLines reads "add"
    // as the name of a move type.
    if (orAdd && !s.add.empty()) return {s.add};
    return {};
  }

  // Writes one skill. The kind comes separately from s.func because Chain has a skill of kind None
  // drawn as a missile. With isSelf false the block is a follow-up and some kinds leave out
  // details. A return at a stop point also skips the marks.
  void Block(const SkillData& s, std::int32_t kind, bool isSelf) {
    const std::string name = s.GetName();
    switch (kind) {
      case SkillKind::Sword:
        text_ += name + Sjis("（接近攻撃）\n") + Help(s);
        if (Stop()) return;
        text_ += Sjis("攻撃力：") + Power(s) + Percent(s.damageRatio) + "%\n";
        AttributeLine(s);
        AddedEffectLine(s);
        if (self_.mp != 0) text_ += Sjis("消費MP") + Mp(s) + "\n";
        break;
      case SkillKind::Missile:
        // A follow-up missile has no name or help here, only its figures, so that a chain of shots
        // reads as one skill.
        if (isSelf) {
          text_ +=
              name +
              (s.mp != 0 ? Sjis("（攻撃魔法）消費MP") + Mp(s) + "\n" : Sjis("（遠距離攻撃）\n")) +
              Help(s);
        }
        if (Stop()) return;
        text_ += Sjis("攻撃力：") + Power(s) + Percent(s.damageRatio) + "%   ";
        // A follow-up shows its range. The skill itself shows the distance at which it is used,
        // with a lower limit when rangeMin is not 0.
        if (!isSelf) {
          text_ += Sjis("射程：") + Number(s.range) + "\n";
        } else if (s.rangeMin != 0) {
          text_ += Sjis("発動距離：") + Number(s.rangeMin) + Sjis("～") + Number(s.check) +
                   Sjis("（近接不可）\n");
        } else {
          text_ += Sjis("発動距離：") + Number(s.check) + "\n";
        }
        AttributeLine(s);
        if (!s.offset.empty()) {
          std::vector<std::string> names;
          for (const std::string& key : s.offset) names.push_back(Attribute(key));
          text_ += Sjis("相殺属性： ") + Joined(names) + "\n";
        }
        AddedEffectLine(s);
        break;
      case SkillKind::Heal:
        HealBlock(s, name, isSelf);
        // HealBlock meets the stop point inside its own call, so the flag has to be tested here or
        // the marks would still be added.
        if (stopped_) return;
        break;
      case SkillKind::Summon:
        text_ +=
            name + (s.mp != 0 ? Sjis("（召喚魔法）消費MP") + Mp(s) + "\n" : Sjis("（召集技）\n"));
        if (isSelf) text_ += Help(s);
        if (Stop()) return;
        SummonLines(s);
        break;
      case SkillKind::Charge:
        text_ += name + Sjis("（突撃攻撃）\n") + Help(s);
        if (Stop()) return;
        text_ += Sjis("攻撃力：") + Power(s) + Percent(s.damageRatio) + "%  ";
        // One step of height is 32 dots: a height of 3 prints 96. The product is taken in 64 bits,
        // so a large height cannot overflow.
        text_ +=
            Sjis("必要助走：") + Number(static_cast<std::int64_t>(s.height) * 32) + Sjis("ﾄﾞｯﾄ\n");
        AttributeLine(s);
        AddedEffectLine(s);
        break;
      case SkillKind::Status:
        text_ += name + "\n" + Help(s);
        if (Stop()) return;
        StatusLines(s);
        break;
      default:
        text_ += name + Sjis("（無効スキル）\n");
        break;
    }
    Marks(s, kind, isSelf);
  }

  void HealBlock(const SkillData& s, const std::string& name, bool isSelf) {
    // The sign of the ratio picks the wording: zero and above heals or raises, below zero lowers.
    const bool raises = s.damageRatio >= 0;
    text_ += name;
    if (s.mp != 0) {
      text_ += (raises ? Sjis("（治癒・強化魔法）消費MP") : Sjis("（能力低下魔法）消費MP")) +
               Mp(s) + "\n";
    } else {
      text_ += raises ? Sjis("（回復技）\n") : Sjis("（能力低下技）\n");
    }
    if (isSelf) text_ += Help(s);
    if (Stop()) return;
    if (raises) {
      text_ += Sjis("回復・上昇力：") + Power(s) + Percent(s.damageRatio) + "%   ";
    } else {
      // Shows the size of the drop without its sign and cuts the fraction instead of rounding:
      // -0.25 gives 25.
      text_ += Sjis("低下力：") + Power(s) +
               Number(static_cast<std::int64_t>(std::trunc(std::abs(s.damageRatio) * 100))) +
               "%   ";
    }
    // A chance of 100 is left unsaid.
    if (s.addPer != 100) text_ += Sjis("確率：") + Number(s.addPer) + Sjis("%　");
    if (s.randomSpaceMin != 0) {
      text_ += Sjis("射程：") + Number(s.randomSpaceMin) + Sjis("～") + Number(s.range) + "\n";
    } else {
      text_ += Sjis("射程：") + Number(s.range) + "\n";
    }
    text_ += !s.add2.empty() && !s.addAll ? Sjis("ﾗﾝﾀﾞﾑ属性：") : Sjis("属性：");
    std::vector<std::string> labels;
    for (const std::string& entry : Entries(s, true)) {
      // Entries that are not in the heal table give -1 and are left out. The row also indexes
      // kHealLabels, so both tables must keep the same order.
      const std::int32_t row = HealRow(entry);
      if (row >= 0) labels.push_back(Sjis(kHealLabels[static_cast<std::size_t>(row)]));
    }
    text_ += Joined(labels) + "\n";
  }

  void SummonLines(const SkillData& s) {
    if (self_.check != 0) text_ += Sjis("発動射程：") + Number(s.check) + "\n";
    if (s.summonLevel != 0) text_ += Sjis("術者レベルの") + Number(s.summonLevel) + Sjis("％\n");
    auto className = [this](const std::string& definition) {
      // The entry names a unit definition, not a class. A temporary unit is built from it just to
      // learn the class, whose name is then looked up.
      UnitData temp;
      data_.CreateTempUnit(definition, nullptr, temp);
      return data_.GetProperty(temp.unitClass, "name", "class").text;
    };
    if (!s.add.empty()) {
      text_ += Sjis("召喚：") + className(s.add) + "\n";
    } else if (!s.add2.empty()) {
      std::vector<std::string> names;
      for (const std::string& entry : s.add2) names.push_back(className(entry));
      text_ += Sjis("ﾗﾝﾀﾞﾑ召喚：") + Joined(names) + "\n";
    }
  }

  // Writes a line for each entry, choosing the wording by what the entry names: a stat row, one of
  // three special words, or an attribute.
  void StatusLines(const SkillData& s) {
    for (const std::string& entry : Entries(s, false)) {
      auto amount = s.yorozu.find(entry);
      // An entry with its own amount in yorozu uses that; the others share s.time.
      const std::string d = Number(amount != s.yorozu.end() ? amount->second : s.time);
      const std::int32_t row = HealRow(entry);
      // Only the eleven stat rows belong here. A cure row such as "poi" falls through to the last
      // branch and is shown as a resistance.
      if (row >= 0 && row < kStatRows) {
        // The same amount of 20 reads as a flat 20 when direct is set and as 20% otherwise.
        text_ += Sjis("属性：") + Sjis(kRaiseLabels[static_cast<std::size_t>(row)]) + "  " +
                 (s.direct ? Sjis("上昇値：") + d + "\n" : Sjis("上昇率：") + d + "%\n");
      } else if (entry == "summon_max") {
        text_ += Sjis("属性：召喚可能数  上昇値：") + d + "\n";
      } else if (entry == "training") {
        text_ += Sjis("属性：訓練効果ＵＰ  上昇値：") + d + "\n";
      } else if (entry == "movetype") {
        text_ += Sjis("属性：移動タイプを") + data_.GetProperty(s.add, "name", "movetype").text +
                 Sjis("に変更");
      } else {
        text_ += Sjis("属性：") + Attribute(entry) + Sjis("耐性  ") +
                 (s.direct ? Sjis("修正値：") : Sjis("上昇値：")) + d + "\n";
      }
    }
  }

  // Marks follow the block without a closing line break; Arrow adds one if another block comes.
  void Marks(const SkillData& s, std::int32_t kind, bool isSelf) {
    if (s.allfunc) text_ += Sjis("「全体型」");
    if (s.rush >= 1) text_ += Sjis("「") + Number(s.rush) + Sjis("連射」");
    if (s.knock > 0) text_ += Sjis("「弾く」");
    if (s.knock < 0) text_ += Sjis("「引寄」");
    if (kind == SkillKind::Missile) {
      if (isSelf && !s.forceFire) text_ += Sjis("「味方遮蔽」");
      if (s.bom) text_ += Sjis("「範囲」");
      if (s.homing != 0) text_ += Sjis("「誘導」");
      if (s.hard != 0) text_ += Sjis("「貫通」");
      if (s.hard2 != 0) text_ += Sjis("「相殺ﾚﾍﾞﾙ ") + Number(s.hard2) + Sjis("」");
    }
    // Timing and movement marks describe the use of the skill, so follow-ups do not get them.
    if (isSelf) {
      if (s.slowTime >= 1) {
        // Shown as the distance from normal speed: 0.75 is slowed by 25%, 1.5 is sped up by 50%,
        // and exactly 1.0 gets no mark. A negative value means a stop.
        const auto percent = static_cast<std::int64_t>(std::trunc(s.slowPer * 100));
        if (s.slowPer < 0) {
          text_ += Sjis("「停止」");
        } else if (s.slowPer < 1.0) {
          text_ += Sjis("「減速") + Number(100 - percent) + Sjis("%」");
        } else if (s.slowPer > 1.0) {
          text_ += Sjis("「加速") + Number(percent - 100) + Sjis("%」");
        }
      }
      if (s.delay >= 1) text_ += Sjis("「ﾁｬｰｼﾞﾀｲﾑ") + Number(s.delay) + Sjis("」");
      if (s.gunDelay >= 1) text_ += Sjis("「ｸｰﾙﾀｲﾑ") + Number(s.gunDelay) + Sjis("」");
      if (s.forward) text_ += Sjis("「前進型」");
    }
    const bool strikes =
        kind == SkillKind::Sword || kind == SkillKind::Missile || kind == SkillKind::Charge;
    // The chance is marked on striking kinds only; HealBlock prints its own.
    if (strikes && (!s.add.empty() || !s.add2.empty())) {
      text_ += Sjis("「付加") + Number(s.addPer) + Sjis("%」");
    }
  }

  // The skill itself and every skill reached from it through "next" alone
  // that is worth showing.
  std::set<const SkillData*> ShownSet() {
    std::set<const SkillData*> shown{&self_};
    std::set<const SkillData*> passed{&self_};
    for (const SkillData* s = &self_; !s->next.empty();) {
      s = data_.GetSkill(s->next);
      // A skill met before ends the walk. With A leading to B and B back to A, the second A is
      // refused, so the loop cannot run forever.
      if (!passed.insert(s).second) break;
      if (Shown(*s)) shown.insert(s);
    }
    return shown;
  }

  void Arrow(const std::string& arrow) {
    // The arrow needs a line of its own, but the text before it may end in marks without a line
    // break.
    if (text_.empty() || text_.back() == '\n') {
      text_ += arrow;
    } else {
      text_ += "\n" + arrow;
    }
  }

  // Walks from skill to skill, trying "next" first, then next2, then next3, and appends a block
  // for each one to be shown. It ends when a skill names no successor, when one comes up a second
  // time, or at the stop point.
  void Chain() {
    const std::set<const SkillData*> shown = ShownSet();
    std::set<const SkillData*> passed{&self_};
    bool everything = false;
    const SkillData* s = &self_;
    for (;;) {
      std::string arrow;
      std::string nextName;
      if (!s->next.empty()) {
        nextName = s->next;
        arrow = Sjis("↓\n");
      } else if (!s->next2.empty()) {
        std::size_t index = 0;
        if (s->nextOrder) {
          arrow = Sjis("↓↓先頭\n");
        } else {
          // Draws one entry of the list, so the text of the same skill can differ from call to
          // call.
          index = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(s->next2.size())));
          arrow = Sjis("↓↓ランダム\n");
        }
        nextName = s->next2[std::min(index, s->next2.size() - 1)];
        // ShownSet follows "next" alone and knows nothing beyond a list. From here on, each
        // further skill is shown without asking it.
        everything = true;
      } else if (!s->next3.empty()) {
        nextName = s->next3.front();
        arrow = Sjis("↓↓先頭\n");
        everything = true;
      } else {
        return;
      }
      const SkillData* following = data_.GetSkill(nextName);
      if (!passed.insert(following).second) return;
      // Must move on before the test below. A skill that is passed over then still leads to its
      // successor: with B hidden in A, B, C the text shows A, one arrow and C.
      s = following;
      if (!everything && !shown.count(following)) continue;
      Arrow(arrow);
      // A skill of kind None has no block of its own, so here its figures are printed as those of
      // a missile.
      Block(*following, following->func == SkillKind::None ? SkillKind::Missile : following->func,
            false);
      if (stopped_) return;
    }
  }

  GameData& data_;
  // The skill asked for; it stays the same while Block works on the skills that follow.
  const SkillData& self_;
  std::string& text_;
  bool hide_ = false;
  bool stopped_ = false;
};

}  // namespace

const std::string& SkillData::GetHelpText(const UnitData* unit) const {
  // One buffer serves all skills. The next call, for whichever skill, overwrites the text, so a
  // caller who needs it longer must copy it. Without game data the result is empty.
  static std::string text;
  text.clear();
  if (!gameData) return text;
  HelpWriter(*gameData, *this, text).Write(unit);
  return text;
}
