// What the detail window shows of a unit (its help line, or with its face),
// a power, a territory and a unit's class; each drawer sizes the window to
// the description first.

#include <algorithm>
#include <initializer_list>

#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/detail/DetailWnd.h"
#include "ui/font/UiFonts.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/DefinitionBounds.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Unit help.
constexpr IntRect kHelpText{8, 36, 420, 230};
// Name and help share this line, the name at the right end and the help to the left of it.
constexpr IntRect kHelpNameLine{0, 4, 410, 24};
// A unit with its face, and a power.
constexpr IntRect kWideText{10, 132, 584, 800};
constexpr IntRect kFaceHelp{10, 14, 480, 46};
constexpr IntRect kFaceName{10, 46, 480, 78};
constexpr IntRect kFlag{10, 10, 42, 42};
// Starts 8 pixels right of the flag and covers the same rows.
constexpr IntRect kPowerHelp{50, 10, 420, 42};
constexpr IntRect kHeading1{0, 24, 472, 44};
constexpr IntRect kHeading2{0, 44, 472, 64};
constexpr IntRect kMaster{0, 64, 472, 96};
// A territory and a unit's class.
constexpr IntRect kNarrowText{10, 70, 430, 800};
constexpr IntRect kNarrowName{10, 0, 450, 50};
// Images end at this x whatever their width, so a wider one reaches further left, towards the
// name.
constexpr std::int32_t kImageRight = 440;

// Accepts a null unit, as for a power without a master, and then draws the shared "Face" bitmap,
// just as for a unit that has no face.
void DrawFaceOrDefault(platform::DrawContext& dc, const UnitData* unit, const IntRect& r) {
  platform::BitmapPtr face = unit != nullptr ? unit->GetFace() : nullptr;
  if (face == nullptr) face = GetFaceBitmap("Face");
  DrawFace(face, dc, false, r.left, r.top, r.right, r.bottom);
}

std::shared_ptr<platform::Font> Ui(UiFont font) {
  return GetUiFont(font);
}

}  // namespace

// Key, name and help start out as the unit's own. With classFallback, a unit whose definition the
// data does not know as a "unit" takes all three from its class, so the description later looked
// up by key matches the name shown.
UnitDetailText UnitDetailTexts(const GameData& data, const UnitData& unit, bool classFallback) {
  UnitDetailText text{unit.GetName(), unit.GetUnitValue("help").text, unit.definition};
  if (classFallback && !data.HasProperty("unit", std::nullopt, unit.definition)) {
    text.key = unit.unitClass;
    text.name = data.GetUnitOrClassProperty(unit.unitClass, "name").text;
    text.help = data.GetUnitOrClassProperty(unit.unitClass, "help").text;
  }
  return text;
}

// The drawers call this after SizeFor, so that the clearing and the returned context belong to the
// window at its new size. The result can be null, and each caller then stops drawing.
platform::DrawContext* DetailWnd::BeginContent() {
  talk::ClearContent(*this);
  return ContentSurface().dc.get();
}

// Font, text rectangle and pitch must be the ones later given to DrawDescription, or the height
// will not fit the wrapped text. The top of the rectangle is added to keep room for the heading:
// text measured at 96 under a top of 70 gives 166, which is then held between minHeight and
// maxHeight.
void DetailWnd::SizeFor(const std::string& text, const std::shared_ptr<platform::Font>& font,
                        std::int32_t width, const IntRect& textRect, std::int32_t pitch,
                        std::int32_t minHeight, std::int32_t maxHeight) {
  // MeasureText takes no font, so the font has to be selected before measuring.
  if (ContentSurface().dc != nullptr) ContentSurface().dc->SelectFont(font);
  const IntRect measured = MeasureText(text, textRect.right - textRect.left, pitch);
  const std::int32_t height = std::clamp(measured.bottom + textRect.top, minHeight, maxHeight);
  Resize(width, width, height, height);
}

// Needs a content context, which callers make sure of by testing BeginContent's result. The text
// area ends at the window's actual content height; the bottom of textRect is not used.
void DetailWnd::DrawDescription(const std::string& text,
                                const std::shared_ptr<platform::Font>& font,
                                const IntRect& textRect, std::int32_t pitch) {
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(font);
  dc.SetTextColour(look.textColour);
  DrawWrappedText(text, {textRect.left, textRect.top, textRect.right, ContentHeight()}, pitch,
                  false, false);
}

void DetailWnd::DrawUnitHelp(UnitData& unit) {
  GameData* data = unit.gameData != nullptr ? unit.gameData : CurrentGameData();
  if (data == nullptr) return;
  const UnitDetailText text = UnitDetailTexts(*data, unit, true);
  const std::string description = DetailText(*data, text.key);
  SizeFor(description, Ui(UiFont::Normal14), 430, kHelpText, 28, 128, 480);
  platform::DrawContext* dc = BeginContent();
  if (dc == nullptr) return;
  // Both texts are measured together because they share one line; 378 is the line's right end,
  // 410, less the gap of 32 between them.
  PickFittingFont(*dc, text.name + text.help, 378,
                  {Ui(UiFont::Normal16), Ui(UiFont::Normal14), Ui(UiFont::Normal12)});
  DrawTextLine(*dc, text.name, kHelpNameLine, look.nameColour, platform::HAlign::Right);
  // Measured after the font was picked, as the width depends on it. A name 120 wide lets the help
  // end at 410 - 120 - 32 = 258.
  const std::int32_t nameWidth = dc->MeasureText(text.name).width;
  DrawTextLine(*dc, text.help,
               {kHelpNameLine.left, kHelpNameLine.top, kHelpNameLine.right - nameWidth - 32,
                kHelpNameLine.bottom},
               look.helpColour, platform::HAlign::Right);
  DrawDescription(description, Ui(UiFont::Normal14), kHelpText, 28);
}

void DetailWnd::DrawUnitPicture(UnitData& unit) {
  GameData* data = unit.gameData != nullptr ? unit.gameData : CurrentGameData();
  if (data == nullptr) return;
  // No class fallback here: the window shows the unit's own texts even when they are empty.
  const UnitDetailText text = UnitDetailTexts(*data, unit, false);
  const std::string description = DetailText(*data, text.key);
  SizeFor(description, look.Font(), 600, kWideText, 32, 200, 800);
  platform::DrawContext* dc = BeginContent();
  if (dc == nullptr) return;
  DrawFaceOrDefault(*dc, &unit, kFace);
  dc->SelectFont(Ui(UiFont::Message26));
  DrawTextLine(*dc, text.name, kFaceName, look.nameColour, platform::HAlign::Left);
  dc->SelectFont(Ui(UiFont::Normal16));
  DrawTextLine(*dc, text.help, kFaceHelp, look.helpColour, platform::HAlign::Left);
  DrawDescription(description, look.Font(), kWideText, 32);
}

void DetailWnd::DrawPowerDetail(PowerData& power) {
  GameData* data = power.gameData != nullptr ? power.gameData : CurrentGameData();
  if (data == nullptr) return;
  const std::string name = power.GetName();
  const std::string help = power.GetValue("help").text;
  const std::string head = power.GetValue("head").text;
  // An event power never shows a second heading, even if it defines one.
  const std::string head2 = power.IsEventPower() ? std::string() : power.GetValue("head2").text;
  UnitData* master = power.GetMaster();
  const std::string masterName = master != nullptr ? master->GetName() : std::string();
  // A detail entry for the power's id takes precedence over the power's own "text".
  const std::string description = data->HasScenarioProperty("detail", power.id, "detail")
                                      ? DetailText(*data, power.id)
                                      : power.GetValue("text").text;
  SizeFor(description, look.Font(), 600, kWideText, 32, 200, 800);
  platform::DrawContext* dc = BeginContent();
  if (dc == nullptr) return;
  DrawFaceOrDefault(*dc, master, kFace);
  // Without a flag its place stays blank; the help line keeps its position.
  if (auto flags = GetFlagBitmaps(power.flag); flags && flags->left != nullptr) {
    dc->TransparentBlt(kFlag.left, kFlag.top, kFlagSize, kFlagSize, flags->left.get(), 0, 0,
                       kFlagSize, kFlagSize, AtlasColourKey(AtlasSet::Unit));
  }
  dc->SelectFont(Ui(UiFont::Message26));
  DrawTextLine(*dc, name, kFaceName, look.nameColour, platform::HAlign::Left);
  PickFittingFont(*dc, help, kPowerHelp.right - kPowerHelp.left,
                  {Ui(UiFont::Normal16), Ui(UiFont::Normal14), Ui(UiFont::Normal12)});
  DrawTextLine(*dc, help, kPowerHelp, look.helpColour, platform::HAlign::Left);
  dc->SelectFont(Ui(UiFont::Normal14));
  // Two headings fill the rows from 24 to 64; a single one takes the lower row, directly above the
  // master's name at 64.
  if (!head2.empty()) {
    DrawTextLine(*dc, head, kHeading1, look.helpColour, platform::HAlign::Right);
    DrawTextLine(*dc, head2, kHeading2, look.helpColour, platform::HAlign::Right);
  } else {
    DrawTextLine(*dc, head, kHeading2, look.helpColour, platform::HAlign::Right);
  }
  dc->SelectFont(Ui(UiFont::Normal16));
  DrawTextLine(*dc, masterName, kMaster, look.nameColour, platform::HAlign::Right);
  DrawDescription(description, look.Font(), kWideText, 32);
}

// Returns false when there is no data or no description, before the window is resized or cleared,
// so the earlier content stays untouched.
bool DetailWnd::DrawSpotDetail(SpotData& spot) {
  GameData* data = spot.gameData != nullptr ? spot.gameData : CurrentGameData();
  if (data == nullptr) return false;
  const std::string description = DetailText(*data, spot.id);
  if (description.empty()) return false;
  SizeFor(description, look.Font(), 450, kNarrowText, 32, 100, 800);
  platform::DrawContext* dc = BeginContent();
  // The description exists and the window is already sized, so this counts as shown even with
  // nothing to draw on.
  if (dc == nullptr) return true;
  if (platform::BitmapPtr chip = GetChipBitmap(spot.GetValue("image").text)) {
    // The spot's own "w" or "h" counts when positive, then "big" when not zero, then 32. With w =
    // 48, no h and big = 64 the image becomes 48 by 64.
    const auto side = [&](const char* key) {
      const std::int32_t own = spot.GetValue(key).number;
      if (own > 0) return own;
      const std::int32_t big = spot.GetValue("big").number;
      return big != 0 ? big : 32;
    };
    // A definition's size at most a picture's side.
    const std::int32_t w = std::min(side("w"), defbounds::kPictureSide);
    const std::int32_t h = std::min(side("h"), defbounds::kPictureSide);
    // The whole chip is stretched to w by h and ends at kImageRight: a width of 64 covers 376 to
    // 440.
    dc->TransparentBlt(kImageRight - w, 0, w, h, chip.get(), 0, 0, chip->Width(), chip->Height(),
                       AtlasColourKey(AtlasSet::Unit));
  }
  dc->SelectFont(Ui(UiFont::Bold16));
  DrawTextLine(*dc, spot.GetName(), kNarrowName, look.nameColour, platform::HAlign::Left);
  DrawDescription(description, look.Font(), kNarrowText, 32);
  return true;
}

void DetailWnd::DrawUnitDetail(UnitData& unit) {
  GameData* data = unit.gameData != nullptr ? unit.gameData : CurrentGameData();
  if (data == nullptr) return;
  const bool politics = unit.IsPoliticsUnit();
  // The class's own description comes first, then that of the class's "fkey", and for a politics
  // unit at last the unit's own definition. If all are empty the window still opens up to its
  // minimum height of 100.
  std::string description = DetailText(*data, unit.unitClass);
  if (description.empty()) {
    description = DetailText(*data, data->GetProperty(unit.unitClass, "fkey", "class").text);
  }
  if (description.empty() && politics) description = DetailText(*data, unit.definition);
  SizeFor(description, look.Font(), 450, kNarrowText, 32, 100, 800);
  platform::DrawContext* dc = BeginContent();
  if (dc == nullptr) return;
  std::string name = data->GetProperty(unit.unitClass, "name", "class").text;
  // As with the description, only a politics unit falls back to its own definition for the name.
  if (name.empty() && politics) name = data->GetProperty(unit.definition, "name", "unit").text;
  std::string chipName;
  // "image2" is tried only for sex 2; when it is empty, the class's "image" serves as for everyone
  // else.
  if (unit.sex == 2) chipName = data->GetProperty(unit.unitClass, "image2", "class").text;
  if (chipName.empty()) chipName = data->GetProperty(unit.unitClass, "image", "class").text;
  // Appended after the choice between the two images, so it applies to either: "knight" becomes
  // "knightW0".
  if (unit.GetValue("tkool").text == "on") chipName += "W0";
  if (platform::BitmapPtr chip = GetChipBitmap(chipName)) {
    // Drawn at the chip's own size, unlike a territory's image, which is scaled.
    dc->TransparentBlt(kImageRight - chip->Width(), 0, chip->Width(), chip->Height(), chip.get(), 0,
                       0, chip->Width(), chip->Height(), AtlasColourKey(AtlasSet::Unit));
  }
  dc->SelectFont(Ui(UiFont::Bold16));
  DrawTextLine(*dc, name, kNarrowName, look.nameColour, platform::HAlign::Left);
  DrawDescription(description, look.Font(), kNarrowText, 32);
}
