#pragma once

// A territory's icon on the strategy map, drawn from the image atlas, with
// its five parts. It is a node of the road graph: its neighbours are the
// shown roads that touch it, in the order they were shown.

#include <cstdint>
#include <string>

#include "campaign/map/SpotParts.h"
#include "core/Unset.h"
#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "flow/SpotElm.h"

class GameData;
class SpotData;

class Spot : public SpotElm, public NoDeletedObject {
 public:
  // A blank icon that Load fills; data resolves the names read.
  explicit Spot(GameData* data = nullptr);
  Spot(SpotData& record, GameWindow* window);
  ~Spot() override;

  // Counts every territory icon made or destroyed: a list of icons kept
  // while it stays the same still holds only icons that live
  // (TerritoryIcons).
  static std::uint64_t Generation();

  Kind GetKind() const override { return Kind::Territory; }
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return -1; }
  void Show(bool force) override;
  void Hide() override;
  void Load(std::istream& in, GameWindow* window, bool skip) override;
  void Save(std::ostream& out) const override;

  void SetImage(const std::string& name);
  // The territory's display name; empty without a record.
  std::string GetDisplayName() const;
  void ShowMark(std::int32_t kind);
  void ShowInColour(std::uint32_t rgb);
  void SetBattle(bool attacker);

  // Centre of the rectangle, halves rounded toward minus infinity.
  std::int32_t CentreX() const;
  std::int32_t CentreY() const;
  // The rectangle the icon is drawn over this frame (hop and swell).
  IntRect DrawnRect() const;

  GameData* data = nullptr;
  SpotData* spot = nullptr;
  ChipUV chip{};
  std::string image;
  std::int32_t bounce = Unset;
  std::int32_t pulse = Unset;
  SpotLabel label;
  SpotFlag flag;
  SpotMark mark;
  SpotFire fire;
  SpotBloom bloom;

 private:
  void PlaceFromDefinition(GameWindow* window);
  void TakeImage();
  void SetUpParts(GameWindow* window);
};

// The icon's size from its definition: "w" (else "big", else 32) by "h"
// (else "big", else 32), each at most a picture's side
// (defbounds::kPictureSide).
void SpotIconSize(const SpotData& record, std::int32_t& width, std::int32_t& height);

// A territory's coordinates and sizes are kept within this many pixels of
// the origin when read, so that the drawing's sums and differences of
// positions stay within 32-bit integers.
inline constexpr std::int32_t kMapCoordinateLimit = 1'000'000;
