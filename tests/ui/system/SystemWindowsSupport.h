#pragma once

// The window tests' small world with a game: a scenario of two powers
// (their masters and troops in three territories), the UI fonts, the
// default scenario's skins, and every help, detail, save, load and tool
// window set up and attached to the test's screen, with links that record
// what the windows ask of the layers above.

#include <optional>
#include <string>
#include <vector>

#include "../UiTestSupport.h"
#include "core/Directions.h"
#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"
#include "ui/system/SystemWindowLinks.h"

namespace systemtest {

class FakeLinks : public SystemWindowLinks {
 public:
  std::int32_t PlayMode() const override { return mode; }
  void CloseWindowsBeforeLoad() override { ++closesBeforeLoad; }
  void SetLoadTarget(const std::string& file, std::int32_t marker) override {
    loadFile = file;
    loadMarker = marker;
  }
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value) override {
    dialogs.push_back({text, key, kind, value});
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void CloseAllPictures() override { ++pictureCloses; }
  std::optional<IntRect> UnitHelpAnchor() const override { return anchor; }

  struct Dialog {
    std::string text, key;
    std::int32_t kind = 0, value = 0;
  };
  std::int32_t mode = 1;
  int closesBeforeLoad = 0;
  std::string loadFile;
  std::int32_t loadMarker = 0;
  std::vector<Dialog> dialogs;
  std::vector<std::string> errors;
  int pictureCloses = 0;
  std::optional<IntRect> anchor;
};

class SystemWindowTest : public uitest::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads the scenario with the context lines and the definitions (UTF-8)
  // after the standard world, builds a new game of it and sets every
  // window up and attaches it again.
  void Build(const std::string& contextLines = "", const std::string& extra = "");

  // The screen point of a content point, and the middle of a content
  // rectangle.
  static IntPoint OnScreen(const FrameWnd& window, std::int32_t x, std::int32_t y);
  static IntPoint Middle(const FrameWnd& window, const IntRect& item);
  static void Click(FrameWnd& window, IntPoint point);
  // Pixels of the content surface inside the rect that are not the colour
  // key: something is drawn there.
  static int DrawnPixels(const FrameWnd& window, const IntRect& r);

  FakeLinks links_;
};

}  // namespace systemtest
