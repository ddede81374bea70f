// Contacts: swept so fast bodies never pass through, not swept across
// teleports, reported once per start of an overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

using Calls = std::vector<std::string>;

enum class Shape { Sphere, Box };

class PhysicsTest : public EngineFixture {
 protected:
  // An object with a recorder, a collider and optionally a rigid body.
  // Sphere: `size` is the radius; box: the edge length.
  GameObject* Make(Scene& s, const std::string& name, Vec3 pos, Shape shape, float size, bool trigger,
                   bool body, Transform* parent = nullptr) {
    GameObject* o = s.CreateObject(name, parent);
    if (parent) {
      o->transform().SetLocalPosition(pos);
    } else {
      o->transform().SetPosition(pos);
    }
    Recorder(o, name);
    if (shape == Shape::Sphere) {
      auto* c = o->AddComponent<SphereCollider>();
      c->radius = size;
      c->isTrigger = trigger;
    } else {
      auto* c = o->AddComponent<BoxCollider>();
      c->size = Vec3(size);
      c->isTrigger = trigger;
    }
    if (body) o->AddComponent<Rigidbody>();
    return o;
  }
  static RecordingComponent* Rec(GameObject* o) { return o->GetComponent<RecordingComponent>(); }
  static Rigidbody* Body(GameObject* o) { return o->GetComponent<Rigidbody>(); }
};

// --- swept contacts ---

struct CrossingCase {
  const char* name;
  Shape mover;
  float moverSize;
  Shape sensor;
  float sensorSize;
  float speed;  // units per second along +z
  float dt;
};

class FastCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(FastCrossingTest, FastBodyThroughSmallSensorMeetsItExactlyOnce) {
  const CrossingCase& c = GetParam();
  GameObject* sensor = nullptr;
  GameObject* mover = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0.5f}, c.sensor, c.sensorSize, true, false);
    mover = Make(s, "mover", {0, 0, -20}, c.mover, c.moverSize, true, true);
    Body(mover)->SetVelocity({0, 0, c.speed});
  });
  // Each frame moves the body further than both shapes are wide together.
  ASSERT_GT(c.speed * c.dt, 2 * (c.moverSize + c.sensorSize));
  const int frames = static_cast<int>(std::ceil(40.0f / (c.speed * c.dt)));
  Step(frames, c.dt);
  EXPECT_GT(mover->transform().position().z, 10.0f);
  EXPECT_EQ(Rec(sensor)->triggers, 1);
  EXPECT_EQ(Rec(mover)->triggers, 1);
  EXPECT_EQ(Rec(sensor)->met, (std::vector<std::string>{"mover"}));
}

TEST_P(FastCrossingTest, FastBodyBesideSmallSensorMissesIt) {
  const CrossingCase& c = GetParam();
  GameObject* sensor = nullptr;
  GameObject* mover = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0.5f}, c.sensor, c.sensorSize, true, false);
    // Beside the sensor by more than both extents (box corners included).
    const float gap = 1.8f * (c.moverSize + c.sensorSize);
    mover = Make(s, "mover", {gap, 0, -20}, c.mover, c.moverSize, true, true);
    Body(mover)->SetVelocity({0, 0, c.speed});
  });
  Step(static_cast<int>(std::ceil(40.0f / (c.speed * c.dt))), c.dt);
  EXPECT_EQ(Rec(sensor)->triggers, 0);
  EXPECT_EQ(Rec(mover)->triggers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FastCrossingTest,
    ::testing::Values(CrossingCase{"SphereThroughSphere", Shape::Sphere, 0.05f, Shape::Sphere, 0.1f, 45, 1.0f / 15},
                      CrossingCase{"SphereThroughSphereVeryFast", Shape::Sphere, 0.05f, Shape::Sphere, 0.1f, 300,
                                   1.0f / 15},
                      CrossingCase{"SphereThroughSphereAt60", Shape::Sphere, 0.05f, Shape::Sphere, 0.1f, 40,
                                   1.0f / 60},
                      CrossingCase{"SphereThroughBox", Shape::Sphere, 0.05f, Shape::Box, 0.2f, 45, 1.0f / 15},
                      CrossingCase{"BoxThroughSphere", Shape::Box, 0.1f, Shape::Sphere, 0.1f, 45, 1.0f / 15},
                      CrossingCase{"BoxThroughBox", Shape::Box, 0.1f, Shape::Box, 0.2f, 45, 1.0f / 15},
                      CrossingCase{"BoxThroughBoxVeryFast", Shape::Box, 0.1f, Shape::Box, 0.1f, 300, 1.0f / 15}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ContactComesBeforeTheFramesPerFrameSteps) {
  GameObject* mover = nullptr;
  LoadNew("P", [&](Scene& s) {
    Make(s, "sensor", {0, 0, 0}, Shape::Sphere, 0.1f, true, false);
    mover = Make(s, "mover", {0, 0, -3.5f}, Shape::Sphere, 0.05f, true, true);
    Body(mover)->SetVelocity({0, 0, 3});  // crosses z = 0 in the frame at index 2
  });
  calls->Clear();
  Step(4, 0.5f);
  const auto& e = calls->entries();
  ASSERT_EQ(e.size(), 10u);
  // Frame 2 opens with both sides' contact, in either order.
  std::vector<std::string> contact{e[4], e[5]};
  std::sort(contact.begin(), contact.end());
  EXPECT_EQ(contact, (Calls{"mover:Trigger:sensor", "sensor:Trigger:mover"}));
  EXPECT_EQ(Calls(e.begin() + 6, e.end()), (Calls{"sensor:Update", "mover:Update", "sensor:Update", "mover:Update"}));
}

TEST_F(PhysicsTest, SensorOnChildOfTurningParentMeetsTheBodyWhereTheSensorIsNow) {
  // The catcher rides on a rig that turns about the tunnel axis; the body
  // flies along -z at the place where the catcher is when it gets there.
  constexpr float kTurn = 30.0f;  // degrees per second
  constexpr float kDt = 1.0f / 60;
  auto build = [&](float aimDegrees) {
    return [=, this](Scene& s) {
      GameObject* rig = s.CreateObject("rig");
      Recorder(rig, "rig")->onUpdate = [](RecordingComponent& self) {
        self.transform().Rotate(Vec3(0, 0, 1), kTurn * self.time().deltaTime);
      };
      Make(s, "catcher", {0, 2, -14}, Shape::Sphere, 0.3f, true, false, &rig->transform());
      float a = glm::radians(aimDegrees);
      GameObject* gem = Make(s, "gem", {-2 * std::sin(a), 2 * std::cos(a), 15}, Shape::Sphere, 0.05f, true, true);
      Body(gem)->SetVelocity({0, 0, -45});
    };
  };
  // At 0.75 units a frame the gem passes z = -14 in the frame at index 38,
  // when the rig has turned by 37 to 38 half degrees.
  LoadNew("Aimed", build(19.0f));
  Step(60, kDt);
  EXPECT_EQ(Rec(scene().Find("catcher"))->triggers, 1);
  EXPECT_EQ(Rec(scene().Find("gem"))->met, (std::vector<std::string>{"catcher"}));

  // Aimed where the catcher was at the start: it has moved on by then.
  LoadNew("Behind", build(0.0f));
  Step(60, kDt);
  EXPECT_EQ(Rec(scene().Find("catcher"))->triggers, 0);
}

TEST_F(PhysicsTest, FirstStepDoesNotSweepFromTheOrigin) {
  // A root whose pose was never set, with its collider offset to z = 10:
  // its first sweep must start at z = 10, not at the origin through the body.
  GameObject* body = nullptr;
  GameObject* sensor = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = s.CreateObject("sensor");
    auto* c = sensor->AddComponent<SphereCollider>();
    c->isTrigger = true;
    c->center = {0, 0, 10};
    Recorder(sensor, "sensor");
    body = Make(s, "body", {0, 0, 5}, Shape::Sphere, 0.5f, true, true);
  });
  Step(3);
  EXPECT_EQ(Rec(body)->triggers, 0);
  EXPECT_EQ(Rec(sensor)->triggers, 0);
}

// --- teleports ---

TEST_F(PhysicsTest, TeleportIsNotSweptAcrossTheJump) {
  GameObject* sensor = nullptr;
  GameObject* gem = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0}, Shape::Sphere, 0.1f, true, false);
    gem = Make(s, "gem", {0, 0, -10}, Shape::Sphere, 0.05f, true, true);
    Body(gem)->SetVelocity({0, 0, 1});
  });
  Step(2);
  gem->transform().SetPosition({0, 0, 10});  // straight over the sensor
  Step(2);
  Body(gem)->SetPosition({0, 0, -10});  // back, through the body's own setter
  Step(2);
  // A pooled object: parked inactive, placed far away, made active again.
  gem->SetActive(false);
  Step();
  gem->transform().SetPosition({0, 0, 10});
  gem->SetActive(true);
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 0);

  // After a teleport the body sweeps again from where it was put.
  Body(gem)->SetPosition({0, 0, -1});
  Body(gem)->SetVelocity({0, 0, 60});
  Step(1, 1.0f / 15);
  EXPECT_EQ(Rec(sensor)->triggers, 1);
}

TEST_F(PhysicsTest, TeleportIntoASensorStillTouchesIt) {
  GameObject* sensor = nullptr;
  GameObject* gem = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0}, Shape::Sphere, 0.1f, true, false);
    gem = Make(s, "gem", {0, 0, -10}, Shape::Sphere, 0.05f, true, true);
  });
  Step();
  gem->transform().SetPosition({0, 0, 0.05f});
  Step();
  EXPECT_EQ(Rec(sensor)->triggers, 1);
}

// --- once per start of overlap ---

TEST_F(PhysicsTest, ContactReportsOncePerStartOfOverlap) {
  GameObject* sensor = nullptr;
  GameObject* gem = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0}, Shape::Box, 1.0f, true, false);
    gem = Make(s, "gem", {0, 0, 0.2f}, Shape::Sphere, 0.1f, true, true);
  });
  Step(5);
  EXPECT_EQ(Rec(sensor)->triggers, 1);
  EXPECT_EQ(Rec(gem)->triggers, 1);

  // Leave and come back.
  gem->transform().SetPosition({0, 0, 5});
  Step(2);
  gem->transform().SetPosition({0, 0, 0.1f});
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 2);

  // Either side inactive for a frame, then active again: a new overlap.
  sensor->SetActive(false);
  Step();
  sensor->SetActive(true);
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 3);
  gem->SetActive(false);
  Step();
  gem->SetActive(true);
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 4);

  // The collider switched off counts the same.
  sensor->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 4);
  sensor->GetComponent<BoxCollider>()->SetEnabled(true);
  Step(2);
  EXPECT_EQ(Rec(sensor)->triggers, 5);
  EXPECT_EQ(Rec(gem)->triggers, 5);
}

TEST_F(PhysicsTest, HandlerThatSwitchesItsObjectOffMeetsAgainAfterReactivation) {
  // The pooled gem's way: vanish on contact, be placed again later.
  GameObject* catcher = nullptr;
  GameObject* gem = nullptr;
  LoadNew("P", [&](Scene& s) {
    catcher = Make(s, "catcher", {0, 0, 0}, Shape::Sphere, 0.3f, true, false);
    gem = Make(s, "gem", {0, 0, 0}, Shape::Sphere, 0.05f, true, true);
    Rec(gem)->onTrigger = [](RecordingComponent& self, Collider&) { self.gameObject().SetActive(false); };
  });
  Step(3);
  EXPECT_EQ(Rec(catcher)->triggers, 1);
  EXPECT_FALSE(gem->activeSelf());
  gem->SetActive(true);
  Step(3);
  EXPECT_EQ(Rec(catcher)->triggers, 2);
}

TEST_F(PhysicsTest, DisabledComponentOrInactiveObjectGetsNoContact) {
  GameObject* sensor = nullptr;
  RecordingComponent* off = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0}, Shape::Sphere, 0.5f, true, false);
    off = Recorder(sensor, "off");
    off->SetEnabled(false);
    GameObject* parked = Make(s, "parked", {0, 0, 0}, Shape::Sphere, 0.5f, true, true);
    parked->SetActive(false);
    Make(s, "gem", {0, 0, 0.2f}, Shape::Sphere, 0.1f, true, true);
  });
  Step(3);
  EXPECT_EQ(Rec(sensor)->triggers, 1);
  EXPECT_EQ(off->triggers, 0);
  EXPECT_EQ(Rec(scene().FindAny("parked"))->triggers, 0);
}

// --- who is told ---

TEST_F(PhysicsTest, SolidCollidersCollideAndBothSidesHearIt) {
  GameObject* wall = nullptr;
  GameObject* ball = nullptr;
  LoadNew("P", [&](Scene& s) {
    wall = Make(s, "wall", {0, 0, 0}, Shape::Box, 1.0f, false, false);
    ball = Make(s, "ball", {0, 0, -3}, Shape::Sphere, 0.25f, false, true);
    Body(ball)->SetVelocity({0, 0, 4});
  });
  Step(4, 0.25f);
  EXPECT_EQ(Rec(wall)->collisions, 1);
  EXPECT_EQ(Rec(ball)->collisions, 1);
  EXPECT_EQ(Rec(wall)->triggers, 0);
  EXPECT_EQ(Rec(wall)->met, (std::vector<std::string>{"ball"}));
}

TEST_F(PhysicsTest, NoContactWithoutARigidBodyOnEitherSide) {
  GameObject* a = nullptr;
  LoadNew("P", [&](Scene& s) {
    a = Make(s, "a", {0, 0, 0}, Shape::Sphere, 0.5f, true, false);
    Make(s, "b", {0, 0, 0.1f}, Shape::Sphere, 0.5f, true, false);
  });
  Step(3);
  EXPECT_EQ(Rec(a)->triggers, 0);
}

TEST_F(PhysicsTest, ColliderOnChildOfBodyTellsTheChildAndTheBody) {
  GameObject* gem = nullptr;
  GameObject* part = nullptr;
  GameObject* sensor = nullptr;
  LoadNew("P", [&](Scene& s) {
    sensor = Make(s, "sensor", {0, 0, 0}, Shape::Sphere, 0.1f, true, false);
    gem = s.CreateObject("gem");
    gem->transform().SetPosition({0, 0, -10});
    Recorder(gem, "gem");
    gem->AddComponent<Rigidbody>()->SetVelocity({0, 0, 45});
    part = Make(s, "part", {0, 0, 0}, Shape::Sphere, 0.05f, true, false, &gem->transform());
  });
  Step(10, 1.0f / 15);
  EXPECT_EQ(Rec(sensor)->triggers, 1);
  EXPECT_EQ(Rec(part)->triggers, 1);
  EXPECT_EQ(Rec(gem)->triggers, 1);
  EXPECT_EQ(Rec(sensor)->met, (std::vector<std::string>{"part"}));
}

TEST_F(PhysicsTest, SleepingBodyStaysAndWakesWithVelocity) {
  GameObject* gem = nullptr;
  LoadNew("P", [&](Scene& s) { gem = Make(s, "gem", {0, 0, 0}, Shape::Sphere, 0.1f, true, true); });
  Rigidbody* rb = Body(gem);
  rb->SetVelocity({0, 0, 2});
  rb->Sleep();
  Step(1, 0.5f);
  EXPECT_TRUE(ApproxEqual(gem->transform().position(), Vec3(0, 0, 0)));
  rb->WakeUp();
  Step(1, 0.5f);
  EXPECT_TRUE(ApproxEqual(gem->transform().position(), Vec3(0, 0, 1)));
  rb->Sleep();
  rb->SetVelocity({0, 0, -2});
  EXPECT_FALSE(rb->IsSleeping());
  Step(1, 0.5f);
  EXPECT_TRUE(ApproxEqual(gem->transform().position(), Vec3(0, 0, 0)));
  // Time scale 0 holds bodies too.
  engine->time().timeScale = 0;
  Step(3, 0.5f);
  EXPECT_TRUE(ApproxEqual(gem->transform().position(), Vec3(0, 0, 0)));
}

}  // namespace
}  // namespace nt::test
