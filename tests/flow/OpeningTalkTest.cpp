// The default scenario's opening event on the real windows: its title card,
// talks with faces, name labels and a picture, its notices and its choice
// show one after another, each answered as a player would, and the event
// runs to its end. With RENDER_TEST_PNG_DIR set, a frame of each is saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TalkTestSupport.h"
#include "core/loop/FrameHost.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "ui/picture/PictureWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"
#include "world/power/PowerData.h"

namespace {

using uitest::Cp;

class OpeningTalkTest : public talktest::TalkTest, public FrameHost {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    for (const char* folder : {"face", "picture"}) {
      const auto from = testsupport::SourceDir() / "a_default" / folder;
      for (const auto& entry : std::filesystem::directory_iterator(from))
        CopyAsset(std::string(folder) + "/" + entry.path().filename().string());
    }
    // The default scenario's scripts, with the player leading the kingdom.
    SetCurrentGameData(nullptr);
    data_ = std::make_unique<GameData>();
    SetCurrentGameData(data_.get());
    ScriptFileReader reader(data_->Database());
    reader.BeginPass(false);
    const std::string folder = (testsupport::SourceDir() / "a_default" / "script").string() + "/";
    for (const std::string& file : ListScriptFiles(folder))
      ASSERT_FALSE(reader.ParseFile(file).has_value()) << file;
    data_->ReadContextSettings();
    // A blank record of the kingdom: the opening reads its money and
    // territories.
    auto* altea = new PowerData;
    altea->id = "altea";
    altea->gameData = data_.get();
    data_->powers.emplace("altea", MakeRecordPtr(altea));
    data_->playerPower = altea;
    SetUpWindows();

    flow.Init(&manager_, &manager_.window, data_.get());
    flow.windowScreen.AttachWindows(&manager_.window, &player_);
    flow.playMode = 1;
    WindowActive = true;
    manager_.task.SetHost(this);
    manager_.task.SetFps(1000);
    manager_.task.AddTask(&flow);
  }
  void TearDown() override {
    manager_.task.SetHost(nullptr);
    TalkTest::TearDown();
  }

  // ---- FrameHost: after every frame, the player's part ----
  Message PumpMessage() override { return Message::None; }
  void RestoreLostDevice() override {}
  bool IsDeviceLost() override { return false; }
  void ClearToBlack() override {}
  void Present() override {}
  void RequestClose() override {}
  void FrameDone() override {
    if (++frames_ > 6000 || flow.stack.Empty()) {
      manager_.runState = 2;
      return;
    }
    ChoiceWnd& choice = TheChoiceWnd();
    DialogWnd& dialog = TheDialogWnd();
    MessageWnd& message = TheMessageWnd();
    if (choice.IsOpen()) {
      Shot("opening_choice");
      choices_.push_back(choice.optionCount);
      // The second option keeps the story on the strategy map.
      const IntPoint p = ContentToScreen(choice, choice.optionRects[1]);
      Click(choice, p.x, p.y);
    } else if (dialog.IsOpen() && dialog.counter >= 12) {
      dialogs_.push_back(dialog.windowRect.right);
      Shot("opening_dialog_" + std::to_string(dialogs_.size()));
      dialog.PressConfirm();
    } else if (message.showing && message.IsMarkShown() && ++markFrames_ > 6) {
      markFrames_ = 0;
      ++talks_;
      for (std::int32_t i = 0; i < message.lineCount; ++i)
        EXPECT_LE(message.lineRects[i].right - 40, message.contentRect.right) << "talk " << talks_;
      if (TheNameLabelWnd().IsOpen()) speakers_.insert(TheNameLabelWnd().labelName);
      for (PictureWnd& picture : ThePictureWnds())
        if (picture.IsOpen(true)) pictures_.insert(picture.GetPictureName());
      Shot("opening_talk_" + std::to_string(talks_));
      Click(message, message.rect.left + 200, message.rect.top + 100);
    } else if (flow.messageWait && !message.IsOpen() && ++cardFrames_ > 40) {
      // The title card holds until the player clicks.
      Shot("opening_title");
      cards_++;
      flow.messageWait = false;
    }
  }

  void Shot(const std::string& name) {
    if (saved_.insert(name).second) SaveShot(name);
  }

  GameEvent flow;
  int frames_ = 0, markFrames_ = 0, cardFrames_ = 0, talks_ = 0, cards_ = 0;
  std::vector<std::int32_t> choices_, dialogs_;
  std::set<std::string> speakers_, pictures_, saved_;
};

TEST_F(OpeningTalkTest, TheOpeningShowsItsCardTalksNoticesPictureAndChoice) {
  flow.StartEvent("opening", nullptr, nullptr, false);
  manager_.task.Run();
  EXPECT_TRUE(flow.stack.Empty()) << "stopped after " << frames_ << " frames";
  EXPECT_EQ(cards_, 1);
  EXPECT_EQ(talks_, 6);  // two narrations, two talks (the second of two parts), the answer
  EXPECT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(choices_, std::vector<std::int32_t>{2});
  EXPECT_EQ(data_->GetVar("opening_choice").number, 1);
  EXPECT_EQ(speakers_, (std::set<std::string>{"lisette", "alnos"}));
  EXPECT_EQ(pictures_, std::set<std::string>{"lisette"});
  // The event's end left the talk windows closing and no lock behind.
  EXPECT_FALSE(TheMessageWnd().IsOpen(true));
  EXPECT_FALSE(TheDialogWnd().IsPending());
}

}  // namespace
