#pragma once

// What the hiring and shop tests share: the links recorded as texts (code
// page 932 turned into UTF-8) and the conversion of content points to the
// screen points the mouse hooks take.

#include <string>
#include <vector>

#include "campaign/windows/CampaignWindowLinks.h"
#include "core/Directions.h"
#include "platform/sys/TextCodec.h"
#include "ui/frame/FrameWnd.h"
#include "world/unit/UnitData.h"

namespace hiringtest {

inline std::string Utf8(const std::string& cp932) {
  return platform::Cp932ToUtf8(cp932);
}

class RecordingLinks : public CampaignWindowLinks {
 public:
  void ShowError(const std::string& text) override { said.push_back("error " + Utf8(text)); }
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value, const std::string& sound) override {
    said.push_back("dialog " + key + " " + std::to_string(kind) + " " + std::to_string(value) +
                   " " + sound + " " + Utf8(text));
  }
  void ShowHelp(const std::string& text) override { help = Utf8(text); }
  void ShowSkillHelp(const std::string& skill, UnitData*) override { help = "skill " + skill; }
  void ShowHoverStatus(UnitData& unit, const IntRect&) override { hoverUnit = &unit; }
  void CloseHoverStatus() override { hoverUnit = nullptr; }
  SpotData* PoliticsSpot() override { return politics; }
  void CallPoliticsEvent() override { said.push_back("politics event"); }
  void RedrawCommandMenu() override {
    ++menuRedraws;
    if (funds != nullptr) fundsAtRedraw.push_back(*funds);
  }
  void RefreshHeroMenu() override {
    if (funds != nullptr) fundsAtRedraw.push_back(*funds);
  }

  std::vector<std::string> said;
  std::string help;
  UnitData* hoverUnit = nullptr;
  SpotData* politics = nullptr;
  int menuRedraws = 0;
  // The funds a menu shows, read whenever one is drawn.
  const std::int32_t* funds = nullptr;
  std::vector<std::int32_t> fundsAtRedraw;
};

// The screen point of a content point of the window (its scroll at 0).
inline IntPoint ContentToScreen(const FrameWnd& window, const IntPoint& content) {
  return {window.rect.left + window.contentRect.left + content.x,
          window.rect.top + window.contentRect.top + content.y};
}

// A press and a release in the middle of the content rectangle.
template <class Window>
void Click(Window& window, const IntRect& content, bool left = true) {
  const IntPoint at = ContentToScreen(
      window, {(content.left + content.right) / 2, (content.top + content.bottom) / 2});
  window.OnPress(left, at.x, at.y);
  window.OnClick(at.x, at.y);
}

}  // namespace hiringtest
