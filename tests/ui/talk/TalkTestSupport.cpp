/*
 * Builds a small scenario in a temporary folder and binds the program-wide talk and picture
 * windows to the test's manager and player. SetUp copies the assets before the skins load, then
 * goes through Reattach, which reads the context before the fonts and windows are made from it.
 * Because the windows are shared between tests, TearDown unbinds them and empties the shared
 * caches before the base fixture goes.
 */
#include "TalkTestSupport.h"

#include <filesystem>

#include "core/image/FaceBitmaps.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameWindow.h"
#include "support/Fixtures.h"
#include "ui/font/UiFonts.h"
#include "ui/picture/PictureWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"
#include "ui/talk/TalkHooks.h"

namespace talktest {

namespace {

void ForEachWindow(void (*action)(FrameWnd&)) {
  action(TheDialogWnd());
  action(TheMessageWnd());
  action(TheChoiceWnd());
  action(TheNameLabelWnd());
  for (PictureWnd& picture : ThePictureWnds()) action(picture);
}

}  // namespace

void TalkTest::CopyAsset(const std::string& path) {
  const auto from = testsupport::SourceDir() / "a_default" / path;
  const auto to = temp_.Path() / "scen" / path;
  std::filesystem::create_directories(to.parent_path());
  // Overwriting lets a test copy the same asset again without an error.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void TalkTest::SetUp() {
  UiTest::SetUp();
  std::filesystem::create_directories(temp_.Path() / "a_system");
  std::filesystem::copy_file(testsupport::SourceDir() / "a_system" / "nextmsg.png",
                             temp_.Path() / "a_system" / "nextmsg.png");
  CopyAsset("face/lisette.png");
  CopyAsset("picture/lisette.png");
  LoadSkins();
  Reattach("");
}

void TalkTest::Reattach(const std::string& contextLines, const std::string& extra) {
  ReadContext(contextLines, extra);
  SetUpWindows();
}

void TalkTest::SetUpWindows() {
  // A test may call Reattach after SetUp has already made the fonts, so the old ones go first.
  DeleteUiFonts();
  CreateUiFonts();
  TheDialogWnd().Setup();
  TheMessageWnd().Setup();
  TheChoiceWnd().Setup();
  TheNameLabelWnd().Setup();
  for (PictureWnd& picture : ThePictureWnds()) picture.Setup();
  GameWindow* owner = &manager_.window;
  TheDialogWnd().Attach(owner, &player_);
  TheMessageWnd().Attach(owner, &player_);
  TheChoiceWnd().Attach(owner, &player_);
  TheNameLabelWnd().Attach(owner, &player_);
  for (PictureWnd& picture : ThePictureWnds()) picture.Attach(owner, &player_);
}

void TalkTest::TearDown() {
  // The windows outlive the test's manager: nothing of it may stay bound.
  ForEachWindow([](FrameWnd& w) {
    w.Close(false);
    w.ReleaseImage();
    w.owner = nullptr;
    w.player = nullptr;
  });
  // The next-page mark holds an image of its own, released besides those of the windows.
  TheMessageWnd().nextMark.ReleaseImage();
  PictureWnd::ResetSharedSettings();
  ResetTalkHooks();
  ClearFaceBitmaps();
  ClearPictureCache();
  UiTest::TearDown();
}

void TalkTest::Click(FrameWnd& window, std::int32_t x, std::int32_t y) {
  window.OnPress(true, x, y);
  window.OnClick(x, y);
}

IntPoint TalkTest::ContentToScreen(const FrameWnd& window, const IntRect& item) {
  // Takes the middle of the item, then adds the content and window origins. An item from 10 to 30
  // in content at 8 of a window at 100 gives x = 128. Scrolling moves the content up, so the
  // offset is taken from y alone.
  return {window.rect.left + window.contentRect.left + (item.left + item.right) / 2,
          window.rect.top + window.contentRect.top + (item.top + item.bottom) / 2 -
              window.ScrollOffset()};
}

}  // namespace talktest
