// What froze at the lens when the run ended is not drawn over the results,
// and nothing but the drawing changes.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/RunFixture.h"
#include "engine/Collider.h"
#include "engine/LineRenderer.h"
#include "engine/Renderer.h"
#include "ui/RunOverCloseUpHider.h"

namespace nt::test {
namespace {

class RunOverCloseUpHiderTest : public RunFixture {
 protected:
  struct Thing {
    GameObject* object;
    MeshRenderer* mesh;
    LineRenderer* laser;
  };
  Thing Make(Scene& s, const char* name, float z) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetLocalPosition({0.4f, 0, z});
    Thing t{o, o->AddComponent<MeshRenderer>(), o->AddComponent<LineRenderer>()};
    o->AddComponent<BoxCollider>();
    o->AddComponent<game::RunOverCloseUpHider>();
    return t;
  }
};

TEST_F(RunOverCloseUpHiderTest, HidesOnlyCloseUpsAndOnlyWhileTheRunIsOver) {
  Thing nearThing{}, farThing{};
  LoadNew("R", [&](Scene& s) {
    GameObject* o = s.CreateObject("GameManager");
    o->AddComponent<game::GameManager>();
    o->AddComponent<game::PlayerSamples>();
    nearThing = Make(s, "near", -14);
    farThing = Make(s, "far", -5);
  });
  gm().SetEnabled(false);  // the run state as the test sets it
  struct Case {
    int gameState;
    bool nearShown;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{1000, true}, Case{2, false}, Case{0, true}}) {
    SCOPED_TRACE(c.gameState);
    gm().gameState = c.gameState;
    Step();
    EXPECT_EQ(nearThing.mesh->enabled(), c.nearShown);
    EXPECT_EQ(nearThing.laser->enabled(), c.nearShown);
    EXPECT_TRUE(farThing.mesh->enabled());
    EXPECT_TRUE(farThing.laser->enabled());
    // The run's rules see the same object as before.
    EXPECT_TRUE(nearThing.object->activeInHierarchy());
    EXPECT_TRUE(nearThing.object->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(nearThing.object->transform().position().z, -14);
  }
}

}  // namespace
}  // namespace nt::test
