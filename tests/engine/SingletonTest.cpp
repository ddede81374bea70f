// Singletons reached by type: registration at creation, duplicates, the
// search on first access, the warning for a missing one, scene reloads.

#include <gtest/gtest.h>

#include "engine/SingletonComponent.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Checks how a component type is reached through Instance(): by registering in its creation step,
// or by a search of the scene when none has registered. Manager keeps the inherited creation step,
// Samples replaces it and Absent is never put into a scene, so together they cover registering,
// searching and missing. Because the instance belongs to the type and not to a scene, the tests
// also reload scenes and destroy the holder to see that no old pointer comes back.
class Manager : public SingletonComponent<Manager> {
 public:
  // The warning texts counted below start with this name, directly followed by "is nothing", so
  // changing it means changing them too.
  static constexpr std::string_view kTypeName = "Manager";
  int id = 0;
  int starts = 0;
  void OnStart() override { ++starts; }
};

// Replaces the creation step, so it never registers itself.
class Samples : public SingletonComponent<Samples> {
 public:
  static constexpr std::string_view kTypeName = "Samples";
  bool created = false;
  // Does not call the base class's step, which leaves the search as the only way to find it.
  void OnCreate() override { created = true; }
};

class Absent : public SingletonComponent<Absent> {
 public:
  static constexpr std::string_view kTypeName = "Absent";
};

class SingletonTest : public EngineFixture {};

TEST_F(SingletonTest, SecondInstanceInOneSceneDestroysItselfAtCreation) {
  Manager* first = nullptr;
  Manager* second = nullptr;
  LoadNew("A", [&](Scene& s) {
    first = s.CreateObject("first")->AddComponent<Manager>();
    first->id = 1;
    second = s.CreateObject("second")->AddComponent<Manager>();
    second->id = 2;
  });
  EXPECT_FALSE(first->destroyed());
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->starts, 1);
  // The duplicate is destroyed in its creation step, before the start step, so OnStart never runs
  // on it.
  EXPECT_EQ(second->starts, 0);
  Step();
  // Only the component went; its object stays.
  GameObject* secondObject = scene().Find("second");
  ASSERT_NE(secondObject, nullptr);
  EXPECT_EQ(secondObject->GetComponent<Manager>(), nullptr);
  EXPECT_EQ(Manager::Instance()->id, 1);
  EXPECT_EQ(Warnings("Manageris nothing"), 0);
}

TEST_F(SingletonTest, DuplicateOnTheSameObjectDestroysOnlyItself) {
  Manager* first = nullptr;
  LoadNew("A", [&](Scene& s) {
    GameObject* o = s.CreateObject("o");
    first = o->AddComponent<Manager>();
    o->AddComponent<Manager>();
  });
  Step();
  EXPECT_EQ(Manager::Instance(), first);
  // After the step the destroyed duplicate has left the object's list, and only the first manager
  // remains.
  EXPECT_EQ(first->gameObject().components().size(), 1u);
}

TEST_F(SingletonTest, MissingTypeWarnsOncePerAccessAndYieldsNull) {
  LoadNew("A", [&](Scene& s) { s.CreateObject("empty"); });
  EXPECT_EQ(Absent::Instance(), nullptr);
  EXPECT_EQ(Warnings("Absentis nothing"), 1);
  EXPECT_EQ(Absent::Instance(), nullptr);
  EXPECT_EQ(Absent::Instance(), nullptr);
  // One access before and two after make three: a miss is not remembered, so each access looks
  // again and warns again.
  EXPECT_EQ(Warnings("Absentis nothing"), 3);
}

TEST_F(SingletonTest, ReloadHandsOutTheNewScenesComponent) {
  int built = 0;
  // The counter outlives the loads, so the id tells which load built the component: 1, then 2.
  AddScene("A", [&](Scene& s) { s.CreateObject("m")->AddComponent<Manager>()->id = ++built; });
  AddScene("Empty", [&](Scene& s) { s.CreateObject("nothing"); });

  engine->LoadScene("A");
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance()->id, 1);

  engine->LoadScene("A");
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance()->id, 2);
  EXPECT_EQ(&Manager::Instance()->scene(), &scene());

  // A scene without one: the old one is never handed out.
  engine->LoadScene("Empty");
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Warnings("Manageris nothing"), 1);
}

TEST_F(SingletonTest, ReloadRequestedDuringFrameRegistersTheNewComponent) {
  int built = 0;
  AddScene("A", [&](Scene& s) {
    auto* m = s.CreateObject("m")->AddComponent<Manager>();
    m->id = ++built;
    auto* r = Recorder(s, "reloader");
    r->onUpdate = [](RecordingComponent& self) {
      // The new scene has a reloader too, which would ask again on its own first update. The test
      // therefore takes a single step and expects id 2.
      if (self.updates == 1) self.engine().LoadScene("A");
    };
  });
  engine->LoadScene("A");
  Step();
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance()->id, 2);
  EXPECT_FALSE(Manager::Instance()->destroyed());
}

TEST_F(SingletonTest, TypeWithItsOwnCreationStepIsFoundOnFirstAccess) {
  Samples* samples = nullptr;
  LoadNew("A", [&](Scene& s) { samples = s.CreateObject("samples")->AddComponent<Samples>(); });
  EXPECT_TRUE(samples->created);
  EXPECT_EQ(Samples::Instance(), samples);
  EXPECT_EQ(Samples::Instance(), samples);
  EXPECT_EQ(Warnings("Samplesis nothing"), 0);
}

TEST_F(SingletonTest, DestroyedInstanceIsNeverHandedOut) {
  Manager* m = nullptr;
  LoadNew("A", [&](Scene& s) { m = s.CreateObject("m")->AddComponent<Manager>(); });
  ASSERT_EQ(Manager::Instance(), m);
  scene().Destroy(m);
  // Refused as soon as it is marked, before the step that removes it. Each of the two misses
  // warns, hence the count of 2.
  EXPECT_EQ(Manager::Instance(), nullptr);
  Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Warnings("Manageris nothing"), 2);
}

TEST_F(SingletonTest, InstanceReachedFromAnotherComponentsCreationStep) {
  // Creation order within a scene is not relied on: a component created
  // before the singleton still reaches it through the search.
  Manager* seen = nullptr;
  Manager* m = nullptr;
  LoadNew("A", [&](Scene& s) {
    // The callback is set after the component is added, and the manager is added only on the next
    // line. It can see the manager because creation steps run once the whole scene has been built.
    Recorder(s, "early")->onCreate = [&](RecordingComponent&) { seen = Manager::Instance(); };
    m = s.CreateObject("m")->AddComponent<Manager>();
  });
  EXPECT_EQ(seen, m);
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_FALSE(m->destroyed());
}

}  // namespace
}  // namespace nt::test
