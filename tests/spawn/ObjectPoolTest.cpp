/*
 * Exercises ObjectPool on its own, with a bare parent and template instead of the full spawn
 * scene. Pool fills the store with inactive copies, and Instantiate then hands them out in turn
 * through currentCount, wrapping at the end and reusing an object even if it is still active. Pool
 * has to run before Instantiate can return an object.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "spawn/ObjectPool.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

using game::ObjectPool;

class ObjectPoolTest : public EngineFixture {
 protected:
  void SetUp() override {
    LoadNew("Pool", [this](Scene& s) {
      parent = s.CreateObject("Parent");
      // A parent away from the world origin makes local and world positions differ, so a mix-up of
      // the two would show.
      parent->transform().SetPosition(Vec3(1, 2, 3));
      prefab = s.CreatePrefab("Thing");
      prefab->transform().SetLocalScale(Vec3(2, 2, 2));
    });
  }
  GameObject* parent = nullptr;
  GameObject* prefab = nullptr;
};

TEST_F(ObjectPoolTest, FillsTheSmallerOfCapacityAndRequest) {
  struct Case {
    int max, number, made;
  };
  // The number made is the smaller of the two values, and a zero or negative request makes none.
  const Case cases[] = {{10, 30, 10}, {30, 12, 12}, {5, 5, 5}, {5, 0, 0}, {5, -3, 0}, {0, 4, 0}};
  for (const Case& c : cases) {
    ObjectPool pool(c.max, Vec3(0, -0.37f, 15), Vec3(0.3f));
    pool.Pool(parent, prefab, c.number);
    EXPECT_EQ(static_cast<int>(pool.pool.size()), c.made) << c.max << " " << c.number;
  }
}

TEST_F(ObjectPoolTest, CopiesWaitInactiveUnderTheParentAtTheOriginPosition) {
  ObjectPool pool(3, Vec3(0, -0.45f, 15), Vec3(8));
  pool.Pool(parent, prefab, 3);
  for (GameObject* o : pool.pool) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(o->isPrefab());
    EXPECT_EQ(o->transform().parent(), &parent->transform());
    // The parent's pose does not carry over: the local position is the origin.
    EXPECT_TRUE(ApproxEqual(o->transform().localPosition(), Vec3(0, -0.45f, 15)));
    // The world position is the parent's plus the local one: (1 + 0, 2 - 0.45, 3 + 15).
    EXPECT_TRUE(ApproxEqual(o->transform().position(), Vec3(1, 1.55f, 18)));
  }
  // Filling does not move the cursor, so the first hand-out is index 0.
  EXPECT_EQ(pool.currentCount, 0);
}

TEST_F(ObjectPoolTest, HandsOutInRotationAndTakesBackTheOldestEvenInFlight) {
  ObjectPool pool(3, Vec3(0, -0.45f, 15), Vec3(8));
  pool.Pool(parent, prefab, 3);
  GameObject* first = pool.Instantiate();
  EXPECT_EQ(first, pool.pool[0]);
  EXPECT_TRUE(first->activeSelf());
  // The template's scale is 2; the 8 comes from the pool's constructor and is applied at hand-out.
  EXPECT_TRUE(ApproxEqual(first->transform().localScale(), Vec3(8)));
  EXPECT_EQ(pool.currentCount, 1);

  // The first one flies off, grows and turns; the others go out too.
  first->transform().SetLocalPosition(Vec3(0.3f, 0.2f, -9));
  first->transform().SetLocalScale(Vec3(1));
  const Quat turned = AngleAxis(40, Vec3(0, 0, 1));
  first->transform().SetLocalRotation(turned);
  EXPECT_EQ(pool.Instantiate(), pool.pool[1]);
  EXPECT_EQ(pool.Instantiate(), pool.pool[2]);
  // The cursor has gone 1, 2 and then back to 0, as the third hand-out reaches the pool's size of
  // 3.
  EXPECT_EQ(pool.currentCount, 0);

  // The fourth hand-out is the first object again, still active, reset.
  GameObject* again = pool.Instantiate();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_TRUE(ApproxEqual(again->transform().localPosition(), Vec3(0, -0.45f, 15)));
  EXPECT_TRUE(ApproxEqual(again->transform().localScale(), Vec3(8)));
  // Rotation is the spawner's business.
  EXPECT_NEAR(glm::dot(again->transform().localRotation(), turned), 1, 1e-6);
}

TEST_F(ObjectPoolTest, AnEmptyPoolHandsOutNothing) {
  // Pool is not called here, so there is no object to index and the result is null.
  ObjectPool never(5, Vec3(0), Vec3(1));
  EXPECT_EQ(never.Instantiate(), nullptr);
  ObjectPool noTemplate(5, Vec3(0), Vec3(1));
  // A null template leaves the pool empty and logs a message, and the later hand-out returns null
  // as well.
  noTemplate.Pool(parent, nullptr, 5);
  EXPECT_EQ(noTemplate.Instantiate(), nullptr);
  EXPECT_TRUE(capture->Contains("no template object"));
}

}  // namespace
}  // namespace nt::test
