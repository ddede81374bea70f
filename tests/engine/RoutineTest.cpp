// Timed routines: waits on scaled game time, next-frame waits, and their end
// with the owner.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Routine.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Writes "Resumed" into the call log when its wait is over.
class Waiter : public Component {
 public:
  Waiter(std::shared_ptr<CallLog> log, float seconds) : log_(std::move(log)), seconds_(seconds) {}
  int stage = 0;
  bool startInUpdate = false;

  void OnStart() override {
    if (!startInUpdate) StartRoutine(Wait());
  }
  void OnUpdate() override {
    log_->Add("Update");
    if (startInUpdate && !started_) {
      started_ = true;
      StartRoutine(Wait());
    }
  }

 private:
  Routine Wait() {
    stage = 1;
    co_await WaitSeconds{seconds_};
    stage = 2;
    log_->Add("Resumed");
  }
  std::shared_ptr<CallLog> log_;
  float seconds_;
  bool started_ = false;
};

class Ticker : public Component {
 public:
  int ticks = 0;
  std::vector<int64_t> frames;
  void OnStart() override { StartRoutine(Tick()); }

 private:
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
      frames.push_back(time().frameCount);
    }
  }
};

class RoutineTest : public EngineFixture {
 protected:
  Waiter* AddWaiter(float seconds, bool inUpdate = false) {
    Waiter* w = nullptr;
    LoadNew("R", [&](Scene& s) {
      w = s.CreateObject("w")->AddComponent<Waiter>(calls, seconds);
      w->startInUpdate = inUpdate;
    });
    return w;
  }
  // Frame index (0-based) in which "Resumed" was logged, or -1.
  int ResumeFrame() const {
    int frame = -1;
    for (const auto& e : calls->entries()) {
      if (e == "Update") ++frame;
      if (e == "Resumed") return frame;
    }
    return -1;
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Waiter* w = AddWaiter(1.0f);
  EXPECT_EQ(w->stage, 1);
}

TEST_F(RoutineTest, WaitFromStartStepEndsWhenGameTimeHasPassed) {
  Waiter* w = AddWaiter(1.0f);
  Step(3, 0.25f);
  EXPECT_EQ(w->stage, 1);
  Step(1, 0.25f);
  EXPECT_EQ(w->stage, 2);
  EXPECT_EQ(ResumeFrame(), 3);  // the fourth frame brings game time to 1 s
}

TEST_F(RoutineTest, WaitFromPerFrameStepDoesNotCountItsOwnFrame) {
  // Started in frame 0's per-frame step, at game time 0.5: a one-second
  // wait is over at game time 1.5, the frame at index 2.
  Waiter* w = AddWaiter(1.0f, /*inUpdate=*/true);
  Step(2, 0.5f);
  EXPECT_EQ(w->stage, 1);
  Step(1, 0.5f);
  EXPECT_EQ(w->stage, 2);
  EXPECT_EQ(ResumeFrame(), 2);
}

TEST_F(RoutineTest, WaitLongerThanOneFrameTimeIsNotCutShort) {
  Waiter* w = AddWaiter(1.0f, /*inUpdate=*/true);
  Step(1, 1.0f);
  EXPECT_EQ(w->stage, 1);
  Step(1, 1.0f);
  EXPECT_EQ(w->stage, 2);
}

TEST_F(RoutineTest, WaitAtSixtyFramesPerSecondTakesSixtyFrames) {
  Waiter* w = AddWaiter(1.0f);
  Step(59, 1.0f / 60.0f);
  EXPECT_EQ(w->stage, 1);
  Step(1, 1.0f / 60.0f);
  EXPECT_EQ(w->stage, 2);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTheWait) {
  Waiter* w = AddWaiter(0.5f);
  engine->time().timeScale = 0;
  Step(100, 0.1f);
  EXPECT_EQ(w->stage, 1);
  engine->time().timeScale = 0.5f;
  Step(9, 0.1f);
  EXPECT_EQ(w->stage, 1);
  Step(1, 0.1f);
  EXPECT_EQ(w->stage, 2);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Ticker* t = nullptr;
  LoadNew("R", [&](Scene& s) { t = s.CreateObject("t")->AddComponent<Ticker>(); });
  EXPECT_EQ(t->ticks, 0);
  Step(5);
  EXPECT_EQ(t->ticks, 5);
  EXPECT_EQ(t->frames, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  // Time scale does not hold frame waits.
  engine->time().timeScale = 0;
  Step(2);
  EXPECT_EQ(t->ticks, 7);
}

TEST_F(RoutineTest, RoutineStopsWhenItsOwnerGoes) {
  Ticker* t = nullptr;
  Ticker* other = nullptr;
  LoadNew("R", [&](Scene& s) {
    t = s.CreateObject("t")->AddComponent<Ticker>();
    other = s.CreateObject("other")->AddComponent<Ticker>();
  });
  Step(2);
  ASSERT_EQ(t->ticks, 2);
  scene().Destroy(t);
  Step(1);  // t is freed at the end of this frame, its routine first
  Step(3);
  EXPECT_EQ(other->ticks, 6);
  EXPECT_EQ(scene().routines().size(), 1u);

  scene().Destroy(&other->gameObject());
  Step(2);
  EXPECT_EQ(scene().routines().size(), 0u);
}

TEST_F(RoutineTest, SceneLoadEndsEveryRoutine) {
  AddScene("Other", [](Scene& s) { s.CreateObject("x"); });
  LoadNew("R", [&](Scene& s) { s.CreateObject("t")->AddComponent<Ticker>(); });
  Step(2);
  engine->LoadScene("Other");
  EXPECT_EQ(scene().routines().size(), 0u);
  Step(2);
}

}  // namespace
}  // namespace nt::test
