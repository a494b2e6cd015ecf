/*
 * Paints and runs the confirmation panel for one power or story event. ShowPower takes the power,
 * has Build paint the content surface, then places and opens the window, flying from the power's
 * home icon if there is one. shownPower is what is painted and drives the hover details; Build
 * nulls selectablePower for a power that can't be played, which switches off both buttons. A press
 * is held in pressedButton and acted on by OnClick. AttachTo must come before ShowPower, since
 * Build reads data_ unchecked.
 */
#include "campaign/select/PowerSelectWnd.h"

#include <initializer_list>

#include "campaign/select/PersonSelectWnd.h"
#include "campaign/select/SelectionRules.h"
#include "campaign/select/WindowBits.h"
#include "core/Sjis.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/Options.h"
#include "flow/scene/ChoiceQuestions.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr IntRect kFlag{8, 4, 40, 36};
constexpr IntRect kTitle{50, 0, 430, 40};
constexpr IntRect kEventTitle{50, 0, 484, 40};
constexpr IntRect kFace{24, 60, 120, 156};
constexpr IntRect kHead{0, 160, 140, 180};
constexpr IntRect kLine2{0, 180, 140, 200};
constexpr IntRect kLine3{0, 200, 140, 220};
constexpr IntRect kDifficulty{8, 235, 120, 260};
constexpr IntRect kDescription{150, 60, 410, 312};
constexpr IntRect kLink{310, 310, 390, 324};
constexpr IntRect kTitleHover{8, 0, 430, 40};

IntRect Moved(const IntRect& r, std::int32_t dx) {
  return {r.left + dx, r.top, r.right + dx, r.bottom};
}

// Measuring leaves the font selected in the context, so the caller has to select the one it draws
// with afterwards, as DrawFitted does.
std::int32_t TextWidth(platform::DrawContext& dc, UiFont font, const std::string& text) {
  dc.SelectFont(GetUiFont(font));
  return dc.MeasureText(text).width;
}

// One line in the first of the fonts in which it fits the rectangle's width
// (the last one when none does).
void DrawFitted(platform::DrawContext& dc, const std::string& text, const IntRect& rect,
                std::initializer_list<UiFont> fonts, std::uint32_t colour, platform::HAlign align) {
  // Needs at least one font in the list. Starting from the last one means a text too wide for them
  // all is still drawn. In a width of 140, texts measuring 160, 138 and 115 settle on the second
  // font.
  UiFont chosen = *(fonts.end() - 1);
  for (UiFont font : fonts) {
    if (TextWidth(dc, font, text) <= rect.right - rect.left) {
      chosen = font;
      break;
    }
  }
  dc.SelectFont(GetUiFont(chosen));
  dc.SetTextColour(colour);
  platform::TextFormat format;
  format.horizontal = align;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.DrawText(text, ToRect(rect), format);
}

// A null unit and a unit without a picture both fall back to the "Face" bitmap, so a power without
// a master still gets a face box. The :: prefix picks the global function that paints a bitmap.
void DrawFace(platform::DrawContext& dc, const UnitData* unit, const IntRect& rect) {
  platform::BitmapPtr face = unit != nullptr ? unit->GetFace() : nullptr;
  if (face == nullptr) face = GetFaceBitmap("Face");
  ::DrawFace(face, dc, false, rect.left, rect.top, rect.right, rect.bottom);
  dc.DrawEdge(ToRect(rect), platform::EdgeKind::Etched);
}

}  // namespace

void PowerSelectWnd::Setup(GameData& data) {
  // Set first because the last line builds its key, "_powerselect2", from it; without that setting
  // event panels use frame image 3.
  skinName = "powerselect";
  FrameWnd::Setup(kTiled, 0, 500, 430, 500, 430, 0, 232, true, true);
  eventFaceImage = data.GetContextInt("_" + skinName + "2", 3);
}

void PowerSelectWnd::AttachTo(GameData& data, ChoiceHooks& hooks, PersonSelectWnd* persons,
                              GameWindow* owner, WindowList* player) {
  Attach(owner, player);
  data_ = &data;
  hooks_ = &hooks;
  persons_ = persons;
  pressedButton = hoverState = Unset;
  selectablePower = shownPower = nullptr;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

void PowerSelectWnd::ShowPower(PowerData& power) {
  if (&power != selectablePower) Close(false);
  selectablePower = shownPower = &power;
  if (power.GetName().empty()) return;
  // Build precedes the measuring because it resizes the panel, to 430 for a power or 500 for an
  // event. It may also null selectablePower, so the lines below use the argument.
  Build();
  // The sizes the windows are laid out with: a closed window's rectangle is
  // where its closing flight ended.
  const std::int32_t width = windowRect.right - windowRect.left;
  const std::int32_t height = windowRect.bottom - windowRect.top;
  const std::int32_t listWidth =
      persons_ != nullptr ? persons_->windowRect.right - persons_->windowRect.left : 0;
  // An event is centred on the screen, an ordinary power in the space right of the person list's
  // width. With a screen of 1000, a list of 200 and a panel of 430, left is 200 + (1000 - 200 -
  // 430) / 2 = 385.
  const std::int32_t left = power.IsEventPower()
                                ? (ScreenWidth - width) / 2
                                : listWidth + (ScreenWidth - listWidth - width) / 2;
  rect = {left, (ScreenHeight - height) / 2, left + width, (ScreenHeight - height) / 2 + height};
  Redraw();
  if (IsOpen()) return;
  // With no hooks or no home icon there is no point to fly from, so the panel opens without a
  // motion.
  const std::optional<IntPoint> home =
      hooks_ != nullptr ? hooks_->HomeIconCentre(power) : std::nullopt;
  if (!home) {
    Open(nullptr);
    return;
  }
  const WndMotion flight = InitMotion(*this, 64, false, *home, IntPoint{32, 32}, 10, 12);
  Open(&flight);
}

std::string PowerSelectWnd::Description(PowerData& power) const {
  // The power's name is the key in the "detail" definition; the power's own "text" is used only
  // when there is no such entry.
  const std::string name = power.GetName();
  if (data_->HasScenarioProperty("detail", name, "detail")) {
    return data_->GetScenarioProperty("detail", name, "detail").text;
  }
  return power.GetValue("text").text;
}

void PowerSelectWnd::DrawDescription(PowerData& power, const IntRect& area, const IntRect& link) {
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorWhite);
  // A result of Unset brings up the link. It is a hover target, not a button: OnHover tests
  // detailLinkRect and shows the details. Otherwise the rectangle stays as Build cleared it.
  if (DrawWrappedText(Description(power), area, 28, false, true) == Unset) {
    DrawFitted(dc, Sjis("（全文表示）"), link, {UiFont::Normal14}, ColorYellow,
               platform::HAlign::Center);
    detailLinkRect = link;
  }
}

void PowerSelectWnd::Build() {
  PowerData& power = *shownPower;
  const bool event = power.IsEventPower();
  const bool selectable = IsPowerSelectable(power, data_->GetScenarioSetting("enable_select"));
  frameImage = event ? eventFaceImage : faceImage;
  const std::int32_t width = event ? 500 : 430;
  Resize(width, width, 430, 430);
  detailLinkRect = {};
  // An event panel is 70 wider, so the buttons move by half of that. The pair then runs from 125
  // to 375 instead of 90 to 340, centred on 250 of 500.
  const std::int32_t shift = event ? 35 : 0;
  decideRect = Moved({90, 380, 195, 410}, shift);
  cancelRect = Moved({235, 380, 340, 410}, shift);
  // Has to stay ahead of the return for a missing surface: the mouse methods rely on the null to
  // refuse a power that can't be played.
  if (!selectable) selectablePower = nullptr;
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // Texts are drawn with a transparent background, so without this fill they would pile up on
  // those of the power shown before.
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  if (auto flags = GetFlagBitmaps(power.flag); flags && flags->left != nullptr) {
    dc.TransparentBlt(kFlag.left, kFlag.top, kFlagSize, kFlagSize, flags->left.get(), 0, 0,
                      kFlagSize, kFlagSize, 0);
  }
  if (event) {
    BuildEvent(power);
  } else {
    BuildOrdinary(power);
  }
  if (!selectable) {
    for (const auto& [button, caption] : {std::pair{decideRect, "決定"}, {cancelRect, "取消"}}) {
      dc.DrawEdge(ToRect(button), platform::EdgeKind::Etched);
      DrawFitted(dc, Sjis(caption), button, {UiFont::Normal14}, ColorBlue,
                 platform::HAlign::Center);
    }
  } else {
    dc.SetTextColour(ColorWhite);
    DrawButton(decideRect, dc, Sjis("決定"));
    DrawButton(cancelRect, dc, Sjis("取消"));
  }
}

void PowerSelectWnd::BuildOrdinary(PowerData& power) {
  platform::DrawContext& dc = *ContentSurface().dc;
  DrawFitted(dc, power.GetName(), kTitle, {UiFont::Message26, UiFont::Bold16}, ColorWhite,
             platform::HAlign::Left);
  UnitData* master = power.GetMaster();
  const std::string masterName = master != nullptr ? master->GetName() : std::string();
  const auto small = {UiFont::Normal14, UiFont::Normal12, UiFont::Normal10};
  DrawFitted(dc, power.GetValue("head").text, kHead, small, ColorOrange, platform::HAlign::Center);
  const std::string head2 = power.GetValue("head2").text;
  // Without a "head2" the master's name moves up to the second line, so that no gap is left under
  // "head".
  if (!head2.empty()) {
    DrawFitted(dc, head2, kLine2, small, ColorOrange, platform::HAlign::Center);
    DrawFitted(dc, masterName, kLine3, small, ColorWhite, platform::HAlign::Center);
  } else {
    DrawFitted(dc, masterName, kLine2, small, ColorWhite, platform::HAlign::Center);
  }
  DrawFace(dc, master, kFace);

  const std::pair<const char*, std::int32_t> figures[] = {
      {"領地数", static_cast<std::int32_t>(power.territories.size())},
      {"総収入", power.GetIncome()},
      {"軍資金", power.money},
      {"ﾕﾆｯﾄ数", power.CountSpotMembers()},
  };
  // Rows of 25 run from 260 to 360, clear of the buttons at 380. Caption and number share a
  // rectangle, aligned to opposite sides.
  for (std::size_t i = 0; i < 4; ++i) {
    const IntRect row{8, 260 + 25 * static_cast<std::int32_t>(i), 120,
                      285 + 25 * static_cast<std::int32_t>(i)};
    DrawFitted(dc, Sjis(figures[i].first), row, {UiFont::Normal14}, ColorYellow,
               platform::HAlign::Left);
    DrawFitted(dc, std::to_string(figures[i].second), row, {UiFont::Normal14}, ColorYellow,
               platform::HAlign::Right);
  }

  const std::string diff = power.GetValue("diff").text;
  const std::string label = Sjis("難易度");
  const std::string whole = label + " " + diff;
  const std::int32_t room = kDifficulty.right - kDifficulty.left;
  UiFont font = UiFont::Normal14;
  bool withLabel = true;
  // The joined text is only measured; label and value are drawn separately at the two ends of the
  // 112-wide box. If it fits in neither Normal14 nor Normal12, the label is dropped and the value
  // is drawn in Normal14.
  if (TextWidth(dc, UiFont::Normal14, whole) > room) {
    if (TextWidth(dc, UiFont::Normal12, whole) <= room) {
      font = UiFont::Normal12;
    } else {
      withLabel = false;
    }
  }
  if (withLabel) DrawFitted(dc, label, kDifficulty, {font}, ColorYellow, platform::HAlign::Left);
  DrawFitted(dc, diff, kDifficulty, {font}, ColorYellow, platform::HAlign::Right);

  DrawDescription(power, kDescription, kLink);
}

void PowerSelectWnd::BuildEvent(PowerData& power) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const std::string diff = power.GetValue("diff").text;
  const std::string difficulty = diff.empty() ? std::string() : Sjis("難易度  ") + diff;
  const std::string name = power.GetName();
  // The title line has 434 pixels for name, difficulty and a gap of 8. Widths of 300 and 100 make
  // 408 and keep the large font; 330 and 100 make 438, so the name drops to Bold16.
  const bool large =
      TextWidth(dc, UiFont::Message26, name) + TextWidth(dc, UiFont::Normal14, difficulty) + 8 <
      kEventTitle.right - kEventTitle.left;
  DrawFitted(dc, name, kEventTitle, {large ? UiFont::Message26 : UiFont::Bold16}, ColorWhite,
             platform::HAlign::Left);
  DrawFitted(dc, difficulty, kEventTitle, {UiFont::Normal14}, ColorYellow, platform::HAlign::Right);

  std::array<bool, 6> filled{};
  const auto small = {UiFont::Normal14, UiFont::Normal12, UiFont::Normal10};
  // Two rows of three slots, keyed "master", then "master2" to "master6". An empty key leaves its
  // slot blank and the others in place. For i = 4, x is 182 and e is 330, so the face spans 202 to
  // 298 across and 210 to 306 down.
  for (std::int32_t i = 0; i < 6; ++i) {
    const std::string suffix = i == 0 ? std::string() : std::to_string(i + 1);
    const std::string unitName = power.GetValue("master" + suffix).text;
    if (unitName.empty()) continue;
    filled[static_cast<std::size_t>(i)] = true;
    const std::int32_t x = 4 + 178 * (i % 3);
    const std::int32_t e = i < 3 ? 180 : 330;
    // Lives for this pass only, to supply a face and a name; no pointer to it may be kept.
    UnitData unit;
    data_->CreateTempUnit(unitName, &power, unit);
    DrawFace(dc, &unit, {x + 20, e - 120, x + 116, e - 24});
    const std::string line = power.GetValue("head" + suffix).text;
    const IntRect first{x, e - 20, x + 136, e};
    const IntRect second{x, e, x + 136, e + 20};
    if (!line.empty()) {
      DrawFitted(dc, line, first, small, ColorOrange, platform::HAlign::Center);
      DrawFitted(dc, unit.GetName(), second, small, ColorWhite, platform::HAlign::Center);
    } else {
      DrawFitted(dc, unit.GetName(), first, small, ColorWhite, platform::HAlign::Center);
    }
  }
  // The pattern of filled slots settles whether and where the description goes. Failing that, only
  // the link is offered, at the right end of the title line, and only if no difficulty stands
  // there and there is a text.
  const DescriptionPlace place = EventDescriptionPlace(filled);
  if (place.found) {
    DrawDescription(power, place.text, place.link);
  } else if (difficulty.empty() && !Description(power).empty()) {
    detailLinkRect = {404, 26, 484, 40};
    DrawFitted(dc, Sjis("（全文表示）"), detailLinkRect, {UiFont::Normal14}, ColorYellow,
               platform::HAlign::Center);
  }
}

std::int32_t PowerSelectWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  // The person list closes along with the panel, unless its dragAnchor is set. ShowPower's
  // Close(false) comes through here too, so switching powers can also close the list.
  if (result != 0 && !hidden && persons_ != nullptr && persons_->IsOpen() &&
      persons_->dragAnchor.x == Unset) {
    persons_->Close(true);
  }
  return result;
}

std::int32_t PowerSelectWnd::ButtonAt(const IntPoint& point) const {
  if (Contains(decideRect, point)) return kDecide;
  if (Contains(cancelRect, point)) return kCancel;
  return Unset;
}

std::int32_t PowerSelectWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (selectablePower == nullptr || !left) return MouseResult::NotHandled;
  // While a button is held, another left press is swallowed, so pressedButton can't change before
  // the release.
  if (pressedButton != Unset) return MouseResult::Handled;
  const std::int32_t button = ButtonAt(ScreenToContent(x, y));
  if (button == Unset) return MouseResult::NotHandled;
  pressedButton = button;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(button == kDecide ? decideRect : cancelRect),
                                  platform::EdgeKind::Bump);
  }
  Redraw();
  return MouseResult::Capture;
}

std::int32_t PowerSelectWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedButton == Unset) return MouseResult::NotHandled;
  const std::int32_t button = pressedButton;
  pressedButton = Unset;
  const IntRect& rectOfButton = button == kDecide ? decideRect : cancelRect;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToRect(rectOfButton), platform::EdgeKind::Raised);
  }
  Redraw();
  // Releasing outside the pressed button takes the press back: its edge is raised again, but
  // nothing is asked or closed.
  if (!Contains(rectOfButton, ScreenToContent(x, y))) return MouseResult::Handled;
  if (button == kCancel) {
    if (hooks_ != nullptr) hooks_->PlaySe("close");
    Close(true);
    return MouseResult::Handled;
  }
  if (selectablePower != nullptr && hooks_ != nullptr) {
    const bool event = selectablePower->IsEventPower();
    const std::string scenario = data_->GetProperty(data_->ScenarioName(), "name", "scenario").text;
    hooks_->AskDecision(
        PowerQuestion(data_->difficulty, scenario, selectablePower->GetName(), event),
        event ? "event_select" : "power_select");
  }
  Close(true);
  return MouseResult::Handled;
}

bool PowerSelectWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  // Details depend on shownPower, so unplayable powers have them too. Title, face and link share
  // one hover state: moving straight between them neither reopens the details nor moves the flash.
  if (shownPower != nullptr) {
    const IntRect* hit = nullptr;
    if (Contains(kTitleHover, point)) {
      hit = &kTitleHover;
    } else if (Contains(kFace, point)) {
      hit = &kFace;
    } else if (Contains(detailLinkRect, point)) {
      hit = &detailLinkRect;
    }
    if (hit != nullptr) {
      if (hoverState != kHoverDetails && hooks_ != nullptr) {
        hooks_->CloseHelp();
        hooks_->ShowPowerDetails(*shownPower, x, y);
        FlashItem(*hit, true);
      }
      hoverState = kHoverDetails;
      return true;
    }
  }
  if (hooks_ != nullptr) hooks_->CloseDetails();
  if (selectablePower != nullptr) {
    const std::int32_t button = ButtonAt(point);
    if (button != Unset) {
      if (button != hoverState) {
        hoverState = button;
        FlashItem(button == kDecide ? decideRect : cancelRect, true);
      }
      return true;
    }
  }
  // Further moves over the rest of the panel stop here, so the help is not shown anew each time.
  if (hoverState == kHoverElsewhere) return false;
  hoverState = kHoverElsewhere;
  HideButtonFlash(owner);
  if (hooks_ != nullptr) {
    if (selectablePower == nullptr) {
      hooks_->ShowHelp(Sjis("この勢力は選択出来ません。"));
    } else if (selectablePower->IsEventPower()) {
      hooks_->ShowHelp(
          Sjis("ストーリーイベントをプレイします。$"
               "トップネームにカーソルを当てると物語の詳細が出ます。"));
    } else {
      hooks_->ShowHelp(Sjis("勢力を選択してプレイします。"));
    }
  }
  return true;
}

bool PowerSelectWnd::OnLeave() {
  EndChoiceHover(hoverState, hooks_, owner);
  return false;
}
