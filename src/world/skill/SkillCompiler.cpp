// Compiling a skill definition into its record: every key the battle code
// reads, read once in a fixed order and converted to the form it is used in.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/image/ImageAtlas.h"
#include "script/GameData.h"
#include "world/DefinitionBounds.h"
#include "world/skill/SkillData.h"

namespace {

using defbounds::kPictureSide;
using defbounds::Within;

// An alpha, or a step of it, at most.
constexpr std::int32_t kMostAlpha = 255;

// The corner orders of per-direction frames, for a normal image and for the
// "@@" image; directions counter-clockwise from up.
constexpr std::array<const char*, 8> kDirectionSuffix = {"N", "NW", "N", "NW",
                                                         "N", "NW", "N", "NW"};
constexpr std::array<std::int32_t, 8> kCornerOrderNormal = {0,      0,      0x1302, 0x1302,
                                                            0x3210, 0x3210, 0x2031, 0x2031};
constexpr std::array<std::int32_t, 8> kCornerOrderAtAt = {0,      0,      0,      0,
                                                          0x1032, 0x1032, 0x1032, 0x1032};

// The keys of one skill definition.
class SkillKeys {
 public:
  SkillKeys(GameData& data, const std::string& name) : data_(data), name_(name) {}

  // The key's first value: the value itself, or the first item of a list.
  ScriptData Value(std::string_view key) const {
    // A plain 0 looks the same here as a missing key, and both fall through to the list. Readers
    // for which a written 0 must differ from no key at all ask Has first, as "check" and
    // "str_ratio" do.
    ScriptData value = data_.GetProperty(name_, key, "skill");
    if (value.text.empty() && value.number == 0) {
      ScriptBlock list = List(key);
      if (!list.items.empty()) return ListItem(list, 0);
    }
    return value;
  }
  std::int32_t Number(std::string_view key) const { return Value(key).number; }
  std::string Text(std::string_view key) const { return Value(key).text; }
  bool On(std::string_view key) const { return Text(key) == "on"; }
  bool Has(std::string_view key) const { return data_.HasProperty("skill", key, name_); }
  // The number in hundredths.
  double Hundredths(std::string_view key) const { return Number(key) * 0.01; }
  // Sizes, distances and speeds held to what the field and the screen hold
  // (world/DefinitionBounds.h): a picture's side, a distance in pixels, a
  // speed in pixels a frame written in hundredths.
  std::int32_t Picture(std::string_view key) const { return Within(Number(key), kPictureSide); }
  std::int32_t Reach(std::string_view key) const {
    return Within(Number(key), defbounds::kFieldReach);
  }
  double Speed(std::string_view key) const {
    // The limit is applied after the division, so it is in pixels a frame: a written 250 is tested
    // as 2.5.
    return Within(Hundredths(key), double{defbounds::kFieldSpeed});
  }
  // A count of frames (a delay, a wait, an interval).
  std::int32_t Frames(std::string_view key) const {
    return Within(Number(key), defbounds::kMostFrames);
  }
  double Radians(std::string_view key) const { return Number(key) * kDegreesToRadians; }
  // 'on' gives the word's number, else the key's own number.
  std::int32_t OnOrNumber(std::string_view key, std::int32_t onValue) const {
    ScriptData value = Value(key);
    return value.text == "on" ? onValue : value.number;
  }
  // A text holding "." is read as a decimal number, anything else gives its
  // number.
  double Decimal(std::string_view key) const {
    ScriptData value = Value(key);
    if (value.text.find('.') != std::string::npos) return std::strtod(value.text.c_str(), nullptr);
    return value.number;
  }
  ScriptBlock List(std::string_view key) const {
    return data_.GetPropertyList(key, "skill", name_, ListMode::FirstHolder);
  }
  std::vector<std::string> Texts(std::string_view key) const { return ListTexts(List(key)); }
  std::set<std::string> Set(std::string_view key) const {
    return data_.GetPropertySet(name_, key, "skill").names;
  }

 private:
  GameData& data_;
  // Held by reference, so the string passed in must outlive this object. Build keeps to this, as
  // its keys live only for the length of the call.
  const std::string& name_;
};

// The list's numbers packed into bytes, the first item highest: count items.
std::int32_t PackBytes(const ScriptBlock& list, int count) {
  // Packed in unsigned arithmetic so that a first byte of 128 or more shifts cleanly into the top
  // bits. The items 255, 128, 0 give 0xFF8000. Nothing is masked, so each number has to lie
  // between 0 and 255 or it would change the bytes above its own.
  std::uint32_t packed = 0;
  for (int i = 0; i < count; ++i) {
    packed = (packed << 8) | static_cast<std::uint32_t>(ListItem(list, i).number);
  }
  return static_cast<std::int32_t>(packed);
}

void ReadLooks(const SkillKeys& keys, SkillData& s) {
  s.w = keys.Picture("w");
  s.h = keys.Picture("h");
  s.a = keys.Number("a");
  // A missing, zero or out-of-range alpha means fully opaque, so a skill cannot be given an alpha
  // of 0 through this key.
  if (s.a <= 0 || s.a > 255) s.a = 255;
  s.layer = keys.Has("ground") ? keys.Number("ground") : 1;
  // "bright" wins over a layer given by "ground". ReadFrames may still replace both for the "@@"
  // image.
  if (keys.On("bright")) s.layer = 2;

  s.sound = keys.Texts("sound");
  if (s.sound.size() == 1 && s.sound[0] == "attack") s.sound = {"attack0", "attack1", "attack2"};

  ScriptBlock colour = keys.List("color");
  s.color = colour.items.empty() ? 0xFFFFFF : PackBytes(colour, 3);
}

void ReadNamesAndEffects(const SkillKeys& keys, SkillData& s) {
  s.special = keys.OnOrNumber("special", 1);
  s.talent = keys.Text("talent");
  s.attackUs = keys.Number("attack_us");
  s.sortkey = keys.Number("sortkey");
  s.attr = keys.Text("attr");
  s.next = keys.Text("next");
  s.next4 = keys.Text("next4");
  s.add = keys.Text("add");
  s.pairNext = keys.Text("pair_next");
  s.collision = keys.Text("collision");
  // The word and the number are both kept, since one key can carry either or both.
  ScriptData afterdeath = keys.Value("afterdeath");
  s.afterdeath = afterdeath.text;
  s.afterdeathNumber = afterdeath.number;
  s.afterhit = keys.Text("afterhit");

  s.mp = keys.Number("mp");
  s.damage = keys.Number("damage");
  s.damageRangeAdjust = keys.Reach("damage_range_adjust");
  s.slide = keys.Reach("slide");
  s.slideSpeed = keys.Speed("slide_speed");
  s.slideDelay = keys.Frames("slide_delay");
  s.slideStamp = keys.OnOrNumber("slide_stamp", 1);
  s.shake = keys.OnOrNumber("shake", 30);

  s.hasCutin = !keys.List("cutin").items.empty();
  // ReadPath later tests this speed for 0 to choose the force-fire default, so it has to be read
  // before that step.
  s.speed = keys.Speed("speed");
  s.origin = keys.On("origin");
  std::string center = keys.Text("center");
  // "end" sets both flags, so center alone does not tell the two words apart; centerAtEnd does.
  s.center = center == "on" || center == "end";
  s.centerAtEnd = center == "end";

  s.startDegree = keys.Radians("start_degree");
  s.startDegreeType = keys.Number("start_degree_type");
  s.startDegreeFix = keys.Number("start_degree_fix");
  s.startRandomDegree = keys.Radians("start_random_degree");
}

// A decimal text is tried first, so "22.5" keeps its fraction, then the words, then the plain
// number. The words stand for fixed degrees that ReadHits turns into radians with the rest: "on"
// gives 180, stored as pi.
double HomingDegrees(const SkillKeys& keys) {
  ScriptData homing = keys.Value("homing");
  if (homing.text.find('.') != std::string::npos) return std::strtod(homing.text.c_str(), nullptr);
  if (homing.text == "on") return 180;
  if (homing.text == "fix") return 1810;
  if (homing.text == "hold") return 3610;
  if (homing.text == "origin") return -180;
  return homing.number;
}

void ReadHits(const SkillKeys& keys, SkillData& s) {
  s.homing = HomingDegrees(keys) * kDegreesToRadians;
  s.homing2 = keys.Radians("homing2");
  s.bom = keys.On("bom");
  s.hard = keys.OnOrNumber("hard", 4);
  s.hard2 = keys.OnOrNumber("hard2", 1);
  s.knock = keys.Reach("knock");
  s.knockSpeed = keys.Speed("knock_speed");
  s.knockPower = keys.Number("knock_power");
  s.onehit = keys.On("onehit");
  s.sendTarget = keys.On("send_target");
  s.sendImageDegree = keys.On("send_image_degree");
  s.follow = keys.OnOrNumber("follow", 1);
  s.flash = keys.Number("flash");
  s.forward = keys.On("forward");
  s.offsetOn = keys.On("offset_on");
  s.addAll = keys.On("add_all");

  s.addPer = keys.Number("add_per");
  // 0 counts as not given, so a missing "add_per" and a written 0 both become 100.
  if (s.addPer == 0) s.addPer = 100;
  s.summonLevel = keys.Number("summon_level");
  s.waitTime = keys.Frames("wait_time");
  s.waitTime2 = keys.Frames("wait_time2");

  ScriptData exp = keys.Value("exp_per");
  // The words give fixed factors and a number is read in hundredths: 50 gives 0.5. A missing key
  // gives 0.0, which differs from both words.
  s.expPer = exp.text == "off" ? -123456.0 : exp.text == "on" ? 1.0 : exp.number * 0.01;
}

// The speed factor's first pass; returns whether the key's number was 0.
bool ReadSlowPer(GameData& data, const SkillKeys& keys, SkillData& s) {
  ScriptData slow = keys.Value("slow_per");
  double factor = slow.number;
  if (factor == 0) {
    // Without a number of its own the skill takes the context's "btl_slowper" when that is
    // defined, else "unit_slow_per". The fallback of 75 becomes a factor of 0.75, which the words
    // "off" and "on" below then override.
    factor = data.HasProperty("context", std::string_view("btl_slowper"), "context")
                 ? data.GetContextInt("btl_slowper", 75)
                 : data.GetContextInt("unit_slow_per", 75);
  }
  s.slowPer = factor * 0.01;
  if (slow.text == "off") s.slowPer = 1.0;
  if (slow.text == "on") s.slowPer = -1.0;
  return slow.number == 0;
}

void ReadTiming(const SkillKeys& keys, SkillData& s) {
  ScriptData slowTime = keys.Value("slow_time");
  // 0 means not given and becomes 1, so the only way to get -1 from a word is "off", which is
  // tested afterwards and wins over any number.
  s.slowTime = slowTime.number == 0 ? 1 : slowTime.number;
  if (slowTime.text == "off") s.slowTime = -1;
  s.delay = keys.Frames("delay");
  ScriptData gunDelay = keys.Value("gun_delay");
  s.gunDelay = Within(gunDelay.number, defbounds::kMostFrames);
  s.gunDelayText = gunDelay.text;
  s.nextLast = keys.On("next_last");
  s.nextFirst = keys.On("next_first");
  s.nextOrder = keys.On("next_order");
  s.nextInterval = keys.Number("next_interval");
}

// forceFire is settled in layers, each later one winning: the context setting, @mode_force_fire,
// @mode_cover_fire, the movetype, and last the skill's own "force_fire". With both mode variables
// at 1, cover fire wins unless the movetype or the skill says otherwise.
void ReadPath(GameData& data, const SkillKeys& keys, SkillData& s) {
  s.forceFire = data.GetContextString("force_fire", "on") != "off";
  if (data.GetVar("@mode_force_fire").number == 1) s.forceFire = true;
  if (data.GetVar("@mode_cover_fire").number == 1) s.forceFire = false;

  std::string movetype = keys.Text("movetype");
  if (movetype == "arc") {
    s.arc = true;
  } else if (movetype == "throw") {
    // A throw is also an arc, as a swing below is also a circle. Code that must treat them apart
    // has to test the narrower flag first.
    s.arc = s.throwPath = true;
  } else if (movetype == "drop") {
    s.drop = true;
  } else if (movetype == "circle") {
    s.circle = true;
  } else if (movetype == "swing") {
    s.circle = s.swing = true;
  } else if (s.speed == 0) {
    s.forceFire = true;
  }
  if (movetype == "arc" || movetype == "throw" || movetype == "drop" || movetype == "swing") {
    s.forceFire = true;
  }
  std::string force = keys.Text("force_fire");
  if (force == "on") s.forceFire = true;
  if (force == "off") s.forceFire = false;

  s.rush = keys.Number("rush");
  s.rushDegree = keys.Number("rush_degree");
  s.rushRandomDegree = keys.Number("rush_random_degree");
  ScriptData interval = keys.Value("rush_interval");
  // 0 stands for not given and becomes 5, so a real interval of 0 has to be written as -1 or
  // "off".
  s.rushInterval = interval.number == 0 ? 5 : interval.number == -1 ? 0 : interval.number;
  if (interval.text == "off") s.rushInterval = 0;
  s.randomSpace = keys.Reach("random_space");
  s.randomSpaceMin = keys.Reach("random_space_min");

  s.offset = keys.Set("offset");
  // Any "offset" entry switches offsetOn on, even if ReadHits found "offset_on" unset. A set
  // holding just "on" is then emptied, leaving the switch on with no names to limit it.
  if (!s.offset.empty()) s.offsetOn = true;
  if (s.offset == std::set<std::string>{"on"}) s.offset.clear();
}

std::int32_t KindOf(const std::string& word) {
  static const std::map<std::string, std::int32_t, std::less<>> kinds = {
      {"sword", SkillKind::Sword},   {"missile", SkillKind::Missile},
      {"heal", SkillKind::Heal},     {"summon", SkillKind::Summon},
      {"charge", SkillKind::Charge}, {"status", SkillKind::Status}};
  auto it = kinds.find(word);
  return it == kinds.end() ? SkillKind::None : it->second;
}

std::int32_t DamageKindOf(const std::string& word) {
  static const std::map<std::string, std::int32_t, std::less<>> kinds = {
      {"attack", DamageKind::Attack},
      {"magic", DamageKind::Magic},
      {"attack_magic", DamageKind::AttackMagic},
      {"attack_dext", DamageKind::AttackDext},
      {"magic_dext", DamageKind::MagicDext},
      {"fix", DamageKind::Fixed}};
  auto it = kinds.find(word);
  return it == kinds.end() ? DamageKind::None : it->second;
}

// Settles the slow factor that ReadSlowPer left. Missile, heal and summon keep it, context default
// included; sword and charge keep it only if the key gave a number other than 0; the remaining
// kinds get 1.0 whatever the key says. It must therefore run after ReadSlowPer.
void ReadKindAndStrength(const SkillKeys& keys, bool slowWasZero, SkillData& s) {
  s.func = KindOf(keys.Text("func"));
  switch (s.func) {
    case SkillKind::Sword:
    case SkillKind::Charge:
      if (slowWasZero) s.slowPer = 1.0;
      break;
    case SkillKind::Missile:
    case SkillKind::Heal:
    case SkillKind::Summon:
      break;
    default:
      s.slowPer = 1.0;
  }
  s.allfunc = keys.On("allfunc");

  ScriptData str = keys.Value("str");
  s.damageKind = DamageKindOf(str.text);
  s.damageRatio = str.number * 0.01;
  s.strRatio = keys.Has("str_ratio") ? keys.Hundredths("str_ratio") : 1.0;

  s.range = keys.Reach("range");
  // Only a missing "check" falls back to the range; a written 0 stays 0. The range has to be read
  // first.
  s.check = keys.Has("check") ? keys.Reach("check") : s.range;
  // A drop's or an arc's height in pixels (a charge's run-up counts steps).
  s.height = keys.Reach("height");
  s.time = keys.Number("time");
  s.rangeMin = keys.Reach("range_min");
  if (s.rangeMin == 0 && keys.On("far")) s.rangeMin = 1;
}

void ReadWave(const SkillKeys& keys, SkillData& s) {
  s.dropDegree = keys.Radians("drop_degree");
  s.dropDegree2 = keys.Radians("drop_degree2");
  s.waveRotate = keys.On("wave_rotate");
  s.waveMode = 0;
  // Angles are written in hundredths of a degree: 4500 is 45 degrees, about 0.785 radians.
  auto radians = [](std::int32_t hundredths) { return hundredths * 0.01 * kDegreesToRadians; };
  ScriptBlock wave = keys.List("wave");
  for (std::size_t i = 0; i < wave.items.size(); ++i) {
    ScriptData entry = ListItem(wave, i);
    const std::string& word = entry.text;
    if (word == "on" || word == "free") {
      s.waveAngle = radians(entry.number);
      // Entries are applied in list order, so an "oneside" after "on" replaces this 100, while one
      // before it is overwritten. "free" leaves waveOneSide as it is.
      if (word == "on") s.waveOneSide = 100;
      s.waveMode = word == "on" ? 1 : 2;
    } else if (word == "hold") {
      s.waveHold = entry.number;
    } else if (word == "interval") {
      s.waveInterval = entry.number;
    } else if (word == "oneside") {
      s.waveOneSide = entry.number;
    } else if (word == "fix") {
      s.waveFix = entry.number;
    } else if (word == "min") {
      s.waveMin = radians(entry.number);
    } else if (word == "max") {
      s.waveMax = radians(entry.number);
    } else if (word == "rotate") {
      s.waveRotate = true;
    } else {
      // An entry that is no known word is itself read as the angle, and its number is not used:
      // "3000" gives 30 degrees. atoi returns 0 for a text that does not start with a number.
      s.waveAngle = radians(std::atoi(word.c_str()));
      s.waveMode = 1;
    }
  }

  std::string direct = keys.Text("direct");
  s.direct = direct == "on";
  s.d360 = keys.On("d360") || direct == "roll";
  // A full-circle skill drops the direct flag, so ReadFrames loads a single image for it instead
  // of eight by direction. This step must come before ReadFrames.
  if (s.d360) s.direct = false;
  s.rotate = keys.Radians("rotate");
  s.d360Adj = keys.Radians("d360_adj");
}

// The first of the key and its alternative that is not 0.
std::int32_t EitherNumber(const SkillKeys& keys, std::string_view key, std::string_view other) {
  std::int32_t value = keys.Number(key);
  return value != 0 ? value : keys.Number(other);
}

void ReadResize(const SkillKeys& keys, SkillData& s) {
  ScriptData resize = keys.Value("resize");
  bool on = resize.text == "on";
  s.resizeInterval = on ? 1 : 0;
  std::int32_t interval = keys.Number("resize_interval");
  // A written interval wins over the 1 that "on" supplies; that 1 stays only when no interval is
  // given.
  if (!(on && interval == 0)) s.resizeInterval = interval;
  s.resizeReverse = keys.Number("resize_reverse");
  s.resizeX = keys.Decimal("resize_x");
  if (s.resizeX == 0) s.resizeX = keys.Decimal("resize_w");
  s.resizeY = keys.Decimal("resize_y");
  if (s.resizeY == 0) s.resizeY = keys.Decimal("resize_h");
  // A step of a picture's size, alpha or speed.
  s.resizeX = Within(s.resizeX, double{kPictureSide});
  s.resizeY = Within(s.resizeY, double{kPictureSide});
  s.resizeA = Within(keys.Number("resize_a"), kMostAlpha);
  s.resizeS = keys.Speed("resize_s");
  // A step of size, alpha or speed without an interval would never be applied at interval 0, so it
  // gets 1. "off" is tested after this and switches resizing off whatever steps are set.
  if (s.resizeInterval == 0 &&
      (s.resizeX != 0 || s.resizeY != 0 || s.resizeA != 0 || s.resizeS != 0)) {
    s.resizeInterval = 1;
  }
  if (resize.text == "off") s.resizeInterval = 0;

  std::int32_t common = keys.Number("resize_start");
  // The axis's own start wins, then its w or h spelling, then the common one. With "resize_start"
  // 10 and "resize_a_start" 5, alpha starts at 5 and the rest at 10. A written 0 cannot undo the
  // common start.
  auto orCommon = [common](std::int32_t value) { return value != 0 ? value : common; };
  s.resizeXStart = orCommon(EitherNumber(keys, "resize_x_start", "resize_w_start"));
  s.resizeYStart = orCommon(EitherNumber(keys, "resize_y_start", "resize_h_start"));
  s.resizeAStart = orCommon(keys.Number("resize_a_start"));
  s.resizeSStart = orCommon(keys.Number("resize_s_start"));

  // The limits of a picture's size, alpha and speed.
  s.resizeXMax = Within(EitherNumber(keys, "resize_x_max", "resize_w_max"), kPictureSide);
  // 0 counts as no limit given, here and for the other maxima, so each gets a wide default instead
  // of a limit that would hold the picture at nothing.
  if (s.resizeXMax == 0) s.resizeXMax = 1000;
  s.resizeYMax = Within(EitherNumber(keys, "resize_y_max", "resize_h_max"), kPictureSide);
  if (s.resizeYMax == 0) s.resizeYMax = 1000;
  s.resizeAMax = Within(keys.Number("resize_a_max"), kMostAlpha);
  if (s.resizeAMax == 0) s.resizeAMax = 255;
  const double sMax = keys.Speed("resize_s_max");
  s.resizeSMax = sMax == 0 ? 1000.0 : sMax;

  s.resizeXMin = Within(EitherNumber(keys, "resize_x_min", "resize_w_min"), kPictureSide);
  if (s.resizeXMin == 0) s.resizeXMin = 4;
  s.resizeYMin = Within(EitherNumber(keys, "resize_y_min", "resize_h_min"), kPictureSide);
  if (s.resizeYMin == 0) s.resizeYMin = 4;
  // Alpha needs no substitute for 0, since 0 is already its lowest value. The speed below defaults
  // to -1000 so that it may fall past zero.
  s.resizeAMin = Within(keys.Number("resize_a_min"), kMostAlpha);
  const double sMin = keys.Speed("resize_s_min");
  s.resizeSMin = sMin == 0 ? -1000.0 : sMin;
}

void ReadFrames(const SkillKeys& keys, SkillData& s) {
  s.add2 = keys.Texts("add2");
  s.next2 = keys.Texts("next2");
  s.next3 = keys.Texts("next3");
  s.justNext = keys.Texts("just_next");

  // The count is the bound of the loop that fills the frames, so it is capped before use. A
  // negative or zero count skips that loop and takes one of the other two branches.
  s.anime = std::min(keys.Number("anime"), kSkillFrameMax);
  s.animeInterval = keys.Frames("anime_interval");
  if (s.animeInterval == 0) s.animeInterval = 4;

  std::string image = keys.Text("image");
  if (s.anime > 0) {
    // Animated frames are numbered from 0: "fire" with a count of 3 loads fire0, fire1 and fire2.
    // A count above 0 also takes precedence over the images by direction.
    for (std::int32_t i = 0; i < s.anime; ++i) s.frames[i] = GetChipUV(image + std::to_string(i));
  } else if (!s.direct) {
    s.frames[0] = GetChipUV(image);
  } else {
    // Only two images are needed for the eight directions, suffixed N and NW; the corner order
    // stored beside each frame tells the directions that share an image apart.
    for (std::size_t d = 0; d < 8; ++d) {
      s.frames[d] = GetChipUV(image + kDirectionSuffix[d]);
      s.cornerOrders[d] = kCornerOrderNormal[d];
    }
  }
  // Replaces the corner orders set just above and the layer chosen in ReadLooks, so it must follow
  // both.
  if (image == "@@") {
    s.imageAtAt = true;
    s.cornerOrders = kCornerOrderAtAt;
    s.layer = 0;
  }

  std::int32_t flash = keys.Has("flash_anime") ? keys.Number("flash_anime") : s.anime;
  // The count indexes flashFrames below, so it is held on both sides. Doing so before the sign is
  // removed also keeps the negation from overflowing.
  flash = std::clamp(flash, -kSkillFrameMax, kSkillFrameMax);
  const std::int32_t count = flash < 0 ? -flash : flash;
  if (keys.Has("flash_image")) {
    std::string flashImage = keys.Text("flash_image");
    for (std::int32_t i = 0; i < count; ++i) {
      // The sign picks the naming: with "glow", 3 loads glow0 to glow2, while -3 puts the
      // unnumbered glow in all three frames. Only the positive count is stored.
      s.flashFrames[i] = GetChipUV(flash < 0 ? flashImage : flashImage + std::to_string(i));
    }
  } else if (flash >= 0) {
    s.flashFrames = s.frames;
  } else {
    for (std::int32_t i = 0; i < count; ++i) s.flashFrames[i] = s.frames[0];
  }
  s.flashAnime = count;
}

void ReadMaps(const SkillKeys& keys, SkillData& s) {
  ScriptBlock ray = keys.List("ray");
  s.ray = ray.items.empty() ? 0 : PackBytes(ray, 4);
  s.forceRay = keys.On("force_ray");

  for (const char* key : {"cutin", "yorozu"}) {
    auto& map = std::strcmp(key, "cutin") == 0 ? s.cutin : s.yorozu;
    ScriptBlock list = keys.List(key);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      ScriptData entry = ListItem(list, i);
      map.emplace(entry.text, entry.number);
    }
  }
  auto summon = s.yorozu.find("summon_level");
  // Overrides the "summon_level" key that ReadHits read, even when the entry's number is 0.
  if (summon != s.yorozu.end()) s.summonLevel = summon->second;

  // A joint skill forces nextLast and damage over what the keys gave, so this has to run after
  // they are read. The center is forced only if the key is missing, so a written "center" still
  // counts.
  if (keys.On("joint_skill")) {
    s.jointSkill = true;
    s.nextLast = true;
    s.damage = -3;
    if (!keys.Has("center")) s.center = true;
  }
}

}  // namespace

// The order of the steps matters, as later ones use or override fields set by earlier ones. Many
// flags, such as arc, drop and circle, are only ever set to true here and never cleared, so the
// record must come in with its default values.
void SkillData::Build(GameData& data, const std::string& name, SkillData& record) {
  record.gameData = &data;
  record.name = name;
  SkillKeys keys(data, name);
  ReadLooks(keys, record);
  ReadNamesAndEffects(keys, record);
  ReadHits(keys, record);
  // The answer is carried to ReadKindAndStrength because slowPer no longer shows whether its value
  // came from the key or from the context.
  bool slowWasZero = ReadSlowPer(data, keys, record);
  ReadTiming(keys, record);
  ReadPath(data, keys, record);
  ReadKindAndStrength(keys, slowWasZero, record);
  ReadWave(keys, record);
  ReadResize(keys, record);
  ReadFrames(keys, record);
  ReadMaps(keys, record);
  // Needs func, which ReadKindAndStrength sets, and runs last, when every key is in the record.
  if (record.func == SkillKind::Heal) record.SelectHealOrder();
}
