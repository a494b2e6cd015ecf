#include "core/WorkMeter.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

struct Overrun : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Throw(void* context) {
  throw Overrun(static_cast<const char*>(context));
}

class WorkMeterTest : public testing::Test {
 protected:
  void TearDown() override { WorkMeter::Close(); }
};

TEST_F(WorkMeterTest, ClosedEveryChargeIsFree) {
  WorkMeter::Charge(std::numeric_limits<std::int64_t>::max());
  WorkMeter::ChargeEach(std::numeric_limits<std::uint64_t>::max(), 1000);
  EXPECT_FALSE(WorkMeter::IsOpen());
  EXPECT_EQ(WorkMeter::Left(), 0);
}

TEST_F(WorkMeterTest, TheChargePastTheWorkCallsTheHandlerWithItsContext) {
  static char name[] = "run";
  WorkMeter::Open(100, &Throw, name);
  WorkMeter::Charge(60);
  WorkMeter::ChargeBytes(64 * 20 - 1);  // 20 units: one and one for each whole 32 bytes
  EXPECT_EQ(WorkMeter::Left(), 0);
  try {
    WorkMeter::ChargeText("");  // an empty text is still looked at
    FAIL() << "no overrun";
  } catch (const Overrun& e) {
    EXPECT_STREQ(e.what(), "run");
  }
  // Past the work it stays past: every later charge ends the run again.
  EXPECT_THROW(WorkMeter::Charge(1), Overrun);
  WorkMeter::Close();
  WorkMeter::Charge(1);
}

TEST_F(WorkMeterTest, AProductOfSizesSaturatesInsteadOfWrapping) {
  static char name[] = "product";
  WorkMeter::Open(std::numeric_limits<std::int64_t>::max() - 1, &Throw, name);
  // 2^62 × 8 wraps to 0 in 64 bits: it must still go past any work.
  EXPECT_THROW(WorkMeter::ChargeEach(std::uint64_t{1} << 62, 8), Overrun);
  WorkMeter::Open(10, &Throw, name);
  WorkMeter::ChargeEach(5, 2);
  EXPECT_EQ(WorkMeter::Left(), 0);
  WorkMeter::ChargeEach(0, 1000);
  EXPECT_EQ(WorkMeter::Left(), 0);
}

}  // namespace
