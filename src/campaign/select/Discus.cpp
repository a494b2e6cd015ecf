/*
 * Builds, animates and draws one scenario disc. Init collects the face names, takes the feathered
 * disc picture from a cache shared between discs and renders two labels with their glows. From
 * then on the frame counter drives the motion: Act loads a new face into one of two slots every
 * 512 frames and advances the counter, and DrawCustom derives the angle and the alphas from it.
 * InitDiscusFaceSettings has to run before Init, because the labels are measured and drawn with
 * the shared font. SetHover and Select reach the surrounding screen through the hooks.
 */
#include "campaign/select/Discus.h"

#include <cmath>
#include <utility>

#include "campaign/select/DiscImageEffects.h"
#include "campaign/select/DiscMotion.h"
#include "campaign/select/ScenarioOrder.h"
#include "core/files/DataFile.h"
#include "core/image/ImageFile.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/TexturedQuad.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"

namespace {

constexpr std::int32_t kDiscSide = 200;
constexpr std::uint32_t kLabelKey = 0x010000;  // RGB(0, 0, 1) as a colour value
// Nearly black yet different from kLabelKey, so keying out the background leaves the edge in
// place.
constexpr std::uint32_t kLabelEdge = 0x101010;

// State common to the discs: a picture is feathered once and kept under its name, while the key
// and the font are set by InitDiscusFaceSettings and dropped by ResetDiscusShared.
struct Shared {
  std::map<std::string, std::unique_ptr<DibSurface>> pictures;
  std::uint32_t faceKey = 0x000001;  // 0xRRGGBB
  std::shared_ptr<platform::Font> font;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

// The whole surface as a texture keeping its own alpha: the engine's own
// drawing, or with a path the picture of that file (null when the texture
// budget has no room for it).
TextureObject* UploadKeepingAlpha(const DibSurface& surface, const std::string& path = {}) {
  const std::int32_t w = surface.bitmap.width;
  const std::int32_t h = surface.bitmap.height;
  if (w <= 0 || h <= 0) return nullptr;
  TextureObject* texture =
      path.empty() ? CreateTextureObject(w, h)
                   : PictureTextureOrNone(CreateTextureObject(w, h, TextureFrom::Picture), path);
  if (texture != nullptr) UploadDibRaw({0, 0, w, h}, surface, texture);
  return texture;
}

// A label of the text with a 32-pixel margin, and its glow.
void MakeLabel(const std::string& text, TextureObject*& label, TextureObject*& glow,
               IntRect& rect) {
  Shared& shared = TheShared();
  DibSurface board;
  // Measuring needs a drawing context with the font selected, so a 1 x 1 board serves for that
  // before the full-sized one is made.
  CreateDibDC(board, 1, 1);
  platform::Size size{0, 0};
  if (board.dc != nullptr && shared.font != nullptr) {
    board.dc->SelectFont(shared.font);
    size = board.dc->MeasureText(text);
  }
  // The margin leaves room for the halo: text of 100 x 24 gives a board of 164 x 88. With nothing
  // measured the board is 64 x 64.
  const std::int32_t w = size.width + 64;
  const std::int32_t h = size.height + 64;
  rect = {0, 0, w, h};
  CreateDibDC(board, w, h);
  if (board.dc == nullptr) return;
  board.dc->FillRect({0, 0, w, h}, kLabelKey);
  if (shared.font != nullptr) board.dc->SelectFont(shared.font);
  board.dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  // A dark edge one pixel around the letters keeps them readable on their
  // own lit glow.
  board.dc->SetTextColour(kLabelEdge);
  for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    board.dc->DrawText(text, {dx, dy, w + dx, h + dy}, format);
  }
  board.dc->SetTextColour(0xFFFFFF);
  board.dc->DrawText(text, {0, 0, w, h}, format);
  label = CreateTextureFromDib({0, 0, w, h}, board, kLabelKey);

  DibSurface halo;
  CreateDibDC(halo, w, h);
  MakeGlowImage(halo.bitmap, board.bitmap);
  glow = UploadKeepingAlpha(halo);
  halo.Release();
  board.Release();
}

void Release(TextureObject*& texture) {
  if (texture != nullptr) ReleaseTextureObject(texture);
  // With the pointer cleared, a second call does nothing.
  texture = nullptr;
}

std::uint32_t White(std::int32_t alpha) {
  // Alpha 128 gives 0x80FFFFFF; the mask keeps the value within one byte.
  return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFFu;
}

}  // namespace

void InitDiscusFaceSettings(GameData& data) {
  Shared& shared = TheShared();
  const ScriptBlock key = data.GetContextList("face_colorkey");
  // A list of another length leaves the key as it was. Values 255, 0, 255 give 0xFF00FF.
  if (key.items.size() == 3) {
    const std::uint32_t r = ListItem(key, 0).number & 0xFF;
    const std::uint32_t g = ListItem(key, 1).number & 0xFF;
    const std::uint32_t b = ListItem(key, 2).number & 0xFF;
    shared.faceKey = (r << 16) | (g << 8) | b;
  }
  if (shared.font == nullptr) {
    platform::FontSpec spec;
    spec.face = "Arial";
    spec.height = 24;
    shared.font = platform::Font::Create(spec);
  }
}

void ResetDiscusShared() {
  Shared& shared = TheShared();
  for (auto& [name, picture] : shared.pictures) picture->Release();
  shared.pictures.clear();
  shared.faceKey = 0x000001;
  shared.font.reset();
}

Discus::~Discus() {
  Release(faceA_);
  Release(faceB_);
  Release(name_);
  Release(nameGlow_);
  Release(help_);
  Release(helpGlow_);
}

void Discus::Init(GameWindow* window, GameData& data, DiscusHooks* hooks,
                  const std::string& scenario, std::int32_t centreX, std::int32_t centreY) {
  data_ = &data;
  hooks_ = hooks;
  scenario_ = scenario;

  faces.clear();
  for (const std::string& unit : ListTexts(data.GetScenarioMulti(scenario))) {
    // A face given for this scenario wins over the unit's general one.
    std::string face = data.GetProperty(unit, "face@" + scenario, "unit").text;
    if (face.empty()) face = data.GetProperty(unit, "face", "unit").text;
    faces.push_back(face);
  }
  faceIndex = 0;

  std::string pictureName = data.GetOwnProperty(scenario, "discus", "scenario").text;
  if (pictureName.empty()) pictureName = "discus";
  Shared& shared = TheShared();
  auto cached = shared.pictures.find(pictureName);
  const std::string path = FindDataFile("image/" + pictureName);
  if (cached == shared.pictures.end()) {
    auto picture = std::make_unique<DibSurface>();
    // Feathering happens here and not on a cache hit, since a second run would soften the rim
    // further. A picture that fails to load is cached too, so later discs do not try it again.
    if (LoadImageFile(path, *picture)) {
      FeatherDiscImage(picture->bitmap);
    }
    cached = shared.pictures.emplace(pictureName, std::move(picture)).first;
  }
  ReleaseOwnTexture();
  texture = UploadKeepingAlpha(*cached->second, path);
  discRect_ = {0, 0, cached->second->bitmap.width, cached->second->bitmap.height};

  MakeLabel(data.GetProperty(scenario, "name", "scenario").text, name_, nameGlow_, nameRect_);
  MakeLabel(data.GetOwnProperty(scenario, "help", "scenario").text, help_, helpGlow_, helpRect_);

  Chara::Setup(window, 0, 0, kDiscSide, kDiscSide);
  // Setup was given position (0, 0), so the real place is set after it: centre (150, 175) gives
  // {50, 75, 250, 275}.
  rect = {centreX - kDiscSide / 2, centreY - kDiscSide / 2, centreX + kDiscSide / 2,
          centreY + kDiscSide / 2};
}

void Discus::Restart() {
  // Frame 0 makes the next Act load faces[0] into slot A; an old face in slot B is not drawn
  // before frame 512.
  frame = 0;
  faceIndex = 0;
  hovered = false;
}

bool Discus::HitTest(std::int32_t x, std::int32_t y) const {
  return DiscHitTest(rect, x, y);
}

void Discus::SetHover(bool on) {
  hovered = on;
  if (hooks_ == nullptr || data_ == nullptr) return;
  if (!on) {
    hooks_->ClosePrologue();
    return;
  }
  const std::string caption = data_->GetProperty(scenario_, "name", "scenario").text;
  hooks_->ShowPrologue(ScenarioDescription(*data_, scenario_), caption);
  hooks_->PlaySe("cursor8");
}

void Discus::Select() {
  if (hooks_ == nullptr) return;
  hooks_->ChooseScenario(scenario_);
  hooks_->PlaySe("decide1");
}

void Discus::LoadFace(TextureObject*& slot, IntRect& slotRect) {
  // faces must not be empty, or the modulo divides by zero; Act checks this. The index moves on
  // before the picture is loaded, so after a failed load the next call takes the following face.
  const std::string entry = faces[static_cast<std::size_t>(faceIndex)];
  faceIndex = (faceIndex + 1) % static_cast<std::int32_t>(faces.size());
  DibSurface face;
  const std::string path = FindDataFile("face/" + entry);
  if (!LoadImageFile(path, face)) return;
  MaskFaceCircle(face.bitmap, TheShared().faceKey);
  if (slot == nullptr) {
    slotRect = {0, 0, face.bitmap.width, face.bitmap.height};
    slot = UploadKeepingAlpha(face, path);
  } else {
    // The texture is reused, so later faces are written into the rectangle of the first face
    // loaded into this slot.
    UploadDibRaw(slotRect, face, slot);
  }
  face.Release();
}

void Discus::Act() {
  if (!faces.empty()) {
    // Each slot is changed while its alpha is 0: slot A at frames 0, 1024 and so on, slot B at
    // 512, 1536 and so on. With three faces, A gets 0, B 1, A 2, B 0.
    if (frame % 1024 == 0) LoadFace(faceA_, faceARect_);
    if (frame % 1024 == 512) LoadFace(faceB_, faceBRect_);
  }
  frame = NextDiscFrame(frame);
}

void Discus::DrawCustom(platform::GraphicsDevice& device,
                        std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  const float cx = static_cast<float>(rect.left + (rect.right - rect.left) / 2);
  const float cy = static_cast<float>(rect.top + (rect.bottom - rect.top) / 2);
  const float hw = static_cast<float>(std::abs(rect.right - rect.left) / 2);
  const float hh = static_cast<float>(std::abs(rect.bottom - rect.top) / 2);
  const double angle = DiscAngle(frame, hovered) * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  const QuadCorner local[4] = {{-hw - 0.5f, -hh - 0.5f},
                               {hw - 0.5f, -hh - 0.5f},
                               {-hw - 0.5f, hh - 0.5f},
                               {hw - 0.5f, hh - 0.5f}};
  std::array<QuadCorner, 4> turned;
  // The corners are rotated about the disc's centre with y pointing up; subtracting y converts to
  // the screen's downward axis, so a growing angle turns counter-clockwise.
  for (std::size_t i = 0; i < 4; ++i) {
    const float x = local[i].x * c - local[i].y * s;
    const float y = local[i].x * s + local[i].y * c;
    turned[i] = {cx + x, cy - y};
  }
  DrawTexturedQuad(device, buffer, firstVertex, turned, White(255), texture);

  // Draws an image at its own size, centred on cx and upright, so faces and labels do not turn
  // with the disc.
  auto centred = [&](const IntRect& size, float centreY, std::int32_t alpha,
                     const TextureObject* image) {
    const float w = static_cast<float>((size.right - size.left) / 2);
    const float h = static_cast<float>((size.bottom - size.top) / 2);
    DrawTexturedRect(device, buffer, firstVertex, cx - w, centreY - h, cx + w, centreY + h,
                     White(alpha), image);
  };
  if (faceA_ != nullptr) centred(faceARect_, cy, FaceAlphaA(frame), faceA_);
  if (faceB_ != nullptr && frame >= 512) centred(faceBRect_, cy, FaceAlphaB(frame), faceB_);
  // The label's centre lies a quarter of its height inside the disc's rectangle: a label 88 high
  // reaches from 66 pixels above the bottom edge to 22 below it. The help line mirrors this at the
  // top.
  const float nameY = static_cast<float>(rect.bottom - (nameRect_.bottom - nameRect_.top) / 4);
  // Each glow lies under its label, so that the lit halo never covers the
  // letters.
  centred(nameRect_, nameY, NameGlowAlpha(frame, hovered), nameGlow_);
  centred(nameRect_, nameY, 255, name_);
  const float helpY = static_cast<float>(rect.top + (helpRect_.bottom - helpRect_.top) / 4);
  centred(helpRect_, helpY, HelpGlowAlpha(frame, hovered), helpGlow_);
  centred(helpRect_, helpY, 255, help_);
}
