#pragma once

// The territory rosters and the war window on a small map of the campaign
// tests: the global windows set up and attached with recording links, the
// map context pointing at the test's table and records, troops made by
// hand, and screen points of cells and buttons.

#include <memory>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "campaign/windows/CharaWnd.h"
#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/WarWnd.h"
#include "core/loop/GameWindow.h"
#include "event/services/TurnQueries.h"
#include "ui/frame/WindowList.h"

namespace rostertest {

// What the windows told the player, one line each: "error TEXT", "dialog KEY
// KIND TEXT SOUND", "status UNIT", "help"... (texts in UTF-8).
class Links : public RosterLinks {
 public:
  void ShowError(const std::string& text) override;
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value, const std::string& sound) override;
  void ResetInputState() override { said.push_back("reset"); }
  FrameWnd* FindWindowAt(std::int32_t x, std::int32_t y) override;
  std::int32_t SupportMode() const override { return supportMode; }
  // Records the unit; opens the sheet when the test gave one, as the
  // status window opens over a roster.
  void ShowUnitStatus(UnitData& unit) override;
  UnitData* StatusUnit() override { return status; }
  void CloseStatus() override { status = nullptr; }

  std::vector<std::string> said;
  std::vector<FrameWnd*> windows;  // front first, for FindWindowAt
  std::int32_t supportMode = 0;
  UnitData* status = nullptr;
  FrameWnd* sheet = nullptr;
};

class Turn : public TurnQueries {
 public:
  std::int32_t Phase() const override { return phase; }
  bool IsGameClear() const override { return cleared; }
  std::int32_t phase = 2;
  bool cleared = false;
};

class RosterTest : public maptest::MapTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses the script and gives the powers their territories; "mine" is
  // the player's.
  void Build(const std::string& script);
  PowerData* Power(const std::string& id, const std::vector<std::string>& spots);
  // A troop of the definitions (the first leads) stationed at the spot,
  // with the troop order.
  UnitData* Troop(const std::string& spot, const std::vector<std::string>& units,
                  std::int32_t order = 10000);
  // The roster of the index opened on the spot and settled at rest.
  CharaWnd& Open(std::int32_t index, const std::string& spot);
  WarWnd& War();
  // The screen point in the middle of a roster's cell.
  IntPoint CellPoint(CharaWnd& roster, std::int32_t cell);
  // The lines said, converted to UTF-8 texts.
  const std::vector<std::string>& Said() const { return links_.said; }

  // Puts the windows on a screen with a view and the player's open-window
  // list, so that their order in front of each other counts.
  void OnScreen();

  Links links_;
  Turn turnQueries_;
  PowerData* mine_ = nullptr;
  GameWindow* owner_ = nullptr;
  WindowList* openWindows_ = nullptr;

 private:
  std::unique_ptr<GameWindow> screen_;
  std::unique_ptr<WindowList> screenList_;
};

}  // namespace rostertest
