#include "core/view/GameView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/Chara.h"
#include "core/view/EdgePanel.h"
#include "core/view/FrontView.h"

namespace {

constexpr float kOneDegree = std::numbers::pi_v<float> / 180.0f;

// The ground plane z = 0.
platform::Plane Ground() {
  return platform::PlaneFromPoints({-100, 100, 0}, {-100, -100, 0}, {100, -100, 0});
}

// Where the line of sight through a screen point meets the ground, in
// device units (the screen's calibrated square spans -1..1); (0, 0) when
// it does not.
platform::Vec3 GroundUnder(float sx, float sy, const platform::Viewport& viewport,
                           const platform::Matrix& projection, const platform::Matrix& view) {
  const platform::Matrix world;
  const platform::Vec3 near = platform::Unproject({sx, sy, 0}, viewport, projection, view, world);
  const platform::Vec3 far = platform::Unproject({sx, sy, 1}, viewport, projection, view, world);
  return platform::PlaneIntersectLine(Ground(), near, far).value_or(platform::Vec3{});
}

std::int32_t ViewTrunc(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The perspective of the camera. Its field of view makes the calibrated eye
// distance show exactly one world pixel a screen pixel (a hair above 45
// degrees with the calibration's step), so that sprites land on whole
// pixels at the normal zoom.
platform::Matrix CameraProjection() {
  const float base = std::fabs(CameraBaseZ);
  const float fov = base > 0 ? 2.0f * std::atan(1.0f / base) : 45.0f * kOneDegree;
  return platform::MatrixPerspectiveFovLH(fov, 1.0f, 0.5f, ZoomOption ? 100.0f : 10.0f);
}

// The item goes where a stable sort of the list with it would put it. A
// list whose order still holds (depths that do not change, the strategy
// map's) takes it at its place, in one pass; one whose order the items'
// moves have spoilt (a battle's units go by their feet) is sorted again
// whole, as the order drawn depends on it. The pass is a script's work when
// a command adds the item: a unit for every 4 items looked at.
template <typename T, typename Less>
void InsertSorted(std::vector<T*>& list, T* item, Less less) {
  // A unit for each item the order check reads through its pointer (a cache
  // miss each once the list is long), more for a sort when the order is spoilt.
  WorkMeter::ChargeEach(1 + list.size(), 1);
  if (std::is_sorted(list.begin(), list.end(), less)) {
    list.insert(std::upper_bound(list.begin(), list.end(), item, less), item);
    return;
  }
  list.push_back(item);
  WorkMeter::ChargeEach(list.size(), static_cast<std::int64_t>(std::bit_width(list.size())));
  std::stable_sort(list.begin(), list.end(), less);
}

}  // namespace

GameView::GameView()
    : screenWidth(ScreenWidth),
      screenHeight(ScreenHeight),
      cameraDistance(CameraBaseZ),
      vertices(static_cast<std::size_t>(std::max(VertexCapacity, 0))) {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  screenMatrix =
      platform::MatrixScaling(2.0f / w, -2.0f / h, 1.0f) * platform::MatrixTranslation(-1, 1, 0);
  SetScroll(0, 0);
  SetCamera(CameraBaseZ);
}

GameView::~GameView() {
  Clear();
  FreeBackgroundPicture();
  ReleaseTextureGrid(pictureGrid);
  ReleaseTextureGrid(mapGrid);
  ReleaseTextureGrid(preparedGrid);
  delete ownedEdge;
}

platform::Viewport GameView::ScreenViewport() const {
  return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight), 0, 1};
}

void GameView::StartScene(GameWindow* window, std::int32_t kind, void* data) {
  owner = window;
  FreeBackgroundPicture();
  backgroundKind = kind;
  backgroundStage = kind == kBattleFloor ? static_cast<GameStage*>(data) : nullptr;
  backgroundPicture =
      kind == kPicture || kind == kMapPicture ? static_cast<DibSurface*>(data) : nullptr;
  activeEdge = nullptr;
  scrollX = scrollY = 0;
  listCounter = 0;
  floorCacheValid = false;
  extraObjects.clear();
  floorVertexCount = 0;
  tiltFlags[0] = tiltFlags[1] = 0;
  shakeCounter = 0;
  shakeShown = false;
  UploadBackground();
}

void GameView::Clear() {
  if (backgroundKind == kPicture && pictureShown) ReleaseTextureGrid(pictureGrid);
  FreeBackgroundPicture();
  backgroundKind = kNoBackground;
  backgroundStage = nullptr;
  pictureShown = false;
  activeEdge = nullptr;
  frontViews.clear();
  frontCharas.clear();
  backCharas.clear();
}

void GameView::FreeBackgroundPicture() {
  if (backgroundPicture == nullptr) return;
  backgroundPicture->Release();
  delete backgroundPicture;
  backgroundPicture = nullptr;
}

void GameView::SetScroll(std::int32_t x, std::int32_t y) {
  scrollX = x;
  scrollY = y;
  floorCacheValid = false;
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  worldMatrix = platform::MatrixScaling(2.0f / w, -2.0f / h, -CameraBaseZ / h) *
                platform::MatrixTranslation(-(2.0f / w * static_cast<float>(x) + 1.0f),
                                            2.0f / h * static_cast<float>(y) + 1.0f, 0.0f);
}

void GameView::SetCamera(float distance) {
  cameraDistance = distance;
  floorCacheValid = false;
  cameraView = platform::MatrixLookAtLH({0, 0, distance}, {0, 0, 0}, {0, 1, 0});
  const platform::Vec3 tiltedEye = platform::TransformCoord(
      {0, 0, distance}, platform::MatrixRotationX(-static_cast<float>(tiltAngle) * kOneDegree));
  tiltedView = platform::MatrixLookAtLH(tiltedEye, {0, 0, 0}, {0, 1, 0});
  tiltedViewInverse = platform::MatrixInverse(tiltedView).value_or(platform::Matrix{});
  projection = CameraProjection();
  extents = ComputeExtents(cameraView, projection);
  tiltedExtents = ComputeExtents(tiltedView, projection);
}

IntRect GameView::ComputeExtents(const platform::Matrix& view, const platform::Matrix& proj) const {
  const platform::Viewport viewport = ScreenViewport();
  const double w = screenWidth, h = screenHeight;
  const platform::Vec3 top = GroundUnder(0, 0, viewport, proj, view);
  const platform::Vec3 bottom =
      GroundUnder(0, static_cast<float>(screenHeight), viewport, proj, view);
  IntRect result;
  result.top = ViewTrunc(h / 2 * (top.y - 1) + 0.5);
  result.left = -ViewTrunc(w / 2 * (top.x + 1) + 0.5);
  result.right = result.left;
  result.bottom = -ViewTrunc((bottom.y + 1) * h / 2 + 0.5);
  return result;
}

IntRect GameView::GetViewRect() const {
  return tiltFlags[0] != 0 && tiltFlags[1] != 0 ? tiltedExtents : extents;
}

IntPoint GameView::ScreenToWorld(std::int32_t screenX, std::int32_t screenY) const {
  const platform::Viewport viewport = ScreenViewport();
  const platform::Vec3 origin = GroundUnder(0, 0, viewport, projection, cameraView);
  const platform::Vec3 point = GroundUnder(static_cast<float>(screenX), static_cast<float>(screenY),
                                           viewport, projection, cameraView);
  IntRect visible;
  if (owner != nullptr) {
    visible = owner->GetVisibleRect();
  } else {
    const IntRect e = GetViewRect();
    visible = {-e.left, -e.top, screenWidth + e.right, screenHeight + e.bottom};
  }
  const double w = std::int64_t{visible.right} - visible.left;
  const double h = std::int64_t{visible.bottom} - visible.top;
  // A camera that sees no ground has no points to give.
  if (origin.x == 0 || origin.y == 0) return {};
  return {ViewTrunc(w / (2 * -origin.x) * (point.x - origin.x) + 0.5),
          -ViewTrunc(h / (2 * origin.y) * (point.y - origin.y) + 0.5)};
}

IntPoint GameView::WorldToScreen(std::int32_t worldX, std::int32_t worldY) const {
  const platform::Vec3 p =
      platform::Project({static_cast<float>(worldX), static_cast<float>(worldY), 0},
                        ScreenViewport(), projection, cameraView, worldMatrix);
  return {ViewTrunc(p.x + 0.5), ViewTrunc(p.y + 0.5)};
}

void GameView::AddFrontView(FrontView* view) {
  WorkMeter::ChargeEach(1 + frontViews.size(), 1);
  frontViews.erase(std::remove(frontViews.begin(), frontViews.end(), view), frontViews.end());
  view->z = listCounter;
  listCounter += 10;
  InsertSorted(frontViews, view, [](const FrontView* a, const FrontView* b) {
    return a->layer != b->layer ? a->layer < b->layer : a->z < b->z;
  });
}

void GameView::RemoveFrontView(FrontView* view) {
  WorkMeter::ChargeEach(1 + frontViews.size(), 1);
  const auto it = std::find(frontViews.begin(), frontViews.end(), view);
  if (it != frontViews.end()) frontViews.erase(it);
}

void GameView::AddChara(Chara* chara) {
  listCounter += 10;
  chara->serial = listCounter;
  std::vector<Chara*>& list = chara->GetDepth() < 0 ? backCharas : frontCharas;
  InsertSorted(list, chara, [](Chara* a, Chara* b) {
    const std::int32_t da = a->GetDepth(), db = b->GetDepth();
    return da != db ? da < db : a->serial < b->serial;
  });
}

void GameView::RemoveChara(Chara* chara) {
  WorkMeter::ChargeEach(1 + frontCharas.size() + backCharas.size(), 1);
  for (std::vector<Chara*>* list : {&frontCharas, &backCharas})
    list->erase(std::remove(list->begin(), list->end(), chara), list->end());
}

void GameView::Shake(std::int32_t frames, std::int32_t amplitude) {
  if (shakeCounter == 0) {
    shakeAngle = std::numbers::pi / 4 + Rand() / 32768.0 * (std::numbers::pi / 2);
  }
  // A script's frame count near the int32 bound would overflow with the
  // phase added.
  shakeCounter = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{frames} + shakeCounter % 5, INT32_MIN, INT32_MAX));
  shakeAmplitude = amplitude;
}

void GameView::StepShake() {
  shakeShown = shakeCounter > 0;
  if (!shakeShown) return;
  --shakeCounter;
  if (shakeCounter % 5 == 0) shakeAngle = -shakeAngle;
}

void GameView::SetBackgroundImage(DibSurface* surface) {
  if (backgroundKind == kPicture) ReleasePictureData();
  FreeBackgroundPicture();
  backgroundPicture = surface;
  backgroundKind = kPicture;
  floorCacheValid = false;
  floorVertexCount = 0;
  UploadBackground();
}

void GameView::ReleasePictureData() {
  ReleaseTextureGrid(pictureGrid);
  pictureShown = false;
}

void GameView::SetViewEdge(DibSurface* surface, EdgePanel* panel) {
  ReleaseTextureGrid(preparedGrid);
  pictureRefused = false;
  if (surface != nullptr) {
    pictureRefused = !UploadDibToTextureGrid(preparedGrid, *surface);
    surface->Release();
    delete surface;
  }
  activeEdge = nullptr;
  delete ownedEdge;
  ownedEdge = panel;
}

void GameView::UploadBackground() {
  if (backgroundKind != kPicture && backgroundKind != kMapPicture) return;
  TextureGrid& grid = backgroundKind == kPicture ? pictureGrid : mapGrid;
  if (backgroundKind == kMapPicture && !grid.IsEmpty()) {
    FreeBackgroundPicture();
    pictureShown = true;
    return;
  }
  // A grid is filled only when empty; one left from before is let go.
  ReleaseTextureGrid(grid);
  pictureRefused = false;
  if (backgroundPicture == nullptr) {
    MoveTextureGrid(preparedGrid, grid);
  } else {
    pictureRefused = !UploadDibToTextureGrid(grid, *backgroundPicture);
    FreeBackgroundPicture();
  }
  pictureShown = true;
}
