/*
 * Checks that the static vibration calls reach the backend registered with the engine and are
 * harmless when there is none. The headless backend records the calls for the first test; the
 * second runs on an engine without one.
 */
#include <gtest/gtest.h>

#include "core/RunFixture.h"
#include "platform/HeadlessVibration.h"
#include "services/Vibration.h"

namespace nt::test {
namespace {

using game::Vibration;

class VibrationTest : public RunFixture {
 protected:
  platform::HeadlessVibration& device() {
    return static_cast<platform::HeadlessVibration&>(*engine->services().Get<VibrationBackend>());
  }
};

TEST_F(VibrationTest, BothCallsReachTheBackend) {
  Vibration::Vibrate(500);
  // Kept in a separate list, so the 0 does not appear among the durations.
  Vibration::VibrateIOS(0);
  EXPECT_EQ(device().vibrations(), std::vector<int64_t>{500});
  EXPECT_EQ(device().frequencyCalls(), std::vector<int>{0});
  EXPECT_TRUE(capture->Contains("Vibrate 500 ms"));
}

// A plain engine has no vibrator: the calls do nothing.
class VibrationWithoutBackendTest : public EngineFixture {};

TEST_F(VibrationWithoutBackendTest, CallsAreIgnored) {
  ASSERT_EQ(engine->services().Get<VibrationBackend>(), nullptr);
  Vibration::Vibrate(500);
  Vibration::VibrateIOS(0);
  SUCCEED();
}

}  // namespace
}  // namespace nt::test
