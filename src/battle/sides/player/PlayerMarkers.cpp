/*
 * Draws and times four battlefield marks. The selection rectangle and the order arrow keep map
 * points and project them to the screen inside DrawCustom, where DrawStrip turns their point lists
 * into line quads in a shared vertex buffer. The lock-on flag and the formation flash are charas
 * instead: each Act advances a frame counter that sets their look and ends their life. Show and
 * Hide pair the shown state with registration at the window, so a mark is added once however often
 * Show is called.
 */
#include "battle/sides/player/PlayerMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/field/objects/Rays.h"
#include "campaign/map/SpotParts.h"
#include "core/Directions.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"

namespace {

platform::CharaVertex Vertex(double x, double y, std::uint32_t colour) {
  return {static_cast<float>(x), static_cast<float>(y), 0, colour, 0, 0};
}

// Without a view the screen's corner is simply subtracted, so zoom plays no part; without an owner
// the map point comes back unchanged.
IntPoint Project(const GameWindow* owner, std::int32_t x, std::int32_t y) {
  if (owner == nullptr || owner->view == nullptr)
    return {x - (owner ? owner->screen.left : 0), y - (owner ? owner->screen.top : 0)};
  return owner->view->WorldToScreen(x, y);
}

// Lines between consecutive points, each drawn as a quad (the device
// draws triangles only).
void DrawStrip(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
               std::int32_t firstVertex, const std::vector<platform::CharaVertex>& points) {
  if (points.size() < 2) return;
  // Each segment between neighbouring points takes six vertices, or two triangles: the five points
  // of a rectangle need 24 vertices and draw 8 triangles.
  const std::int32_t needed = static_cast<std::int32_t>(points.size() - 1) * 6;
  // A strip that does not fit into the buffer is dropped whole, so nothing is written past its end
  // and no half shape appears.
  if (firstVertex < 0 || firstVertex + needed > static_cast<std::int32_t>(buffer.size())) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    WriteLineQuad(&buffer[static_cast<std::size_t>(firstVertex) + i * 6], points[i], points[i + 1]);
  }
  platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex, needed / 3,
                          {});
}

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3, so offsets to either side of the arrow's
// shaft come out equally long.
std::int32_t RoundOffset(double value) {
  return static_cast<std::int32_t>(std::trunc(value + (value < 0 ? -0.5 : 0.5)));
}

void AddToFront(GameWindow* owner, FrontView* view) {
  if (owner != nullptr && owner->view != nullptr) owner->view->AddFrontView(view);
}

}  // namespace

// ---- SelectedRect ----

void SelectedRect::Show(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  left = l, top = t, right = r, bottom = b;
  const IntPoint a = Project(owner, l, t);
  const IntPoint c = Project(owner, r, b);
  rect = {a.x, a.y, c.x, c.y};
  // Added only on the first call; later calls during a drag just move the points, and Hide has a
  // single entry to remove.
  if (!shown) AddToFront(owner, this);
  shown = true;
}

void SelectedRect::Hide() {
  if (shown && owner != nullptr) owner->RemoveFrontView(this);
  shown = false;
}

void SelectedRect::DrawCustom(platform::GraphicsDevice& device,
                              std::vector<platform::CharaVertex>& buffer,
                              std::int32_t firstVertex) {
  const IntPoint a = Project(owner, left, top);
  const IntPoint c = Project(owner, right, bottom);
  // The rectangle is cut to the screen, so an edge that lies outside is drawn along the screen's
  // border: a left edge at -40 becomes 0.
  const std::int32_t l = std::max(a.x, 0), t = std::max(a.y, 0);
  const std::int32_t r = std::min(c.x, ScreenWidth), b = std::min(c.y, ScreenHeight);
  if (l >= r || t >= b) return;
  const std::uint32_t colour = green ? 0xFF00FF00u : 0xFFFFFF00u;
  DrawStrip(device, buffer, firstVertex,
            {Vertex(l, t, colour), Vertex(l, b, colour), Vertex(r, b, colour), Vertex(r, t, colour),
             Vertex(l, t, colour)});
}

// ---- PathArrow ----

void PathArrow::Show(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                     bool extend) {
  startX = sx, startY = sy, endX = ex, endY = ey;
  if (extend) {
    const double dx = static_cast<double>(ex) - sx, dy = static_cast<double>(ey) - sy;
    // An offset of 300 by 400 is 500 long and gives a tail of 625. Without extend the length from
    // an earlier call stays in force.
    tailLength = std::max(0.0, 1.25 * std::sqrt(dx * dx + dy * dy));
  }
  // The pulse advances with each Show call, not with each draw, and runs from 0 to 32 before it
  // wraps; a newly shown arrow restarts at 0.
  if (++frameCounter > kPulseFrames) frameCounter = 0;
  if (!shown) {
    frameCounter = 0;
    shown = true;
    AddToFront(owner, this);
  }
}

void PathArrow::Hide() {
  if (shown && owner != nullptr) owner->RemoveFrontView(this);
  shown = false;
}

// The x difference goes first into atan2, so the angle counts from straight up: left gives a
// quarter turn, down a half and right three quarters. It uses map points, so scrolling does not
// change it.
double PathArrow::GetAngle() const {
  return std::atan2(static_cast<double>(endX) - startX, static_cast<double>(endY) - startY) + kPi;
}

// A triangle wave: frame 0 gives 0, frame 8 gives 128, frame 16 would give 256 and is capped at
// 255 to stay within one colour byte, and frame 32 is back at 0.
std::uint32_t PathArrow::PulseGreen(std::int32_t frameCounter) {
  return static_cast<std::uint32_t>(std::min((16 - std::abs(frameCounter - 16)) * 16, 255));
}

void PathArrow::DrawCustom(platform::GraphicsDevice& device,
                           std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  const IntPoint s = Project(owner, startX, startY);
  const IntPoint e = Project(owner, endX, endY);
  const double len = std::hypot(static_cast<double>(e.x) - s.x, static_cast<double>(e.y) - s.y);
  // The forward unit vector: the direction convention's angle turned by a
  // quarter, as a step along an angle goes.
  const double a =
      std::atan2(static_cast<double>(e.x) - s.x, static_cast<double>(e.y) - s.y) + kPi + kPi / 2;
  const double fx = std::cos(a), fy = -std::sin(a);
  // The forward vector turned by a quarter; the across offsets below run along it, to both sides
  // of the shaft.
  const double ux = fy, uy = -fx;
  const auto at = [&](double bx, double by, double along, double across) {
    return IntPoint{static_cast<std::int32_t>(bx) + RoundOffset(fx * along + ux * across),
                    static_cast<std::int32_t>(by) + RoundOffset(fy * along + uy * across)};
  };
  // An arrow shorter than its head is stretched to the head's length from the start, so the head
  // keeps its shape. At a length of 300 the base lies 204 from the start; below 96 it sits on the
  // start itself.
  const IntPoint tip = len < kHeadLength ? at(s.x, s.y, kHeadLength, 0) : e;
  const IntPoint base = at(s.x, s.y, std::max(0.0, len - kHeadLength), 0);
  const IntPoint tail = at(s.x, s.y, -tailLength, 0);
  const std::uint32_t colour = 0xFFFF0000u | (PulseGreen(frameCounter) << 8);
  const auto v = [&](IntPoint p) { return Vertex(p.x, p.y, colour); };
  // One unbroken line draws everything, so it runs back over itself: shaft, head, back to the
  // start, the bar across the start, then the tail and the bar across its end. Twelve points make
  // 11 segments, or 66 vertices.
  DrawStrip(device, buffer, firstVertex,
            {v(s), v(tip), v(at(base.x, base.y, 0, 40)), v(at(base.x, base.y, 0, -40)), v(tip),
             v(s), v(at(s.x, s.y, 0, 96)), v(at(s.x, s.y, 0, -96)), v(s), v(tail),
             v(at(tail.x, tail.y, 0, 96)), v(at(tail.x, tail.y, 0, -96))});
}

// ---- ShotTargetFlag ----

void ShotTargetFlag::LoadImage() {
  ReleaseOwnTexture();
  DibSurface surface;
  std::string path = "a_system/lockon.png";
  // The path is reassigned inside the condition, so that afterwards it names the file that was
  // really loaded.
  if (!LoadImageFile(path, surface) && !LoadImageFile(path = FindDataFile("image/lockon"), surface))
    return;
  const std::int32_t w = surface.bitmap.width, h = surface.bitmap.height;
  if (w > 0 && h > 0)
    texture = PictureTextureOrNone(
        CreateTextureFromDib({0, 0, w, h}, surface, kAlphaModeAdd, TextureFrom::Picture), path);
  surface.Release();
}

void ShotTargetFlag::Show(std::int32_t x, std::int32_t y) {
  colour = 0xFFFFFF;
  alpha = 160;
  SetBottomCenter(x, y);
  anchorX = x, anchorY = y;
  // The frame counter doubles as the shown flag, so this test must come before the counter is set
  // to 0; otherwise the flag would never be added.
  if (!IsShown() && owner != nullptr) owner->AddChara(this);
  frameCounter = 0;
}

void ShotTargetFlag::Hide() {
  if (!IsShown()) return;
  frameCounter = Unset;
  if (owner != nullptr) owner->RemoveChara(this, false);
}

void ShotTargetFlag::Act() {
  if (!IsShown()) return;
  if (++frameCounter >= kLifeFrames) {
    Hide();
    return;
  }
  if (frameCounter >= kGreyFrame) colour = 0x808080;
  // The marker hops in a 16-frame triangle wave: frame 3 lifts it 15, frame 8 the full 40, and
  // frame 12 brings it down to 20.
  std::int32_t bob = frameCounter % 16;
  if (bob >= 8) bob = 16 - bob;
  if (owner != nullptr) owner->SetCharaFoot(this, anchorX, anchorY - 5 * bob);
}

// ---- FormationFlash ----

std::int32_t FormationFlash::AlphaAt(std::int32_t frame) {
  // Two peaks 50 frames apart. Frame 10 gives k = 10 and alpha 80; past frame 100 k turns
  // negative, so frame 110 gives -32 + 48 = 16.
  const std::int32_t k = frame < 50 ? 25 - std::abs(frame - 25) : 25 - std::abs(frame - 75);
  return std::max(static_cast<std::int32_t>(std::floor(k / 25.0 * 80)) + 48, 0);
}

CharaImage FormationFlash::GetChip() {
  return CharaImage::Texture(SpotGlowTexture());
}

void FormationFlash::Act() {
  if (++frameCounter > kLifeFrames) {
    // Nothing may touch the flash after this call, since its removal ends its life; hence the
    // return.
    if (owner != nullptr) owner->RemoveChara(this, true);
    return;
  }
  alpha = AlphaAt(frameCounter);
}

// The caller does not own the result, and the pointer is good only while the flash runs. Alpha
// starts at 0, so the flash stays invisible until its first Act sets 51.
FormationFlash* SpawnFormationFlash(GameWindow* owner, std::int32_t x, std::int32_t y) {
  if (owner == nullptr) return nullptr;
  auto* flash = new FormationFlash;
  flash->Setup(owner, x - 50, y - 50, 100, 100);
  flash->alpha = 0;
  flash->colour = 0x00FF00;
  flash->frameCounter = 0;
  owner->AddChara(flash);
  return flash;
}
