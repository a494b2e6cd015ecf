#pragma once

// A scenario disc of the selection screen: a turning round picture with the
// faces of the scenario's featured characters cross-fading over its middle,
// the scenario's name below and its help line above, each with a pulsing
// glow. Pointing at it turns it three times as fast and shows the
// scenario's description; clicking it starts a new game of it. Built once
// during loading and kept for the whole run.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "core/image/DibSurface.h"
#include "core/view/A_Chara.h"
#include "core/loop/NoDeletedObject.h"

class GameData;
struct TextureObject;

// What a disc does on the screen around it: the prologue band, the sound,
// and the choice of its scenario.
class DiscusHooks {
 public:
  virtual ~DiscusHooks() = default;
  virtual void ShowPrologue(const std::string& /*body*/, const std::string& /*caption*/) {}
  virtual void ClosePrologue() {}
  virtual void PlaySe(const std::string& /*name*/) {}
  // The pending scenario set and the fade to the loading scene started.
  virtual void ChooseScenario(const std::string& /*scenario*/) {}
};

class Discus : public A_Chara, public NoDeletedObject {
 public:
  Discus() = default;
  ~Discus() override;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override { return {}; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  void Init(GameWindow* window, GameData& data, DiscusHooks* hooks, const std::string& scenario,
            std::int32_t centreX, std::int32_t centreY);
  bool HitTest(std::int32_t x, std::int32_t y) const;
  void SetHover(bool on);
  void Select();
  // On every entry into the selection screen: counters and hover back to 0.
  void Restart();

  const std::string& Scenario() const { return scenario_; }
  std::int32_t frame = 0;
  std::int32_t faceIndex = 0;
  bool hovered = false;
  std::vector<std::string> faces;

 private:
  void LoadFace(TextureObject*& slot, IntRect& slotRect);

  GameData* data_ = nullptr;
  DiscusHooks* hooks_ = nullptr;
  std::string scenario_;
  TextureObject* faceA_ = nullptr;
  TextureObject* faceB_ = nullptr;
  TextureObject* name_ = nullptr;
  TextureObject* nameGlow_ = nullptr;
  TextureObject* help_ = nullptr;
  TextureObject* helpGlow_ = nullptr;
  IntRect discRect_{};
  IntRect faceARect_{};
  IntRect faceBRect_{};
  IntRect nameRect_{};
  IntRect helpRect_{};
};

// The face colour key from the context list "face_colorkey" (three values),
// else (0, 0, 1); and the label font. Once, before the discs are built.
void InitDiscusFaceSettings(GameData& data);
// Forgets the shared disc pictures, the key and the font (tests, shutdown).
void ResetDiscusShared();
