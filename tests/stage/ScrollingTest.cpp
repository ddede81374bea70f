// The texture scrollers, the far cubes and the background colour cycle.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "stage/BackCyberQuadController.h"
#include "stage/BackGroundController.h"
#include "stage/BackGroundControllerTest.h"
#include "stage/CylinderController.h"
#include "stage/CylinderController2.h"
#include "stage/CylinderController2Test.h"
#include "stage/CylinderControllerTest.h"
#include "stage/FarCubeController.h"
#include "stage/MeshController.h"
#include "stage/QuadController.h"
#include "stage/StageFixture.h"

namespace nt::test {
namespace {

using namespace game;

// Scroller and OwnOffset are public because the case table calls them from lambdas outside the
// class.
class ScrollingTest : public StageFixture {
 public:
  // A surface with a scroller of type T; returns it.
  template <class T>
  T* Scroller() {
    T* t = nullptr;
    // Loads a new scene on every call, so `surface` and the returned scroller belong to the latest
    // one, while `shared` outlives them and carries its state over.
    Build([&](Scene& s) {
      surface = Surface(s, "Surface", shared)->GetComponent<MeshRenderer>();
      t = surface->gameObject().AddComponent<T>();
    });
    return t;
  }
  // Reads the renderer's own material, not `shared`; comparing the two shows which of them a
  // scroller writes.
  Vec2 OwnOffset() const { return surface->material().mainTextureOffset(); }

 protected:
  std::shared_ptr<Material> shared = std::make_shared<Material>("Unlit/Texture");
  MeshRenderer* surface = nullptr;
};

// One frame's change of each scroller at speed -30 and angle 0.1, and whether
// it runs while the run is over.
struct ScrollCase {
  const char* name;
  std::function<Component*(ScrollingTest&)> make;
  Vec2 perFrame;
  bool runsWhenOver;
  bool sharedMaterial;
};

TEST_F(ScrollingTest, EachScrollerMovesItsOffsetWithSpeedAndSteering) {
  const float dt = kDt;
  // A speed of -30 gives dt * 30 = 0.5 a frame, which each scroller divides by its own factor: 0.5
  // / 2.5 = 0.2 for CylinderController2. Steering is added per frame without dt, as half the
  // angle, the whole angle or four times it.
  const ScrollCase cases[] = {
      {"BackGroundController", [](ScrollingTest& t) { return t.Scroller<BackGroundController>(); },
       {0.05f, dt * 30 / 600}, false, false},
      {"BackGroundControllerTest", [](ScrollingTest& t) { return t.Scroller<BackGroundControllerTest>(); },
       {0, dt * 30}, false, false},
      {"CylinderController", [](ScrollingTest& t) { return t.Scroller<CylinderController>(); }, {0.1f, 0}, true,
       false},
      {"CylinderControllerTest", [](ScrollingTest& t) { return t.Scroller<CylinderControllerTest>(); },
       {0.1f, 0}, true, false},
      {"CylinderController2", [](ScrollingTest& t) { return t.Scroller<CylinderController2>(); },
       {0, dt * 30 / 2.5f}, false, false},
      {"CylinderController2Test", [](ScrollingTest& t) { return t.Scroller<CylinderController2Test>(); },
       {0, dt * 30 / 1.25f}, false, false},
      {"QuadController", [](ScrollingTest& t) { return t.Scroller<QuadController>(); }, {dt * 30 / 16, 0.4f},
       false, true},
      {"MeshController", [](ScrollingTest& t) { return t.Scroller<MeshController>(); }, {dt * 30 / 5, 0}, false,
       false},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed because the QuadController row moves the shared material; without the reset the
    // MeshController row would begin with that offset.
    shared->SetMainTextureOffset({0, 0});
    // Builds a new run state as well, so speed and angle have to be set after it.
    c.make(*this);
    gm().playerSpeed = -30;
    gm().playerAngle = 0.1f;
    Step();
    const Vec2 got = c.sharedMaterial ? shared->mainTextureOffset() : OwnOffset();
    EXPECT_NEAR(got.x, c.perFrame.x, 1e-6f);
    EXPECT_NEAR(got.y, c.perFrame.y, 1e-6f);
    // The shared material moves only for the shared scroller.
    EXPECT_EQ(shared->mainTextureOffset() == Vec2(0, 0), !c.sharedMaterial);
    gm().gameState = 1;
    Step();
    const Vec2 later = c.sharedMaterial ? shared->mainTextureOffset() : OwnOffset();
    if (c.runsWhenOver) {
      // Comparing x is enough, since the rows that keep running are the two steered cylinders,
      // whose y never moves.
      EXPECT_NEAR(later.x, 2 * c.perFrame.x, 1e-6f);
    } else {
      EXPECT_EQ(later, got);
    }
  }
}

TEST_F(ScrollingTest, TheSlowBackgroundReturnsToZeroEveryTwentySeconds) {
  auto* bg = Scroller<BackGroundController>();
  gm().playerSpeed = -30;
  float peak = 0;
  int wraps = 0;
  // 45 seconds. At 30 / 600 = 0.05 a second the offset needs 20 seconds to reach 1, so a third
  // wrap would come only at 60.
  for (int i = 0; i < 60 * 45; ++i) {
    const float before = bg->OffsetY;
    Step();
    peak = std::max(peak, bg->OffsetY);
    // At this speed the offset only grows, so a drop can only be a wrap.
    if (bg->OffsetY < before) ++wraps;
  }
  EXPECT_EQ(wraps, 2);  // at about 20 and 40 seconds
  EXPECT_LE(peak, 1.0f);
  EXPECT_NEAR(OwnOffset().y, bg->OffsetY, 1e-7f);
}

TEST_F(ScrollingTest, BackgroundNeverWritesAnOffsetOutsideItsRange) {
  auto* bg = Scroller<BackGroundController>();
  gm().playerAngle = 0.3f;  // 0.15 per frame
  // 100 frames at 0.15 add up to 15, enough to pass the limit of 2 several times.
  for (int i = 0; i < 100; ++i) {
    Step();
    ASSERT_LE(std::abs(OwnOffset().x), 2.0f);
  }
  EXPECT_LE(std::abs(bg->OffsetX), 2.0f);
}

TEST_F(ScrollingTest, ACylinderShowsAnOffsetPastTwoForOneFrame) {
  auto* cyl = Scroller<CylinderController>();
  // 1.93 + 0.1 = 2.03 reaches the material before the range check sets the field to 0. The excess
  // of 0.03 is dropped, so the next frame shows 0.1.
  cyl->OffsetX = 1.93f;
  gm().playerAngle = 0.1f;
  Step();
  EXPECT_NEAR(OwnOffset().x, 2.03f, 1e-5f);
  EXPECT_EQ(cyl->OffsetX, 0);
  Step();
  EXPECT_NEAR(OwnOffset().x, 0.1f, 1e-6f);
}

TEST_F(ScrollingTest, TheMeshTurnsRedOnceAt150000WhilePlaying) {
  auto* mesh = Scroller<MeshController>();
  const Color start{0.3f, 0.9f, 1, 1};
  surface->material().SetColor(start);
  gm().addScoreTmp = 149999;
  Step();
  EXPECT_EQ(surface->material().color(), start);
  gm().addScoreTmp = 150000;
  gm().gameState = 1;  // only while playing
  Step();
  // A refused change must not use up the one chance, or the mesh would stay unchanged once play
  // resumes.
  EXPECT_FALSE(mesh->atOnce);
  gm().gameState = 0;
  Step();
  EXPECT_EQ(surface->material().color(), Color(1, 0, 0, 1));
  EXPECT_TRUE(mesh->atOnce);
  // Red for the rest of the scene, whatever the score does.
  surface->material().SetColor(start);
  gm().addScoreTmp = 0;
  Step();
  gm().addScoreTmp = 200000;
  Step();
  EXPECT_EQ(surface->material().color(), start);
  EXPECT_EQ(shared->color(), Color(0, 0, 0, 0));  // the shared material never changes
}

TEST_F(ScrollingTest, AFarCubePastTheNearEndReappearsAtTheFarEndMirroredAtRandom) {
  FarCubeController* cube = nullptr;
  Build([&](Scene& s) {
    GameObject* o = s.CreateObject("FarCube");
    // One frame at 0.6 takes it to -100.5, past the near end.
    o->transform().SetPosition({0.5f, 0.3f, -99.9f});
    cube = o->AddComponent<FarCubeController>();
    cube->cubeAppearPosZ = 100;
  });
  gm().playerSpeed = -36;  // 0.6 per frame
  Step();
  // Exactly 100: the distance flown beyond the near end isn't carried over.
  EXPECT_EQ(cube->pos.z, 100);
  EXPECT_EQ(cube->transform().position().z, 100);
  EXPECT_EQ(std::abs(cube->pos.x), 0.5f);
  EXPECT_EQ(std::abs(cube->pos.y), 0.3f);
  // Flies at speed times the run speed while playing; holds once it is over.
  cube->speed = 2;
  Step();
  EXPECT_NEAR(cube->pos.z, 100 - 1.2f, 1e-4f);
  gm().gameState = 1;
  Step(10);
  EXPECT_NEAR(cube->pos.z, 100 - 1.2f, 1e-4f);
  // Over many recycles every mirror turns up.
  int mirroredX = 0, mirroredY = 0;
  const float x0 = cube->pos.x, y0 = cube->pos.y;
  for (int i = 0; i < 200; ++i) {
    // Setting pos is enough, as the controller works from it and not from the transform. The run
    // is still over here, so this also shows that recycling goes on when flight has stopped.
    cube->pos.z = -101;
    Step();
    mirroredX += cube->pos.x != x0;
    mirroredY += cube->pos.y != y0;
  }
  // With even odds 200 recycles give about 100 mirrored, with a standard deviation near 7, so
  // chance alone practically never leaves this range.
  EXPECT_GT(mirroredX, 50);
  EXPECT_LT(mirroredX, 150);
  EXPECT_GT(mirroredY, 50);
  EXPECT_LT(mirroredY, 150);
}

TEST_F(ScrollingTest, TheBackQuadCyclesBetweenWhiteAndYellow) {
  BackCyberQuadController* back = nullptr;
  Build([&](Scene& s) {
    surface = Surface(s, "BackQuad", shared)->GetComponent<MeshRenderer>();
    back = surface->gameObject().AddComponent<BackCyberQuadController>();
  });
  gm().gameState = 1;  // in every state
  float lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    Step();
    const Color c = surface->material().color();
    // Red and green stay at 1 and blue alone moves: 1 gives white, 0 gives yellow.
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 1);
    lo = std::min(lo, c.b);
    hi = std::max(hi, c.b);
  }
  EXPECT_NEAR(lo, 0, 1e-3f);
  EXPECT_NEAR(hi, 1, 1e-3f);
  EXPECT_LT(back->r, 6.2831855f);
}

}  // namespace
}  // namespace nt::test
