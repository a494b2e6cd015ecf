/*
 * Brings the shared help, save, load, tool and detail windows into a known state for each test and
 * unbinds them afterwards. SetUp registers the links and runs Build, which reads the small world,
 * starts a new game, then sets up and attaches the windows; a test may call Build again with more
 * definitions. The windows live longer than the test, so TearDown has to undo these bindings. The
 * other helpers turn content points into screen points, click there and count drawn pixels.
 */
#include "SystemWindowsSupport.h"

#include "core/loop/GameWindow.h"
#include "ui/detail/Detail2Wnd.h"
#include "ui/detail/DetailWnd.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SaveWnd.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/ToolWnd.h"
#include "world/ContextSettings.h"

namespace systemtest {

namespace {

// Two powers: Altea (master リゼット at the castle with a knight's troop)
// and Gald (master at the fort), and a neutral village.
constexpr const char* kWorld = R"(
scenario w {
  name = 辺境
  spot = castle, fort, village;
  power = altea, gald;
}
power altea {
  name = アルテア
  master = lisette
  member = castle
  head = 王女
  diplo = gald*50
}
power gald {
  name = ガルド
  master = varkas
  member = fort
}
spot castle {
  name = 王都
  gain = 300
  castle = 30
  capacity = 10
  member = lisette, alnos
}
spot fort {
  name = 砦
  member = varkas
}
spot village {
  name = 村
}
class soldier {
  name = 兵士
}
unit lisette {
  name = リゼット
  class = soldier
  talent = on
  member = soldier*3
}
unit alnos {
  name = アルノス
  class = soldier
  talent = on
}
unit varkas {
  name = ヴァルカス
  class = soldier
  talent = on
}
)";

// A window that Build attaches must be listed here too, or it keeps pointers into a finished test.
void ForEachWindow(void (*action)(FrameWnd&)) {
  action(TheHelpWnd());
  action(TheSaveWnd());
  action(TheLoadWnd());
  action(TheToolWnd());
  action(TheDetailWnd());
  action(TheDetail2Wnd());
}

}  // namespace

void SystemWindowTest::SetUp() {
  UiTest::SetUp();
  LoadSkins();
  SetSystemWindowLinks(&links_);
  Build();
}

void SystemWindowTest::TearDown() {
  // The windows outlive the test's manager: nothing of it may stay bound.
  ForEachWindow([](FrameWnd& w) {
    w.Close(false);
    w.ReleaseImage();
    w.owner = nullptr;
    w.player = nullptr;
  });
  SetSystemWindowLinks(nullptr);
  // Deleted after the images are released, whose drawing contexts may still have these fonts
  // selected.
  DeleteUiFonts();
  UiTest::TearDown();
}

void SystemWindowTest::Build(const std::string& contextLines, const std::string& extra) {
  ReadContext(contextLines, std::string(kWorld) + extra);
  data_->SetScenarioName("w");
  data_->InitRecordTables();
  data_->NewGame("w");
  // On a second Build the fonts of the first still exist.
  DeleteUiFonts();
  CreateUiFonts();
  TheHelpWnd().Setup();
  TheSaveWnd().Setup();
  TheLoadWnd().Setup();
  TheToolWnd().Setup();
  TheDetailWnd().Setup();
  TheDetail2Wnd().Setup();
  GameWindow* owner = &manager_.window;
  TheHelpWnd().Attach(owner, &player_);
  TheSaveWnd().Attach(owner, &player_);
  TheLoadWnd().Attach(owner, &player_);
  TheToolWnd().Attach(owner, &player_);
  TheDetailWnd().Attach(owner, &player_);
  TheDetail2Wnd().Attach(owner, &player_);
}

// The window must be at rest, since rect changes during its flight. With rect at (100, 50),
// contentRect at (10, 30) and a scroll of 36, content (200, 89) is screen (310, 133).
IntPoint SystemWindowTest::OnScreen(const FrameWnd& window, std::int32_t x, std::int32_t y) {
  return {window.rect.left + window.contentRect.left + x,
          window.rect.top + window.contentRect.top + y - window.ScrollOffset()};
}

IntPoint SystemWindowTest::Middle(const FrameWnd& window, const IntRect& item) {
  return OnScreen(window, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

void SystemWindowTest::Click(FrameWnd& window, IntPoint point) {
  // The answer is dropped: the release follows even if nothing took the press.
  window.OnPress(true, point.x, point.y);
  window.OnClick(point.x, point.y);
}

// The rect is in content coordinates, without scrolling. Parts beyond the bitmap are skipped, so a
// rect wholly outside counts 0.
int SystemWindowTest::DrawnPixels(const FrameWnd& window, const IntRect& r) {
  const BitmapDescription& bitmap = window.ContentSurface().bitmap;
  int count = 0;
  for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, bitmap.height); ++y) {
    for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, bitmap.width); ++x) {
      const std::size_t stride = static_cast<std::size_t>(bitmap.widthBytes) / 4;
      const std::uint32_t pixel = bitmap.bits[static_cast<std::size_t>(y) * stride + x];
      count += (pixel & 0xFFFFFF) != kWindowKeyPixel;
    }
  }
  return count;
}

}  // namespace systemtest
