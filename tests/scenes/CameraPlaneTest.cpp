// Nothing a scene draws rests on its camera's own plane (clip w = 0).
// Clipping is meant to handle such a vertex, but not every clipper does:
// under WebGL on SwiftShader the title's floor, whose near edge lay exactly
// at the camera, came out with a depth in front of everything and hid the
// lower half of the picture (the floor itself, the stage ring's lower half,
// the power button), while the desktop drew it whole. Something flying past
// the camera crosses the plane for a frame at most; something resting on it
// spoils every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/RunFixture.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

// World units: the cameras are unscaled, so clip w is the view depth.
constexpr float kMinDepth = 0.01f;

// A drawn object with a vertex within kMinDepth of its camera's plane, and
// where its origin is in the camera's clip space: an object that stays
// where it is on screen from one frame to the next rests there (names alone
// do not tell pooled gems apart).
struct OnPlane {
  std::string object;
  Vec4 clipOrigin{0};
  bool Same(const OnPlane& o) const {
    const Vec4 d = clipOrigin - o.clipOrigin;
    return object == o.object && std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) + std::fabs(d.w) < 1e-3f;
  }
};

// The frame's objects on their camera's plane; `draws` counts the draws
// looked at.
std::vector<OnPlane> OnCameraPlane(const platform::RecordingRenderer& r, const MeshRegistry& meshes, int* draws) {
  std::vector<OnPlane> found;
  for (const auto& d : r.draws()) {
    const std::shared_ptr<Mesh> mesh = meshes.Find(d.mesh);
    EXPECT_NE(mesh, nullptr) << d.object << " draws an unregistered mesh " << d.mesh;
    if (!mesh) continue;
    const Mat4 m = r.cameras()[static_cast<size_t>(d.camera)].viewProjection * d.model;
    for (const Vec3& v : mesh->vertices) {
      if (std::fabs((m * Vec4(v, 1)).w) < kMinDepth) {
        found.push_back({d.object, m * Vec4(0, 0, 0, 1)});
        break;
      }
    }
    ++*draws;
  }
  return found;
}

class CameraPlaneTest : public RunFixture {};

TEST_F(CameraPlaneTest, NothingRestsOnACamerasPlane) {
  struct Case {
    const char* scene;
    int frames;
    const char* press;  // a button pressed at frame 60, or null
  };
  // The title at rest and through its start sequence into the run, and a
  // run played on its own, gems and lasers flying past, to its end.
  const Case cases[] = {{game::kTitleScene, 420, "buttonStart"}, {game::kInGameScene, 900, nullptr}};
  for (const Case& c : cases) {
    Load(c.scene);
    int draws = 0;
    std::vector<OnPlane> before;
    std::set<std::string> resting;
    for (int frame = 0; frame < c.frames && engine->scene()->name() == c.scene; ++frame) {
      Step();
      if (c.press && frame == 60) {
        ASSERT_EQ(scene().GetSystem<UISystem>().PressByName(c.press), UISystem::PressResult::Pressed);
      }
      std::vector<OnPlane> now = OnCameraPlane(Drawn(), engine->meshes(), &draws);
      for (const OnPlane& o : now) {
        for (const OnPlane& b : before) {
          if (o.Same(b)) resting.insert(o.object);
        }
      }
      before = std::move(now);
    }
    EXPECT_GT(draws, 0) << c.scene;
    for (const std::string& o : resting) ADD_FAILURE() << c.scene << ": " << o << " rests on the camera's plane";
    if (c.press) {
      EXPECT_EQ(engine->scene()->name(), game::kInGameScene) << "the start sequence did not end in the run";
    }
  }
  RestoreStageMaterial();
}

}  // namespace
}  // namespace nt::test
