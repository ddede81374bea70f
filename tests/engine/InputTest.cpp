// Per-frame input state: held keys, this frame's edges, pointer and touches.

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// A key has a held state and two edges. EndFrame clears the edges and leaves the held state, so
// GetKey stays true across frames while GetKeyDown lasts for one.
TEST(InputTest, KeyEdgesLastOneFrame) {
  Input in;
  in.SetKey(Key::Left, true);
  EXPECT_TRUE(in.GetKey(Key::Left));
  EXPECT_TRUE(in.GetKeyDown(Key::Left));
  EXPECT_FALSE(in.GetKeyUp(Key::Left));
  EXPECT_FALSE(in.GetKey(Key::Right));
  in.EndFrame();
  EXPECT_TRUE(in.GetKey(Key::Left));
  EXPECT_FALSE(in.GetKeyDown(Key::Left));
  // A repeat of a held key is no new press.
  in.SetKey(Key::Left, true);
  EXPECT_FALSE(in.GetKeyDown(Key::Left));
  in.SetKey(Key::Left, false);
  EXPECT_FALSE(in.GetKey(Key::Left));
  EXPECT_TRUE(in.GetKeyUp(Key::Left));
  in.EndFrame();
  EXPECT_FALSE(in.GetKeyUp(Key::Left));
}

// Press and release can both arrive before EndFrame. Both edges must then be visible together
// while held is already false, or a quick tap would be lost.
TEST(InputTest, PointerTapWithinOneFrame) {
  Input in;
  in.PointerDown({10, 20});
  in.PointerUp({12, 22});
  EXPECT_TRUE(in.pointerDownThisFrame());
  EXPECT_TRUE(in.pointerUpThisFrame());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(12, 22));
  in.EndFrame();
  EXPECT_FALSE(in.pointerDownThisFrame());
  EXPECT_FALSE(in.pointerUpThisFrame());
  EXPECT_EQ(in.pointerPosition(), Vec2(12, 22));
}

TEST(InputTest, TouchesAreCappedAndAccelerationKept) {
  Input in;
  // Five more than the limit, so the surplus has to be dropped and not written past the stored
  // touches.
  Touch many[Input::kMaxTouches + 5];
  for (int i = 0; i < Input::kMaxTouches + 5; ++i) many[i].id = i;
  in.SetTouches(many, Input::kMaxTouches + 5);
  EXPECT_EQ(in.touchCount(), Input::kMaxTouches);
  // The ids equal the indexes, so this shows that the first touches are the ones kept.
  EXPECT_EQ(in.touch(Input::kMaxTouches - 1).id, Input::kMaxTouches - 1);
  // A negative count is taken as none and clears the earlier touches.
  in.SetTouches(many, -3);
  EXPECT_EQ(in.touchCount(), 0);

  in.SetAcceleration({0.1f, -0.2f, -0.97f});
  in.EndFrame();
  EXPECT_EQ(in.acceleration(), Vec3(0.1f, -0.2f, -0.97f));
}

TEST(InputTest, KeyNamesRoundTrip) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    Key key = static_cast<Key>(k);
    auto back = KeyFromName(KeyName(key));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, key);
  }
  // The enumerator's spelling is not the key's name here, and unknown or empty names give no key.
  EXPECT_FALSE(KeyFromName("Left"));
  EXPECT_FALSE(KeyFromName(""));
}

class EngineInputTest : public EngineFixture {};

// A press fed before a step is seen by that step's update, and the engine ends the input frame
// before the next one. Hence true, then false over two steps.
TEST_F(EngineInputTest, ComponentsSeeAPressInTheFrameItIsFedBefore) {
  std::vector<bool> downs;
  LoadNew("I", [&](Scene& s) {
    Recorder(s, "r")->onUpdate = [&](RecordingComponent& self) {
      downs.push_back(self.input().GetKeyDown(Key::Space));
    };
  });
  engine->input().SetKey(Key::Space, true);
  Step(2);
  EXPECT_EQ(downs, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace nt::test
