/*
 * Shows pictures that slide, grow or fade across the screen, for scripts and for skills. A
 * creating function loads the texture, works out a CutinPlan and passes it to Start, which copies
 * the plan and registers the cut-in with the task and the view. Act then advances it one step per
 * call: after-images and fade-in first, next the move, then a hold or a fade-out, and at last
 * Remove. Two shared pointers name the standing and the entering cut-in, so that they can be found
 * without a handle.
 */
#include "battle/ui/screen/Cutin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/ui/screen/CutinMaking.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "core/files/DataFile.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "script/GameData.h"
#include "ui/picture/PictureWnd.h"
#include "ui/sheet/SheetSkins.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// Neither pointer owns its cut-in. A newly started one simply replaces the older, and a cut-in
// clears a pointer only if it still names itself, so an old one ending cannot wipe out a newer
// one.
Cutin* standing = nullptr;
Cutin* entering = nullptr;

// How far from the screen's origin a cut-in's rectangles may reach: the
// renderer draws no corner past it (platform/gfx/Drawing.cpp), and within
// it every sum of two edges fits an int. A definition's `zoom`, or its
// `inflate` raised to a long fade, may ask for more.
constexpr double kFarthestPixel = 16'777'216.0;

// A number of pixels truncated toward zero, held within kFarthestPixel.
std::int32_t Pixels(double value) {
  // The clamp would let a NaN through, and converting that to an integer is undefined.
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -kFarthestPixel, kFarthestPixel));
}

// Adding a half and then truncating rounds 2.5 to 3, but -2.5 to -2 and -1.7 to -1, so negative
// values lean toward zero.
std::int32_t CutinRound(double value) {
  return Pixels(value + 0.5);
}

// An odd size puts the extra pixel on the left and top: a width of 5 around 100 runs from 97 to
// 102.
IntRect Sized(std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h) {
  const std::int32_t left = cx - CutinRound(w * 0.5);
  const std::int32_t top = cy - CutinRound(h * 0.5);
  return {left, top, left + w, top + h};
}

// The centre is kept, so a rectangle 100 wide scaled by 1.5 gains 25 pixels on each side.
IntRect Scaled(const IntRect& r, double factor) {
  return Sized((r.left + r.right) / 2, (r.top + r.bottom) / 2,
               CutinRound((r.right - r.left) * factor), CutinRound((r.bottom - r.top) * factor));
}

IntRect Moved(IntRect r, std::int32_t dx, std::int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The rectangle a share f of the way from a to b: the centre along the
// line between the centres, width and height in proportion.
IntRect Between(const IntRect& a, const IntRect& b, double f) {
  // Centres are worked out in doubles so that half pixels survive until the end. At a share of
  // 0.25, a width going from 100 to 200 is 125.
  const double cx = (a.left + a.right) / 2.0 + ((b.left + b.right) - (a.left + a.right)) / 2.0 * f;
  const double cy = (a.top + a.bottom) / 2.0 + ((b.top + b.bottom) - (a.top + a.bottom)) / 2.0 * f;
  const double w = (a.right - a.left) + ((b.right - b.left) - (a.right - a.left)) * f;
  const double h = (a.bottom - a.top) + ((b.bottom - b.top) - (a.bottom - a.top)) * f;
  return Sized(Pixels(cx), Pixels(cy), Pixels(w), Pixels(h));
}

// Swaps the red and blue bytes and leaves green in place: 0x112233 becomes 0x332211.
std::uint32_t RgbOf(std::uint32_t bgr) {
  return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// Thrown by the picture cache's admit when the picture's pixels are past
// what is left of the allowance of making cut-ins: it is then not decoded.
struct NoMakingRoom {};

// The texture of a picture; null when it cannot be loaded, when what is
// left of the allowance of making cut-ins (battle/ui/screen/CutinMaking.h)
// does not hold its pixels, or when the texture budget has no room for it
// (core/texture/TextureBudget.h).
TextureObject* PictureTexture(const std::string& name, std::int32_t mode, const GameTask* task,
                              std::int32_t& width, std::int32_t& height) {
  const std::int32_t frame = task != nullptr ? task->FrameCounter() : 0;
  // Records whether the callback below has already charged the pixels, so that one picture is not
  // charged twice.
  bool taken = false;
  std::shared_ptr<DibSurface> picture;
  try {
    picture = GetPicture(name, mode, [&](std::int32_t w, std::int32_t h) {
      // The width is widened to 64 bits before multiplying, so a huge picture cannot overflow the
      // product. The exception is what carries the refusal out through GetPicture.
      if (!cutins::TakeMakingPixels(frame, std::int64_t{w} * h)) throw NoMakingRoom{};
      taken = true;
    });
  } catch (const NoMakingRoom&) {
    return nullptr;
  }
  if (picture == nullptr || picture->bitmap.bits == nullptr) return nullptr;
  width = picture->bitmap.width;
  height = picture->bitmap.height;
  if (width <= 0 || height <= 0) return nullptr;
  // GetPicture may return a picture without having called the callback; its pixels are then
  // charged here, before a texture is made.
  if (!taken && !cutins::TakeMakingPixels(frame, std::int64_t{width} * height)) return nullptr;
  TextureObject* texture =
      CreateTextureFromDib({0, 0, width, height}, *picture, kAlphaModeAdd, TextureFrom::Picture);
  return texture->refused ? PictureTextureOrNone(texture, FindDataFile("picture/" + name))
                          : texture;
}

}  // namespace

// Computes only, touching no cut-in. The meaning of first and second depends on the kind: a choice
// of side for 1, 8 and 9, pixels for 3 and 4, percentages for 10, while kind 1 also takes second
// as its layer.
CutinPlan PlanPictureCutin(std::int32_t kind, std::int32_t w, std::int32_t h, std::int32_t sw,
                           std::int32_t sh, std::int32_t first, std::int32_t second,
                           std::int32_t shiftUp) {
  CutinPlan plan;
  // Kinds 3 and 4 place the picture at a script's pixels.
  if (kind == 3 || kind == 4) {
    // Clamping first keeps the additions of the picture's size below within an int.
    first = Pixels(first);
    second = Pixels(second);
  }
  shiftUp = Pixels(shiftUp);
  // On an 800 by 600 screen, a picture of 200 by 300 rests at left 0, 600 or 300 in these three
  // rectangles, each time with its top at 300.
  const IntRect bottomLeft{0, sh - h, w, sh};
  const IntRect bottomRight{sw - w, sh - h, sw, sh};
  const IntRect bottomCentre = Moved(bottomLeft, (sw - w) / 2, 0);
  switch (kind) {
    // Enters from beyond the left edge and then stays, since mode 1 makes Act hold it at the end.
    case 0:
      plan.start = Moved(bottomLeft, -w, 0);
      plan.end = bottomLeft;
      plan.move = 10;
      plan.mode = 1;
      plan.standing = true;
      break;
    case 1:
      // With first at 0 the picture comes from 192 pixels to the right of its place at the bottom
      // right. With 1 it comes from the left to that same place, already faintly visible. Any
      // other value rests at the bottom left.
      plan.end = first == 0 || first == 1 ? bottomRight : bottomLeft;
      plan.start = first == 0   ? Moved(bottomRight, 192, 0)
                   : first == 1 ? Moved(bottomRight, -192, 0)
                                : Moved(bottomLeft, -192, 0);
      plan.move = 6;
      plan.leave = 30;
      if (first == 1) plan.startAlpha = 32;
      if (second != 0 && second != Unset) plan.layer = second;
      plan.entering = true;
      break;
    case 2:
      // Starts invisible at one and a half times the size, then shrinks onto its resting place
      // while it appears.
      plan.start = Sized(sw / 2, sh - h / 2, CutinRound(w * 1.5), CutinRound(h * 1.5));
      plan.end = bottomCentre;
      plan.move = 10;
      plan.leave = 30;
      plan.startAlpha = 0;
      break;
    case 3:
      plan.start = Sized(sw / 2, sh / 2, CutinRound(w * 1.5), CutinRound(h * 1.5));
      // Here first is the picture's left edge and second its bottom edge, which is why the height
      // is subtracted for the top.
      plan.end = {first, second - h, first + w, second};
      plan.move = 10;
      plan.leave = 30;
      plan.startAlpha = 0;
      break;
    case 4:
      // Start and end are the same rectangle, so the move steps change only the alpha.
      plan.start = plan.end = {first, second - h, first + w, second};
      plan.move = 10;
      plan.leave = 30;
      plan.startAlpha = 0;
      break;
    case 5:
      plan.start = bottomCentre;
      plan.end = Scaled(bottomCentre, 1.5);
      plan.move = 30;
      plan.fadeIn = 10;
      plan.endAlpha = 0;
      break;
    case 6:
      plan.start = bottomCentre;
      // Sinks by its full height, which takes it below the bottom edge when there is no upward
      // shift.
      plan.end = Moved(bottomCentre, 0, h);
      plan.move = 30;
      plan.fadeIn = 10;
      plan.endAlpha = 64;
      break;
    case 7:
      plan.start = bottomCentre;
      plan.end = Scaled(bottomCentre, 0.9);
      plan.move = 12;
      plan.fadeIn = 4;
      plan.endAlpha = 0;
      break;
    case 8:
      plan.start = first != 0 ? Moved(bottomLeft, -192, 0) : Moved(bottomRight, 192, 0);
      plan.end = first != 0 ? bottomLeft : bottomRight;
      plan.move = 6;
      plan.leave = 30;
      break;
    case 9:
      // Starts with one side on the screen's middle line, fades in there for 20 steps, then slides
      // out past the nearer edge.
      plan.start = first != 0 ? IntRect{sw / 2 - w, sh - h, sw / 2, sh}
                              : IntRect{sw / 2, sh - h, sw / 2 + w, sh};
      plan.end = first != 0 ? Moved(bottomLeft, -w, 0) : IntRect{sw, sh - h, sw + w, sh};
      plan.move = 10;
      plan.fadeIn = 20;
      plan.endAlpha = 0;
      break;
    case 10: {
      // The right edge stops at second percent of the screen, unless the left edge would then
      // leave a gap. On a width of 800 with second at 50, a picture 600 wide ends at left -200,
      // while one 300 wide would get 100 and is held at 0.
      const std::int32_t left = std::min(0, CutinRound(sw * (second / 100.0)) - w);
      std::int32_t top = sh - h;
      const std::int32_t line = CutinRound(sh * (first / 100.0));
      // The top may not rise above first percent of the screen height; a tall picture is pushed
      // down and runs off the bottom instead.
      if (top < line) top = line;
      plan.start = {-w, top, 0, top + h};
      plan.end = {left, top, left + w, top + h};
      // Aims at about 50 pixels a step: a picture 600 wide ending at left -200 travels 400 pixels
      // in 8 steps. The minimum of 1 covers short ways.
      plan.move = std::max((w + left) / 50, 1);
      plan.mode = 1;
      plan.standing = true;
      // Leaves before the shift below, so shiftUp has no effect on this kind.
      return plan;
    }
    default:
      break;
  }
  // Both ends move together, which raises the picture without bending its path.
  plan.start = Moved(plan.start, 0, -shiftUp);
  plan.end = Moved(plan.end, 0, -shiftUp);
  return plan;
}

Cutin::Cutin(GameWindow* window, GameTask* task) : window_(window), task_(task) {
  layer = -10;
  for (CutinFantom& fantom : fantoms) fantom.owner = this;
}

Cutin::~Cutin() {
  if (standing == this) standing = nullptr;
  if (entering == this) entering = nullptr;
  // The after-images show the cut-in's texture; only the cut-in owns it.
  for (CutinFantom& fantom : fantoms) fantom.image = nullptr;
}

Cutin* Cutin::Standing() {
  return standing;
}
Cutin* Cutin::Entering() {
  return entering;
}
// Drops the pointers without deleting or removing the cut-ins they named.
void Cutin::ForgetAll() {
  standing = entering = nullptr;
  cutins::ResetMakingAllowance();
}

void Cutin::Start(const CutinPlan& plan) {
  startRect = plan.start;
  endRect = plan.end;
  moveLength = plan.move;
  fadeInLength = plan.fadeIn;
  leaveLength = plan.leave;
  startAlpha = plan.startAlpha;
  endAlpha = plan.endAlpha;
  mode = plan.mode;
  layer = plan.layer;
  if (plan.standing) standing = this;
  if (plan.entering) entering = this;
  rect = startRect;
  // With a fade-in the cut-in must begin invisible, since Act raises its alpha from zero;
  // otherwise it shows at its starting alpha at once.
  alpha = fadeInLength == 0 ? startAlpha : 0;
  if (task_ != nullptr) task_->AddTask(this);
  if (window_ != nullptr && window_->view != nullptr) window_->view->AddFrontView(this);
}

Cutin* Cutin::CreatePictureCutin(GameWindow* window, GameTask* task, GameData& /*data*/,
                                 const std::string& picture, std::int32_t shiftUp,
                                 std::int32_t kind, std::int32_t first, std::int32_t second) {
  std::int32_t w = 0, h = 0;
  // The texture comes before the plan because the plan needs the picture's size, and before the
  // cut-in so that a failure leaves nothing to undo.
  TextureObject* texture =
      PictureTexture(picture, PictureWnd::TransparencyMode(picture), task, w, h);
  if (texture == nullptr) return nullptr;
  auto* cutin = new Cutin(window, task);
  cutin->image = texture;
  cutin->Start(PlanPictureCutin(kind, w, h, ScreenWidth, ScreenHeight, first, second,
                                shiftUp == Unset ? 0 : shiftUp));
  return cutin;
}

Cutin* Cutin::ShowRecordPicture(GameWindow* window, GameTask* task, GameData& data,
                                UnitData& record, std::int32_t kind, std::int32_t first,
                                std::int32_t second) {
  const std::string picture = record.GetValue("picture").text;
  if (picture.empty()) return nullptr;
  return CreatePictureCutin(window, task, data, picture, record.GetValue("picture_shift_up").number,
                            kind, first, second);
}

// Sends a standing picture back the way it came. Mirroring the timer while swapping the ends
// avoids a jump: at step 4 of 10 it lies at 0.4 of the way, which is 0.6 of the way seen from the
// other end. Mode 2 lets Act go past its hold and makes a second call do nothing.
void Cutin::RetractPictureCutin() {
  Cutin* cutin = standing;
  if (cutin == nullptr || cutin->mode != 1) return;
  cutin->moveTimer = cutin->moveLength - cutin->moveTimer;
  std::swap(cutin->startRect, cutin->endRect);
  std::swap(cutin->startAlpha, cutin->endAlpha);
  cutin->mode = 2;
}

// Unlike a retreat, this leaves the path alone: a picture still moving first arrives, then fades
// out over 30 steps where it is.
void Cutin::DismissPictureCutin() {
  Cutin* cutin = standing;
  if (cutin == nullptr || cutin->mode != 1) return;
  cutin->mode = 2;
  cutin->leaveLength = 30;
}

Cutin* Cutin::CreateSkillCutin(GameWindow* window, GameTask* task, GameData& data, Unit& unit,
                               SkillData& skill) {
  if (window == nullptr || window->view == nullptr) return nullptr;
  GameView& view = *window->view;
  const IntPoint centre{(unit.rect.left + unit.rect.right) / 2,
                        (unit.rect.top + unit.rect.bottom) / 2};
  // Only a unit seen on the screen cuts in.
  const IntPoint onScreen = view.WorldToScreen(centre.x, centre.y);
  if (onScreen.x < 0 || onScreen.x >= ScreenWidth || onScreen.y < 0 || onScreen.y >= ScreenHeight)
    return nullptr;
  std::vector<std::pair<std::string, std::int32_t>> entries(skill.cutin.begin(), skill.cutin.end());
  const CutinSettings s =
      ReadCutinSettings(entries, data.GetContextString("fullbody_detail", "off") == "on");
  // The most specific picture wins: the skill's picture for this unit's definition, then the
  // skill's general one, then the unit's own cutin picture.
  std::string picture;
  if (unit.data != nullptr)
    picture = data.GetProperty(skill.name, "picture@" + unit.data->definition, "skill").text;
  if (picture.empty()) picture = data.GetProperty(skill.name, "picture", "skill").text;
  if (picture.empty() && unit.data != nullptr) picture = unit.data->GetPicture("cutin");
  std::int32_t pw = 0, ph = 0;
  // When the skill asks for no picture, the size stays 0 by 0 but the cut-in is still made, so
  // that its flash and lock take effect.
  TextureObject* texture = s.noPicture ? nullptr : PictureTexture(picture, 0, task, pw, ph);
  // A unit without a picture shows no cut-in (unless the skill asks for
  // none).
  if (texture == nullptr && !s.noPicture) return nullptr;

  const std::int32_t sw = ScreenWidth, sh = ScreenHeight;
  const std::int32_t w = CutinRound(pw * (s.zoom / 100.0)), h = CutinRound(ph * (s.zoom / 100.0));
  const IntPoint p = view.WorldToScreen(centre.x, centre.y);
  const bool leftHalf = p.x < sw / 2;
  // The picture goes to the side opposite the unit. While another cut-in is standing it goes to
  // the right in any case, as the standing kinds rest at the left.
  const bool toRight = leftHalf || standing != nullptr;
  const std::int32_t pushed = CutinRound(w * (s.shift / 100.0));
  // The shift pushes the picture out past its edge by a percentage of its width: 400 wide with a
  // shift of 25 hides 100 pixels.
  const std::int32_t left = toRight ? sw - w + pushed : -pushed;
  std::int32_t top;
  if (s.hasY) {
    double y = s.y;
    // Picks a height between the two percentages: from 40 to 60, a Rand of 16384 gives 50.
    if (s.hasY2) y = s.y + (s.y2 - s.y) * Rand() / 32768.0;
    // A given y places the picture's middle, as a percentage of the screen height.
    top = CutinRound(y / 100.0 * sh) - h / 2;
  } else {
    // Here top is the percentage of the picture's height above the bottom edge: 100 rests it on
    // the edge and 50 shows its upper half.
    top = sh - CutinRound(h * (s.top / 100.0));
  }
  const IntRect r{left, top, left + w, top + h};
  // A growth below nothing shrinks the picture to nothing.
  const double grow = std::max(1 + s.inflate / 100.0, 0.0);
  CutinPlan plan;
  plan.start = r;
  plan.startAlpha = s.alpha;
  switch (s.type) {
    case 1:
    case 2: {
      // The slide is in pixels per step, measured over the screen's width: 800 at 20 gives 40
      // steps.
      plan.move = CutinRound(static_cast<double>(sw) / s.slide);
      // Leaves on the unit's own side, so a picture set opposite the unit crosses the whole
      // screen.
      const std::int32_t endLeft = leftHalf ? -w : sw;
      plan.end = {endLeft, r.top, endLeft + w, r.bottom};
      // The growth applies once per step, so the end size is the factor raised to the number of
      // steps.
      if (s.type == 2)
        plan.end = Scaled(plan.end, std::pow(grow, static_cast<double>(sw) / s.slide));
      // Each step costs trans of alpha: from 255, 40 steps at 4 leave 95. A longer way would go
      // below zero, hence the clamp.
      plan.endAlpha = std::clamp(s.alpha - plan.move * s.trans, 0, 255);
      break;
    }
    case 3: {
      // This type flies from the middle of the screen into a bottom corner, so the position worked
      // out above, with its shift and y, is replaced.
      plan.start = Sized(sw / 2, sh / 2, CutinRound(w * 1.25), CutinRound(h * 1.25));
      plan.startAlpha = 0;
      plan.end = toRight ? IntRect{sw - w, sh - h, sw, sh} : IntRect{0, sh - h, w, sh};
      plan.endAlpha = s.alpha;
      const double dx = (plan.end.left + plan.end.right - plan.start.left - plan.start.right) / 2.0;
      const double dy = (plan.end.top + plan.end.bottom - plan.start.top - plan.start.bottom) / 2.0;
      // The steps come from the straight line between the centres: 300 across and 400 down is 500
      // pixels, or 25 steps at a slide of 20.
      plan.move = std::max(CutinRound(std::sqrt(dx * dx + dy * dy) / s.slide), 1);
      plan.leave = CutinRound(static_cast<double>(s.alpha) / s.trans);
      break;
    }
    default:
      // The other types stay in place, growing or shrinking while they fade: an alpha of 255 at 5
      // a step takes 51 steps.
      plan.move = CutinRound(static_cast<double>(s.alpha) / s.trans);
      plan.end = Scaled(r, std::pow(grow, static_cast<double>(s.alpha) / s.trans));
      plan.endAlpha = 0;
      break;
  }
  plan.move = std::max(plan.move, 1);
  plan.fadeIn = s.wakeTime;
  auto* cutin = new Cutin(window, task);
  cutin->image = texture;
  cutin->holdsLock = s.stop;
  // This has to match the number of after-images started below, because Act holds the move until
  // the count is back to zero.
  cutin->activeFantoms = s.phantom;
  cutin->Start(plan);
  // Start may have set the full starting alpha when there is no fade-in; zero keeps the picture
  // hidden until Act first sets it.
  cutin->alpha = 0;
  const std::int32_t uw = unit.rect.right - unit.rect.left, uh = unit.rect.bottom - unit.rect.top;
  // The after-images set out from the unit's place on the screen, at twice the size of its
  // rectangle.
  const IntRect from = Sized(p.x, p.y, uw * 2, uh * 2);
  for (std::int32_t i = 0; i < s.phantom; ++i)
    cutin->StartFantom(static_cast<std::size_t>(i), from);
  if (s.hasFlash) {
    cutin->flash = std::make_unique<FadeSheetSkin>(window, RgbOf(CutinFlashColour(s.flash)));
    cutin->flash->alpha = 0;
    cutin->flash->layer = -10000;
    view.AddFrontView(cutin->flash.get());
  }
  return cutin;
}

void Cutin::StartFantom(std::size_t index, const IntRect& from) {
  CutinFantom& fantom = fantoms[index];
  fantom.image = image;
  fantom.rect = fantom.startRect = from;
  fantom.layer = -10 - static_cast<std::int32_t>(index);
  fantom.alpha = 0;
  // Each after-image sets out five steps behind the one before it. With a fade-in of 10, the third
  // begins at 20 and waits until its countdown is down to 10.
  fantom.countdown = 5 * static_cast<std::int32_t>(index) + fadeInLength;
  fantom.active = true;
  if (window_ != nullptr && window_->view != nullptr) window_->view->AddFrontView(&fantom);
}

void Cutin::StepFantoms() {
  // A skill without a fade-in would otherwise divide by zero below.
  const std::int32_t length = std::max(fadeInLength, 1);
  const std::int32_t faint = CutinRound(startAlpha * 0.25);
  for (CutinFantom& fantom : fantoms) {
    if (!fantom.active) continue;
    --fantom.countdown;
    if (fantom.countdown > length) continue;
    // The after-image has reached the picture's starting place. It leaves the view and only drops
    // its image pointer, since the texture belongs to the cut-in.
    if (fantom.countdown < 0) {
      fantom.active = false;
      if (window_ != nullptr && window_->view != nullptr) window_->view->RemoveFrontView(&fantom);
      fantom.image = nullptr;
      --activeFantoms;
      continue;
    }
    const double d = static_cast<double>(length - fantom.countdown) / length;
    // Goes from a quarter of the starting alpha to all of it: for 200, halfway gives 125.
    fantom.alpha = std::clamp(CutinRound(d * (startAlpha - faint) + faint), 0, 255);
    fantom.rect = Between(fantom.startRect, startRect, d);
  }
}

void Cutin::Act() {
  // The object outlives Remove until its task is deleted, so a late call must change nothing.
  if (removed_) return;
  if (firstFrame_) {
    firstFrame_ = false;
    // The lock is taken on the first step, not at creation, and remembered so that Remove releases
    // only a lock this cut-in really took.
    if (holdsLock && task_ != nullptr) {
      task_->TakeLock("cutin");
      lockTaken_ = true;
    }
  }
  StepFantoms();
  // The picture stays at its starting rectangle while its alpha rises, and the flash climbs to 80
  // alongside it.
  if (fadeInCounter < fadeInLength) {
    ++fadeInCounter;
    const double f = static_cast<double>(fadeInCounter) / fadeInLength;
    alpha = CutinRound(f * startAlpha);
    if (flash) flash->alpha = CutinRound(f * 80);
    return;
  }
  // The picture waits here for the last after-image. With three of them and a fade-in of 10, that
  // one finishes on step 21.
  if (activeFantoms > 0) return;
  // A move of zero length counts as finished, which also avoids dividing by zero.
  const double f = moveLength > 0 ? static_cast<double>(moveTimer) / moveLength : 1.0;
  rect = Between(startRect, endRect, f);
  alpha =
      std::clamp(startAlpha + static_cast<std::int32_t>((endAlpha - startAlpha) * f + 0.5), 0, 255);
  // The timer is raised after the rectangle is set, so the first step shows the exact start and
  // the exact end comes one step after the timer is full.
  if (moveTimer < moveLength) {
    ++moveTimer;
    // The flash goes out within the shorter of the move and the fade-in: over 4 steps its alpha is
    // 60, 40, 20 and 0.
    const std::int32_t m = std::max(std::min(moveLength, fadeInLength), 1);
    if (flash && moveTimer <= m)
      flash->alpha = CutinRound(static_cast<double>(m - moveTimer) / m * 80);
    return;
  }
  // Arrived: another cut-in no longer counts this one as entering, even though it may still stand
  // or fade.
  if (entering == this) entering = nullptr;
  // A standing cut-in stays here on every step until a retreat or dismissal changes its mode.
  if (mode == 1) return;
  if (leaveCounter < leaveLength) {
    ++leaveCounter;
    // Replaces the alpha set above, counting down from endAlpha: after 15 of 30 steps half of it
    // is left.
    alpha = CutinRound(static_cast<double>(leaveLength - leaveCounter) / leaveLength * endAlpha);
    return;
  }
  Remove();
}

// Takes everything out of the view before the flash and the texture are released, because the view
// was given plain pointers to them.
void Cutin::Remove() {
  removed_ = true;
  if (standing == this) standing = nullptr;
  if (entering == this) entering = nullptr;
  GameView* view = window_ != nullptr ? window_->view : nullptr;
  if (view != nullptr) {
    view->RemoveFrontView(this);
    for (CutinFantom& fantom : fantoms) {
      if (fantom.active) view->RemoveFrontView(&fantom);
      fantom.active = false;
    }
    if (flash) view->RemoveFrontView(flash.get());
  }
  flash.reset();
  // The picture's texture goes now; the cut-in itself is deleted with the
  // scene's removed tasks.
  for (CutinFantom& fantom : fantoms) fantom.image = nullptr;
  // By now no after-image points at the texture any more, so releasing it leaves no stale pointer
  // in them.
  ReleaseImage();
  if (lockTaken_ && task_ != nullptr) task_->ReleaseLock("cutin");
  lockTaken_ = false;
  // Comes last, since this call hands the object over for deletion.
  if (task_ != nullptr) task_->RemoveTask(this, true);
}
