/*
 * Checks rings that stream toward the player, the mesh each takes by distance, who owns the shared
 * slots, and the spin of a gem cylinder. Build loads a scene in which a RingManager fills the
 * static RingManager::rings from one template, and the tests then read or move those objects and
 * call Step to run frames. Because the slots are static, they are shared by every scene the tests
 * load. Setting timeScale to 0 takes travel out of a test, so that what is left comes from
 * per-frame work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/RunFixture.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "spawn/GemCylinderController.h"
#include "spawn/RingController.h"
#include "spawn/RingManager.h"

namespace nt::test {
namespace {

using game::GameManager;
using game::GemCylinderController;
using game::RingController;
using game::RingManager;

class RingTest : public RunFixture {
 protected:
  // Each LoadNew within one test gets its own scene name, so a test that builds twice passes a
  // second name.
  void Build(const char* name = "Rings") {
    LoadNew(name, [](Scene& s) {
      s.CreateObject("GameManager")->AddComponent<GameManager>();
      GameObject* ring = s.CreatePrefab("Ring");
      ring->transform().SetLocalRotation(AngleAxis(30, Vec3(1, 0, 0)));  // copies ignore it
      ring->AddComponent<Rigidbody>();
      ring->AddComponent<RingController>();
      s.CreateObject("RingManager")->AddComponent<RingManager>()->ring = ring;
    });
  }
  // Slots 0, 2 and 4 hold rings; an odd slot is null and would be dereferenced here.
  static float Z(int slot) { return RingManager::rings[static_cast<size_t>(slot)]->transform().position().z; }
};

TEST_F(RingTest, ThreeRingsInTheEvenSlotsTenApart) {
  Build();
  const auto& rings = RingManager::rings;
  const float z[] = {15, 5, -5};
  for (int i = 0; i < 3; ++i) {
    GameObject* r = rings[static_cast<size_t>(2 * i)];
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(ApproxEqual(r->transform().position(), Vec3(0, 0, z[i])));
    EXPECT_EQ(r->transform().parent(), nullptr);
    // A quaternion and its negative are the same rotation, so |w| = 1 means no rotation whichever
    // sign comes out. The template's 30 degree tilt would give cos 15 = 0.966.
    EXPECT_NEAR(std::abs(r->transform().rotation().w), 1, 1e-6);
    EXPECT_EQ(rings[static_cast<size_t>(2 * i + 1)], nullptr);
  }
}

TEST_F(RingTest, ARingBehindThePlayerJumpsThirtyAheadInTheSameFrame) {
  Build();
  engine->time().timeScale = 0;  // nothing moves but the wrap
  GameObject* r = RingManager::rings[4];
  // Just past the limit of -15: -15.2 + 30 = 14.8. The ring keeps its overshoot of 0.2 instead of
  // being put at a fixed place.
  r->transform().SetPosition(Vec3(0, 0, -15.2f));
  Step();
  EXPECT_NEAR(Z(4), 14.8f, 1e-5);
  EXPECT_TRUE(ApproxEqual(r->transform().position(), Vec3(0, 0, 14.8f), 1e-5f));
  // Exactly -15 is not yet behind.
  r->transform().SetPosition(Vec3(0, 0, -15));
  Step();
  EXPECT_EQ(Z(4), -15);
}

TEST_F(RingTest, RingsStreamAtTheRunSpeedAndKeepTheirSpacing) {
  Build();
  Step(60 * 20);  // 100 units at -5: every ring wraps several times
  float z[3] = {Z(0), Z(2), Z(4)};
  // Wrapping changes which slot is in front, so the positions are sorted before the gaps are
  // measured.
  std::sort(z, z + 3);
  EXPECT_NEAR(z[1] - z[0], 10, 1e-2);
  EXPECT_NEAR(z[2] - z[1], 10, 1e-2);
  // One frame covers 5 / 60 = 0.083 units, so a margin of 0.1 allows for a ring caught just at the
  // wrap.
  EXPECT_GE(z[0], -15.1f);
  EXPECT_LT(z[2], 15.1f);
  EXPECT_EQ(RingManager::rings[0]->GetComponent<Rigidbody>()->velocity(), Vec3(0, 0, -5));
}

// A ring draws with fewer segments the further it is from the camera, and
// with its fine mesh again once it comes close.
TEST_F(RingTest, ARingTakesTheDetailOfItsDistanceFromTheCamera) {
  auto fine = std::make_shared<Mesh>(), mid = std::make_shared<Mesh>(), coarse = std::make_shared<Mesh>();
  LoadNew("Details", [&](Scene& s) {
    s.CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* camera = s.CreateObject("Camera");
    camera->transform().SetPosition({0, 0, -14.7f});
    GameObject* ring = s.CreatePrefab("Ring");
    ring->AddComponent<MeshFilter>()->mesh = fine;
    ring->AddComponent<Rigidbody>();
    auto* c = ring->AddComponent<RingController>();
    // Each pair is a mesh and the distance from which it is used: fine below 5.5, mid from 5.5,
    // coarse from 22.
    c->details = {{{fine, 0}, {mid, 5.5f}, {coarse, 22}}};
    c->camera = &camera->transform();
    s.CreateObject("RingManager")->AddComponent<RingManager>()->ring = ring;
  });
  engine->time().timeScale = 0;
  Step();
  auto meshOf = [](int slot) { return RingManager::rings[static_cast<size_t>(slot)]->GetComponent<MeshFilter>()->mesh; };
  EXPECT_EQ(meshOf(0), coarse);  // 29.7 away
  EXPECT_EQ(meshOf(2), mid);     // 19.7
  EXPECT_EQ(meshOf(4), mid);     // 9.7
  RingManager::rings[4]->transform().SetPosition({0, 0, -12});  // 2.7
  Step();
  EXPECT_EQ(meshOf(4), fine);
  RingManager::rings[4]->transform().SetPosition({0, 0, 8});  // 22.7
  Step();
  EXPECT_EQ(meshOf(4), coarse);
}

TEST_F(RingTest, TheSharedSlotsAreEmptiedWithTheSceneAndRefilledByTheNext) {
  Build("Rings");
  LoadNew("Empty", [](Scene&) {});
  // The slots outlive the scene but the objects do not, so an entry left here would dangle.
  for (GameObject* r : RingManager::rings) EXPECT_EQ(r, nullptr);
  Build("Rings2");
  EXPECT_NE(RingManager::rings[0], nullptr);
  // Not being null is not enough: the ring has to belong to the scene now loaded.
  EXPECT_EQ(&RingManager::rings[0]->scene(), &scene());
}

TEST_F(RingTest, ADuplicateManagerLeavesTheRingsAlone) {
  LoadNew("Twice", [](Scene& s) {
    GameObject* ring = s.CreatePrefab("Ring");
    s.CreateObject("A")->AddComponent<RingManager>()->ring = ring;
    s.CreateObject("B")->AddComponent<RingManager>()->ring = ring;
  });
  Step();  // the duplicate goes at the end of the frame
  for (int slot : {0, 2, 4}) EXPECT_NE(RingManager::rings[static_cast<size_t>(slot)], nullptr);
}

TEST_F(RingTest, CylinderSpinsADegreeAFrameAboutItsOwnVerticalAxis) {
  GemCylinderController* c = nullptr;
  LoadNew("Cylinder", [&c](Scene& s) {
    GameObject* o = s.CreateObject("Cylinder");
    o->transform().SetLocalRotation(AngleAxis(90, Vec3(0, 0, 1)));  // its own y is the world's -x
    c = o->AddComponent<GemCylinderController>();
  });
  engine->time().timeScale = 0;  // per frame, whatever the frame time
  Step(30);
  // The spin is multiplied on the right, which turns about the object's own y: 30 frames x 1
  // degree. On the left it would turn about the world's y.
  const Quat expected = AngleAxis(90, Vec3(0, 0, 1)) * AngleAxis(30, Vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(c->transform().rotation(), expected)), 1, 1e-5);
}

}  // namespace
}  // namespace nt::test
