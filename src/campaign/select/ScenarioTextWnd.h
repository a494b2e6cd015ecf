#pragma once

// The prologue windows of the selection screen: the description of the
// scenario under the pointer, with its name as the caption, in the skin
// "prologue". ScenarioTextWnd is a tall window right of the scenario lists;
// ScenarioText2Wnd a band across the bottom of the screen under the discs.
// Both fly in again whenever their text changes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/IntRect.h"
#include "ui/fade/FadeWnd.h"

class GameData;

class ScenarioTextWnd : public FadeWnd {
 public:
  virtual void Setup();
  // The framework's attach; the prologue font ("font_prologue", else the
  // 16-pixel interface font, made once for the run) and the body colour
  // ("color_prologue" with exactly three values).
  void AttachTo(GameData& data, GameWindow* owner, WindowList* player);
  // Lays out and paints; a null body lays out without painting.
  void SetText(const std::string& caption, const std::string* body);
  virtual void ShowText(const std::string* body, const std::string& caption);

 protected:
  virtual bool IsBand() const { return false; }
  IntRect captionRect_{};
};

class ScenarioText2Wnd : public ScenarioTextWnd {
 public:
  void Setup() override;
  void ShowText(const std::string* body, const std::string& caption) override;

 protected:
  bool IsBand() const override { return true; }
};

// The prologue font and colour, back to none and black (tests, shutdown).
void ResetPrologueSettings();
