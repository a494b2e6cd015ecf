#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "core/files/Scramble.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A buffer with the header space reserved and a payload that covers every
// byte value (so that the shift wraps).
Bytes WithPayload(std::size_t payloadSize) {
  Bytes buffer(ScrambleHeaderSize + payloadSize, 0xEE);
  for (std::size_t i = 0; i < payloadSize; ++i) {
    buffer[ScrambleHeaderSize + i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  return buffer;
}

Bytes PayloadOf(const Bytes& buffer) {
  return Bytes(buffer.begin() + ScrambleHeaderSize, buffer.end());
}

class ScrambleTest : public testing::Test {
 protected:
  void SetUp() override { SeedRand(12345); }
  void TearDown() override { SeedRand(1); }
};

TEST_F(ScrambleTest, RoundTripRestoresThePayload) {
  for (std::size_t payload : {0u, 1u, 27u, 28u, 29u, 255u, 1000u, 5000u}) {
    Bytes buffer = WithPayload(payload);
    const Bytes original = PayloadOf(buffer);
    ScrambleData(buffer.data(), buffer.size());
    if (payload > 0) {
      EXPECT_NE(PayloadOf(buffer), original) << payload;
    }
    const std::size_t length = DescrambleData(buffer.data(), buffer.size());
    ASSERT_EQ(length, payload);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), original) << payload;
  }
}

TEST_F(ScrambleTest, HeaderHoldsMagicAndKeyAndTheShiftUsesTheAbsoluteOffset) {
  Bytes buffer = WithPayload(300);
  const Bytes original = buffer;
  ScrambleData(buffer.data(), buffer.size());

  EXPECT_EQ(buffer[0], 0x01);
  EXPECT_EQ(buffer[1], 0x02);
  EXPECT_EQ(buffer[2], 0x03);
  EXPECT_EQ(buffer[3], 0x04);
  for (std::size_t i = 4; i < 32; ++i) {
    EXPECT_GE(buffer[i], 8) << i;
    EXPECT_LE(buffer[i], 119) << i;
  }
  for (std::size_t o = 32; o < buffer.size(); ++o) {
    const std::uint8_t key = buffer[4 + o % 28];
    ASSERT_EQ(buffer[o], static_cast<std::uint8_t>(original[o] + key)) << "offset " << o;
  }
}

TEST_F(ScrambleTest, KeyComesFromTheEngineGenerator) {
  SeedRand(777);
  std::vector<int> expected;
  for (int i = 0; i < 28; ++i) expected.push_back(static_cast<int>(Rand() / 32768.0 * 112) + 8);

  SeedRand(777);
  Bytes buffer = WithPayload(10);
  ScrambleData(buffer.data(), buffer.size());
  for (int i = 0; i < 28; ++i) EXPECT_EQ(buffer[4 + i], expected[i]) << i;

  // The generator moved on, so the next file gets another key.
  Bytes next = WithPayload(10);
  ScrambleData(next.data(), next.size());
  EXPECT_NE(Bytes(next.begin() + 4, next.begin() + 32),
            Bytes(buffer.begin() + 4, buffer.begin() + 32));
}

TEST_F(ScrambleTest, APrefixDescramblesWithoutTheRest) {
  Bytes file = WithPayload(4000);
  const Bytes payload = PayloadOf(file);
  ScrambleData(file.data(), file.size());

  Bytes prefix(file.begin(), file.begin() + 1024);
  ASSERT_EQ(DescrambleData(prefix.data(), prefix.size()), 992u);
  EXPECT_EQ(Bytes(prefix.begin(), prefix.begin() + 992),
            Bytes(payload.begin(), payload.begin() + 992));
}

TEST_F(ScrambleTest, ExactlyHeaderSizedBufferHoldsOnlyTheHeader) {
  Bytes buffer(32, 0xAB);
  ScrambleData(buffer.data(), buffer.size());
  EXPECT_TRUE(IsScrambled(buffer.data(), buffer.size()));
  EXPECT_EQ(DescrambleData(buffer.data(), buffer.size()), 0u);
}

TEST_F(ScrambleTest, PlainAndShortBuffersPassUnchanged) {
  const Bytes cases[] = {
      Bytes{'w', 'o', 'r', 'l', 'd', ' ', '{', '}'},
      Bytes(100, 'x'),
      Bytes{0x01, 0x02, 0x03, 0x04, 0x10, 0x20},  // magic, but shorter than a header
      Bytes{0x01, 0x02, 0x03},
      Bytes{},
  };
  for (const Bytes& original : cases) {
    Bytes buffer = original;
    EXPECT_EQ(DescrambleData(buffer.data(), buffer.size()), original.size());
    EXPECT_EQ(buffer, original);
  }
}

TEST_F(ScrambleTest, APlainFileStartingWithTheMagicIsTakenAsScrambled) {
  Bytes buffer(40, 0x41);
  buffer[0] = 0x01, buffer[1] = 0x02, buffer[2] = 0x03, buffer[3] = 0x04;
  buffer[12] = 0x11;  // key[8], used by offset 36
  buffer[36] = 0x50;
  EXPECT_TRUE(IsScrambled(buffer.data(), buffer.size()));
  ASSERT_EQ(DescrambleData(buffer.data(), buffer.size()), 8u);
  // Offsets 32..39 use key[4..11]; all are 0x41 except key[8].
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), (Bytes{0, 0, 0, 0, 0x3F, 0, 0, 0}));
}

TEST_F(ScrambleTest, ABufferTooShortForTheHeaderIsNotWritten) {
  Bytes storage(64, 0x5A);
  ScrambleData(storage.data(), 20);
  EXPECT_EQ(storage, Bytes(64, 0x5A));
}

}  // namespace
