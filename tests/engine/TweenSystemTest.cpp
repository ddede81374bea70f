// Position shakes: bounded, fading offsets that end exactly where they began,
// also when shakes overlap; scaled time, capacity, bad requests and
// destroyed objects.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/ParticleCollision.h"
#include "engine/ParticleSystem.h"
#include "engine/TweenSystem.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Drives position shakes frame by frame and compares each object's local position with the one it
// had before the shake. The constructor loads a scene with an empty builder; a test then places
// objects with Object(), starts shakes through tweens() and advances time with Step(). Offsets are
// random, so the tests check bounds, durations and counts while a shake runs, and exact equality
// once it has ended. Step counts are chosen from the shake's duration at 60 frames per second,
// usually with a few frames to spare.
class TweenSystemTest : public EngineFixture {
 protected:
  TweenSystemTest() { LoadNew("Tweens", [](Scene&) {}); }

  TweenSystem& tweens() { return scene().GetSystem<TweenSystem>(); }
  // The scene owns the object, so the returned reference must not be used after the frame in which
  // the object is destroyed.
  Transform& Object(const std::string& name, const Vec3& local) {
    Transform& t = scene().CreateObject(name)->transform();
    t.SetLocalPosition(local);
    return t;
  }
};

TEST_F(TweenSystemTest, AShakeStaysWithinItsFadingAmplitudeAndEndsExactlyAtTheStart) {
  const Vec3 start(1.25f, -2.5f, 3);
  Transform& t = Object("cam", start);
  ASSERT_TRUE(tweens().ShakePosition(t, {0.5f, 0.25f}, 0.2f));

  bool moved = false;
  int frames = 0;
  float elapsed = 0;
  while (tweens().IsShaking(t)) {
    // Stops the test if the shake never ends, which would otherwise loop forever.
    ASSERT_LT(frames, 100);
    // Taken before Step() because the fade only shrinks during the frame, which makes this an
    // upper bound for the offset that follows. After 6 frames 0.1 s have passed, left is 0.5, and
    // x may be off by at most 0.25 and y by 0.125.
    const float left = 1.0f - elapsed / 0.2f;  // the fraction at the frame's start
    Step();
    ++frames;
    elapsed += kDt;
    const Vec3 d = t.localPosition() - start;
    EXPECT_LE(std::fabs(d.x), 0.5f * left + 1e-5f);
    EXPECT_LE(std::fabs(d.y), 0.25f * left + 1e-5f);
    EXPECT_EQ(d.z, 0.0f);
    if (d.x != 0 || d.y != 0) moved = true;
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(frames, 12, 1);  // 0.2 s at 60 frames per second
  // Compared without tolerance: rounding left over from adding and removing offsets would let an
  // object creep away over many shakes.
  EXPECT_EQ(t.localPosition(), start);
  Step(5);
  EXPECT_EQ(t.localPosition(), start);
}

TEST_F(TweenSystemTest, OverlappingShakesCombineAndEndAtTheFirstShakesStart) {
  const Vec3 start(0, 4, -14.7f);
  Transform& t = Object("cam", start);
  tweens().ShakePosition(t, {0.5f, 0.5f}, 0.2f);
  // Three frames are 0.05 s, so the first shake still has about 0.15 s to run when the second
  // begins.
  Step(3);
  // Begins while the first runs: its start is not the shaken position.
  tweens().ShakePosition(t, {1, 1}, 0.5f);
  EXPECT_EQ(tweens().activeShakes(), 2);
  float biggest = 0;
  for (int i = 0; i < 40 && tweens().IsShaking(t); ++i) {
    Step();
    const Vec3 d = t.localPosition() - start;
    // The two amplitudes add up at worst: 0.5 + 1.
    EXPECT_LE(std::fabs(d.x), 1.5f + 1e-5f);
    biggest = std::max(biggest, std::fabs(d.x));
    // The first shake ends around frame 12 and the second around frame 33, so a single remaining
    // shake is the second, with amplitude 1. An offset left behind by the first could break this
    // tighter bound.
    if (tweens().activeShakes() == 1) {
      EXPECT_LE(std::fabs(d.x), 1.0f + 1e-5f);
    }
  }
  EXPECT_GT(biggest, 0.0f);
  EXPECT_FALSE(tweens().IsShaking(t));
  EXPECT_EQ(t.localPosition(), start);
}

TEST_F(TweenSystemTest, ShakesOfDifferentObjectsAreIndependent) {
  Transform& a = Object("a", {1, 0, 0});
  Transform& b = Object("b", {0, 1, 0});
  tweens().ShakePosition(a, {1, 1}, 0.1f);
  tweens().ShakePosition(b, {1, 1}, 0.3f);
  Step(8);  // a is done, b still shakes
  EXPECT_EQ(a.localPosition(), Vec3(1, 0, 0));
  EXPECT_TRUE(tweens().IsShaking(b));
  Step(12);
  EXPECT_EQ(b.localPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenSystemTest, ShakesRunOnScaledGameTime) {
  Transform& t = Object("cam", {0, 0, 0});
  tweens().ShakePosition(t, {1, 1}, 0.1f);
  engine->time().timeScale = 0;
  Step();
  const Vec3 held = t.localPosition();
  Step(30);
  EXPECT_TRUE(tweens().IsShaking(t));
  EXPECT_EQ(t.localPosition(), held);

  engine->time().timeScale = 0.5f;  // 0.1 s of game time takes 12 frames
  int frames = 0;
  while (tweens().IsShaking(t) && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 12, 1);
  EXPECT_EQ(t.localPosition(), Vec3(0, 0, 0));
}

TEST_F(TweenSystemTest, BadRequestsAreRefusedAndLeaveTheObjectAlone) {
  Transform& t = Object("cam", {2, 2, 2});
  // Zero, negative and NaN durations are separate cases because NaN fails every ordered
  // comparison, so a test for "at most zero" alone would let it through.
  EXPECT_FALSE(tweens().ShakePosition(t, {1, 1}, 0));
  EXPECT_FALSE(tweens().ShakePosition(t, {1, 1}, -1));
  EXPECT_FALSE(tweens().ShakePosition(t, {1, 1}, NAN));
  EXPECT_FALSE(tweens().ShakePosition(t, {NAN, 1}, 1));
  EXPECT_FALSE(tweens().ShakePosition(t, {1, INFINITY}, 1));
  GameObject* prefab = scene().CreatePrefab("template");
  EXPECT_FALSE(tweens().ShakePosition(prefab->transform(), {1, 1}, 1));
  EXPECT_EQ(tweens().activeShakes(), 0);
  Step(3);
  EXPECT_EQ(t.localPosition(), Vec3(2, 2, 2));
}

TEST_F(TweenSystemTest, CapacityIsFixedAndAFullSystemRefusesWithOneWarning) {
  std::vector<Transform*> objects;
  for (int i = 0; i < TweenSystem::kCapacity; ++i) {
    objects.push_back(&Object(fmt::format("o{}", i), {float(i), 0, 0}));
    ASSERT_TRUE(tweens().ShakePosition(*objects.back(), {1, 1}, 0.5f));
  }
  Transform& extra = Object("extra", {0, 0, 0});
  EXPECT_FALSE(tweens().ShakePosition(extra, {1, 1}, 0.5f));
  // This object is already shaking, which shows that the limit counts shakes and not objects.
  EXPECT_FALSE(tweens().ShakePosition(*objects[0], {1, 1}, 0.5f));
  // Two requests were refused, but only the first is reported; the total on the next line proves
  // the second was silent.
  EXPECT_EQ(Warnings("TweenSystem: 64 shakes already running; shake of \"extra\" dropped"), 1);
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);

  Step(40);
  EXPECT_EQ(tweens().activeShakes(), 0);
  for (int i = 0; i < TweenSystem::kCapacity; ++i) EXPECT_EQ(objects[i]->localPosition(), Vec3(float(i), 0, 0));
  EXPECT_TRUE(tweens().ShakePosition(extra, {1, 1}, 0.5f));
}

TEST_F(TweenSystemTest, ADestroyedObjectsShakesAreDropped) {
  Transform& gone = Object("gone", {0, 0, 0});
  Transform& child = scene().CreateObject("child", &gone)->transform();
  Transform& stays = Object("stays", {5, 0, 0});
  tweens().ShakePosition(gone, {1, 1}, 1);
  tweens().ShakePosition(child, {1, 1}, 1);
  tweens().ShakePosition(stays, {1, 1}, 0.2f);
  Step(2);
  scene().Destroy(&gone.gameObject());  // the child goes with it
  // The reference is still usable here because no frame has ended since Destroy(), yet the request
  // must already be refused.
  EXPECT_FALSE(tweens().ShakePosition(gone, {1, 1}, 1));
  Step(1);
  EXPECT_EQ(tweens().activeShakes(), 1);
  Step(20);
  EXPECT_EQ(tweens().activeShakes(), 0);
  EXPECT_EQ(stays.localPosition(), Vec3(5, 0, 0));
}

// Destroys whatever its particles strike.
class Destroyer : public Component {
 public:
  void OnParticleCollision(const ParticleCollision& c) override { scene().Destroy(c.other); }
};

TEST_F(TweenSystemTest, AnObjectDestroyedAfterTheTweensSteppedIsDroppedBeforeItIsFreed) {
  // The tweens step before the particles (made first), so the particle hit
  // destroys the object after this frame's shake step; it is freed at the
  // end of the same frame.
  Transform& t = Object("gone", {0, 0, 10});
  t.gameObject().AddComponent<SphereCollider>()->radius = 1;
  // The tiny amplitude keeps the sphere in the particle's path while it shakes.
  ASSERT_TRUE(tweens().ShakePosition(t, {0.01f, 0.01f}, 1));

  GameObject* gunObj = scene().CreateObject("gun");
  auto* gun = gunObj->AddComponent<ParticleSystem>();
  gun->Stop();
  gun->shape.enabled = false;
  gun->main.startSpeed = 100;
  gun->main.simulationSpace = ParticleSimulationSpace::World;
  gun->collision.enabled = true;
  gun->collision.sendCollisionMessages = true;
  gunObj->AddComponent<Destroyer>();
  gun->Emit(1);

  // One long frame carries the particle 100 * 0.25 = 25 units, past the sphere around z = 10. The
  // 1 s shake would still have 0.75 s left, so a count of zero comes from the destruction and not
  // from the shake running out.
  Step(1, 0.25f);
  EXPECT_EQ(scene().FindAny("gone"), nullptr);
  EXPECT_EQ(tweens().activeShakes(), 0);
  Step(3);
  // The freed transform's slot serves another object.
  Transform& other = Object("other", {1, 1, 1});
  EXPECT_TRUE(tweens().ShakePosition(other, {1, 1}, 0.05f));
  Step(5);
  EXPECT_EQ(other.localPosition(), Vec3(1, 1, 1));
}

TEST_F(TweenSystemTest, ShakingAddsAMarkerOnceAndCopiesDoNotCarryIt) {
  Transform& t = Object("cam", {0, 0, 0});
  tweens().Prepare(t);
  tweens().ShakePosition(t, {1, 1}, 0.1f);
  tweens().ShakePosition(t, {1, 1}, 0.1f);
  int markers = 0;
  // Walks all components, since GetComponent returns a single one and would hide a duplicate
  // marker.
  for (const auto& c : t.gameObject().components()) markers += dynamic_cast<TweenTarget*>(c.get()) != nullptr;
  EXPECT_EQ(markers, 1);
  GameObject* copy = scene().Instantiate(t.gameObject());
  EXPECT_EQ(copy->GetComponent<TweenTarget>(), nullptr);
}

TEST_F(TweenSystemTest, TheSameSeedReplaysTheSameShake) {
  // Each run builds its own engine, so nothing but the seed can differ. The builder sets t, which
  // is null until LoadScene has run it.
  auto run = [](uint64_t seed) {
    Engine e(seed);
    Transform* t = nullptr;
    e.RegisterScene("S", [&](Scene& s) { t = &s.CreateObject("cam")->transform(); });
    e.LoadScene("S");
    e.scene()->GetSystem<TweenSystem>().ShakePosition(*t, {1, 1}, 0.1f);
    std::vector<Vec3> path;
    for (int i = 0; i < 6; ++i) {
      e.Step(1.0f / 60.0f);
      path.push_back(t->localPosition());
    }
    return path;
  };
  EXPECT_EQ(run(3), run(3));
  // Without this, a shake that ignored the seed would pass the check above.
  EXPECT_NE(run(3), run(4));
}

}  // namespace
}  // namespace nt::test
