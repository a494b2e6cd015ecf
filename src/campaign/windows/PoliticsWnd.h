#pragma once

// Politics ("内政") and the camp ("キャンプ"): the command window built from
// the scenario's entry list, three values an entry (label, target, help
// key): a territory's entry opens its politics-unit grid (PoliWnd), a
// variable's entry shows the number the variable holds, and the label "@"
// without a territory leaves a gap. A player with a power (or without a
// hero) gets the politics list; a lone hero gets the camp list.

#include <array>
#include <cstdint>
#include <string>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"
#include "ui/frame/FixedTexts.h"

class GameData;
class PoliWnd;

class PoliticsWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxEntries = 50;
  static constexpr std::int32_t kSpotEntry = 0;
  static constexpr std::int32_t kVariableEntry = 1;

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  // The menus it stands beside and the grid it opens.
  void SetPartners(FrameWnd* commandMenu, FrameWnd* heroMenu, PoliWnd* grid);
  // From a screen point (flying in), or sliding in beside its menu.
  void Open(const IntPoint* from);
  void BuildList(bool onlyIfOpen, bool redraw);
  // Camp mode: the player plays a hero without a power.
  bool IsCampMode() const;

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  std::int32_t pressedEntry = Unset;
  std::int32_t hoverEntry = Unset;
  std::int32_t entryCount = 0;
  FixedTexts<kMaxEntries> entryTargets;
  FixedTexts<kMaxEntries> entryHelpKeys;
  std::array<std::int32_t, kMaxEntries> entryKinds{};
  std::array<IntRect, kMaxEntries> entryRects{};

 private:
  void DrawEntry(std::int32_t index, bool pressed);
  std::int32_t EntryAt(std::int32_t x, std::int32_t y, bool spotsOnly);

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"PoliticsWnd::links"};
  FrameWnd* commandMenu_ = nullptr;
  FrameWnd* heroMenu_ = nullptr;
  PoliWnd* grid_ = nullptr;
  std::array<std::string, kMaxEntries> labels_;
  IntRect flagRect_{};
  IntRect titleRect_{};
};
