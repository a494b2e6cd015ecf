#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiMusic.h"
#include "platform/audio/MidiWeight.h"
#include "support/MidiFiles.h"
#include "support/TempDir.h"

namespace {

using platform::MidiMusic;
using platform::MidiWeight;
using namespace testsupport;

MidiWeight Weigh(const std::string& file) {
  MidiWeight weight;
  EXPECT_TRUE(platform::WeighMidi(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), &weight));
  return weight;
}

TEST(MidiWeightTest, CountsTheEventsThePlayerKeepsAndTheBusiestMoment) {
  // Running status, a program change of one data byte, a system exclusive
  // message, a text and a tempo change, and the end of the track.
  const std::string track = std::string("\x00\x90\x3C\x64\x00\x3E\x64\x00\x3E\x00", 10) +
                            std::string("\x00\xC0\x05\x00\xF0\x03\x01\x02\xF7", 9) +
                            std::string("\x00\xFF\x01\x04text\x00\xFF\x51\x03\x07\xA1\x20", 15);
  const MidiWeight weight = Weigh(MidiFile(track));
  EXPECT_EQ(weight.events, 8u);
  EXPECT_EQ(weight.notes, 2u);  // a velocity of 0 is a note off
  EXPECT_EQ(weight.systemExclusives, 1u);
  EXPECT_EQ(weight.burstSteps, weight.sendSteps);  // all at the start

  // The same notes a beat apart fall in windows of their own, unless the
  // tempo makes a beat shorter than the window.
  const MidiWeight apart = Weigh(MidiFile(MidiNotes(50, 96)));
  EXPECT_EQ(apart.notes, 50u);
  EXPECT_EQ(apart.burstSteps * 50, apart.sendSteps);
  const std::string fast = std::string("\x00\xFF\x51\x03\x00\x00\x01", 7) + MidiNotes(50, 96);
  const MidiWeight together = Weigh(MidiFile(fast));
  EXPECT_EQ(together.burstSteps, together.sendSteps);
}

class MidiBoundsTest : public testing::Test {
 protected:
  void SetUp() override {
    device_ = platform::AudioDevice::Open();
    ASSERT_NE(device_, nullptr);
    music_ = std::make_unique<MidiMusic>(*device_);
    ASSERT_TRUE(music_->IsUsable());
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    return dir_.Write(name, bytes).string();
  }
  TempDir dir_;
  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<MidiMusic> music_;
};

TEST_F(MidiBoundsTest, APieceIsRefusedPastItsMemoryOrItsBusiestMoment) {
  struct Case {
    const char* name;
    std::string file;
    bool loads;
  };
  const Case cases[] = {
      // 20,000 notes at once: every one takes a voice in one callback.
      {"20,000 notes at once", MidiFile(MidiNotes(20'000, 0)), false},
      {"20,000 notes a beat apart", MidiFile(MidiNotes(20'000, 96)), true},
      // Each kept as a record of its own: some 15 MB.
      {"160,000 program changes", MidiFile(MidiEvents(160'000, 96, "\xC0\x01")), false},
      {"a note", MidiFile(MidiNotes(1, 0)), true},
  };
  for (const Case& c : cases) {
    MidiWeight weight;
    EXPECT_EQ(music_->Load(Write("piece.mid", c.file), &weight), c.loads) << c.name;
    EXPECT_EQ(music_->LastRefusal(),
              c.loads ? MidiMusic::Refusal::kNone : MidiMusic::Refusal::kTooCostly)
        << c.name;
    EXPECT_GT(weight.events, 0u) << c.name;
  }
}

TEST_F(MidiBoundsTest, AResetFileIsPlayedOnlyWithinItsSmallBound) {
  // The engine's own reset file: a system-on message and every channel's
  // controllers reset.
  std::string controllers;
  for (int channel = 0; channel < 16; ++channel)
    controllers += std::string("\x00", 1) + static_cast<char>(0xB0 | channel) + "\x79" +
                   std::string("\x00", 1);
  MidiWeight weight;
  EXPECT_TRUE(
      music_->PlayReset(Write("reset.mid", MidiFile("\x00" + kGmSystemOn + controllers)), &weight));
  EXPECT_LT(MidiMusic::ResetSteps(weight), MidiMusic::kMostResetSteps / 20);
  // 500 system-on messages: each resets every channel (some 10 ms).
  EXPECT_FALSE(
      music_->PlayReset(Write("reset.mid", MidiFile(MidiEvents(500, 0, kGmSystemOn))), &weight));
  EXPECT_EQ(music_->LastRefusal(), MidiMusic::Refusal::kTooCostly);
  EXPECT_EQ(weight.systemExclusives, 500u);
}

}  // namespace
