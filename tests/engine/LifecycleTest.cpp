// Order of the calls the engine makes on components: across scene loads, for
// objects activated later, for disabled components and for destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/ComponentRef.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

using Calls = std::vector<std::string>;

// Recorders write "name:Event" into the shared call list, so the tests below compare whole lists
// to pin down order and absence at once. Clearing the list first drops the calls of the load.
class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, SceneLoadRunsCreationThenStartThenFrames) {
  AddScene("A", [&](Scene& s) {
    Recorder(s, "a1");
    Recorder(s, "a2");
  });
  AddScene("B", [&](Scene& s) {
    Recorder(s, "b1");
    Recorder(s, "b2");
  });

  engine->LoadScene("A");
  // All creation calls come before the first start, so the order is by phase and then by
  // component, not a1 complete and then a2.
  EXPECT_EQ(calls->entries(), (Calls{"a1:Create", "a2:Create", "a1:Start", "a2:Start"}));

  calls->Clear();
  Step();
  EXPECT_EQ(calls->entries(), (Calls{"a1:Update", "a2:Update"}));

  // The old scene's destroyed calls come first, then the new scene's
  // creation steps, then its start steps; frames only after that.
  calls->Clear();
  engine->LoadScene("B");
  EXPECT_EQ(calls->entries(), (Calls{"a1:Destroyed", "a2:Destroyed", "b1:Create", "b2:Create", "b1:Start",
                                     "b2:Start"}));
  calls->Clear();
  Step();
  EXPECT_EQ(calls->entries(), (Calls{"b1:Update", "b2:Update"}));
  // Both loads were asked for between frames, and each was finished when LoadScene returned.
  EXPECT_EQ(engine->sceneHistory(), (std::vector<std::string>{"A", "B"}));
}

// The first component's start reads the creation count of r4, the last one made. It is 1 only if
// creation has run over the whole scene before any start; starting each component right after its
// creation would give 0.
TEST_F(LifecycleTest, StartSeesEveryCreationStepOfItsScene) {
  int createdWhenStarted = -1;
  RecordingComponent* last = nullptr;
  LoadNew("A", [&](Scene& s) {
    auto* first = Recorder(s, "first");
    for (const char* name : {"r0", "r1", "r2", "r3", "r4"}) last = Recorder(s, name);
    first->onStart = [&](RecordingComponent&) { createdWhenStarted = last->creates; };
  });
  EXPECT_EQ(createdWhenStarted, 1);
}

// A load asked for inside an update is only noted: loadPending turns true and the current scene
// stays A. The swap comes after every component has had its update, so the objects being stepped
// are not freed under the loop.
TEST_F(LifecycleTest, LoadRequestedDuringFrameAppliesAtEndOfFrame) {
  AddScene("A", [&](Scene& s) {
    auto* a1 = Recorder(s, "a1");
    Recorder(s, "a2");
    a1->onUpdate = [&](RecordingComponent& self) {
      self.engine().LoadScene("B");
      EXPECT_TRUE(self.engine().loadPending());
      EXPECT_EQ(self.engine().scene()->name(), "A");
    };
  });
  AddScene("B", [&](Scene& s) { Recorder(s, "b1"); });
  engine->LoadScene("A");
  calls->Clear();

  Step();
  // a2 still gets its step in the frame of the request; B is built after.
  EXPECT_EQ(calls->entries(), (Calls{"a1:Update", "a2:Update", "a1:Destroyed", "a2:Destroyed", "b1:Create",
                                     "b1:Start"}));
  EXPECT_EQ(scene().name(), "B");
  EXPECT_FALSE(engine->loadPending());

  calls->Clear();
  Step();
  // The new scene gets its creation and start in the frame of the swap, but its first update in
  // the next one.
  EXPECT_EQ(calls->entries(), (Calls{"b1:Update"}));
}

TEST_F(LifecycleTest, LoadRequestedDuringLoadAppliesAfterThatLoad) {
  // A creation or start step that asks for another scene must not unload the
  // scene whose steps are still running.
  AddScene("A", [&](Scene& s) {
    auto* a1 = Recorder(s, "a1");
    Recorder(s, "a2");
    // Asked for in the middle of A's start pass. a2 still gets its start, and then A is unloaded
    // without a single update.
    a1->onStart = [&](RecordingComponent& self) { self.engine().LoadScene("B"); };
  });
  AddScene("B", [&](Scene& s) { Recorder(s, "b1"); });

  engine->LoadScene("A");
  EXPECT_EQ(calls->entries(), (Calls{"a1:Create", "a2:Create", "a1:Start", "a2:Start", "a1:Destroyed",
                                     "a2:Destroyed", "b1:Create", "b1:Start"}));
  EXPECT_EQ(scene().name(), "B");
  EXPECT_EQ(engine->sceneHistory(), (std::vector<std::string>{"A", "B"}));
}

// The request for C comes from a1's destroyed call, when the load of B is already under way. B is
// not skipped: it is created and started in full, then destroyed to make room for C, all within
// the one LoadScene call.
TEST_F(LifecycleTest, LoadRequestedWhileUnloadingAppliesAfterThatLoad) {
  AddScene("A", [&](Scene& s) {
    Recorder(s, "a1")->onDestroyed = [&](RecordingComponent& self) { self.engine().LoadScene("C"); };
  });
  AddScene("B", [&](Scene& s) { Recorder(s, "b1"); });
  AddScene("C", [&](Scene& s) { Recorder(s, "c1"); });
  engine->LoadScene("A");
  calls->Clear();

  engine->LoadScene("B");
  EXPECT_EQ(calls->entries(), (Calls{"a1:Destroyed", "b1:Create", "b1:Start", "b1:Destroyed", "c1:Create",
                                     "c1:Start"}));
  EXPECT_EQ(scene().name(), "C");
}

// Tearing down the engine still sends the destroyed calls, and one of them asks for scene B. No b1
// call may follow, since there is no engine left to run it. The call list is read after the reset,
// so it must outlive the engine.
TEST_F(LifecycleTest, LoadRequestedWhileTheEngineShutsDownIsDropped) {
  AddScene("A", [&](Scene& s) {
    Recorder(s, "a1")->onDestroyed = [&](RecordingComponent& self) { self.engine().LoadScene("B"); };
    Recorder(s, "a2");
  });
  AddScene("B", [&](Scene& s) { Recorder(s, "b1"); });
  engine->LoadScene("A");
  calls->Clear();
  engine.reset();
  EXPECT_EQ(calls->entries(), (Calls{"a1:Destroyed", "a2:Destroyed"}));
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
  LoadNew("A", [&](Scene& s) { Recorder(s, "a1"); });
  calls->Clear();
  engine->LoadScene("Nowhere");
  EXPECT_EQ(scene().name(), "A");
  // An empty list shows that A was neither unloaded nor built again; a reload would have left
  // destroyed and creation calls here.
  EXPECT_TRUE(calls->entries().empty());
  EXPECT_TRUE(capture->Contains("Nowhere"));
}

TEST_F(LifecycleTest, ObjectActivatedBetweenFramesIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
  GameObject* late = nullptr;
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "a");
    late = s.CreateObject("late");
    Recorder(late, "late");
    // The child is not switched off itself; it is inactive through its parent, and must wake with
    // it.
    Recorder(s, "child", &late->transform());
    // Switched off while the scene is still being built, before the creation pass, so neither
    // component has had its creation call when the load ends.
    late->SetActive(false);
  });
  EXPECT_EQ(calls->entries(), (Calls{"a:Create", "a:Start"}));
  Step(3);
  EXPECT_TRUE(calls->Of("late").empty());
  EXPECT_TRUE(calls->Of("child").empty());

  calls->Clear();
  late->SetActive(true);
  // Creation runs inside SetActive, parent before child, without waiting for a frame.
  EXPECT_EQ(calls->entries(), (Calls{"late:Create", "child:Create"}));

  calls->Clear();
  Step();
  // Pending starts are run before the frame's updates, so late and child start ahead of a's update
  // although a comes first in the scene. They then take their updates in that same frame.
  EXPECT_EQ(calls->entries(), (Calls{"late:Start", "child:Start", "a:Update", "late:Update", "child:Update"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringFrameStartsNextFrame) {
  GameObject* late = nullptr;
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "a")->onUpdate = [&](RecordingComponent& self) {
      // The count already includes the running update, so 2 means the second frame.
      if (self.updates == 2) late->SetActive(true);
    };
    late = s.CreateObject("late");
    Recorder(late, "late");
    late->SetActive(false);
  });
  calls->Clear();
  Step(2);
  // Creation is immediate even in the middle of a frame, but late gets neither start nor update in
  // it, although it sits after a in the scene.
  EXPECT_EQ(calls->entries(), (Calls{"a:Update", "a:Update", "late:Create"}));
  calls->Clear();
  Step();
  EXPECT_EQ(calls->entries(), (Calls{"late:Start", "a:Update", "late:Update"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringFrameIsCreatedAtOnceAndStepsFromNextFrame) {
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "maker")->onUpdate = [&](RecordingComponent& self) {
      if (self.updates == 1) Recorder(self.scene(), "made");
    };
  });
  calls->Clear();
  Step(2);
  // Frame one gives maker's update and made's creation. Frame two opens with made's start, then
  // updates maker and made in scene order.
  EXPECT_EQ(calls->entries(), (Calls{"maker:Update", "made:Create", "made:Start", "maker:Update", "made:Update"}));
}

// Switching an object off pauses it: two updates, three frames without any, then one more makes 3.
// Creation and start stay at 1 because they belong to the component's whole life and not to each
// activation.
TEST_F(LifecycleTest, InactiveObjectKeepsStateAndIsNotCreatedTwice) {
  RecordingComponent* r = nullptr;
  LoadNew("A", [&](Scene& s) { r = Recorder(s, "r"); });
  Step(2);
  r->gameObject().SetActive(false);
  Step(3);
  EXPECT_EQ(r->updates, 2);
  r->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(r->creates, 1);
  EXPECT_EQ(r->starts, 1);
  EXPECT_EQ(r->updates, 3);
}

// Start is held back while the component is disabled and is run in the first frame after enabling,
// ahead of that frame's update. Disabling again stops the updates, so the count stays at 1 over
// the last two frames.
TEST_F(LifecycleTest, DisabledComponentGetsNoStartNoFramesUntilEnabled) {
  RecordingComponent* off = nullptr;
  LoadNew("A", [&](Scene& s) {
    off = Recorder(s, "off");
    off->SetEnabled(false);
  });
  Step(3);
  EXPECT_EQ(off->starts, 0);
  EXPECT_EQ(off->updates, 0);
  EXPECT_FALSE(off->isActiveAndEnabled());

  calls->Clear();
  off->SetEnabled(true);
  Step();
  EXPECT_EQ(calls->Of("off"), (Calls{"off:Start", "off:Update"}));
  off->SetEnabled(false);
  Step(2);
  EXPECT_EQ(off->updates, 1);
}

TEST_F(LifecycleTest, DestroyedComponentStopsAtOnceAndGetsOneDestroyedCallAtEndOfFrame) {
  RecordingComponent* victim = nullptr;
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "killer")->onUpdate = [&](RecordingComponent& self) {
      if (self.updates == 2) self.scene().Destroy(victim);
    };
    victim = Recorder(s, "victim");
  });
  // Taken while the component is still alive; victim must not be read after the steps below have
  // freed it.
  GameObject* victimObject = &victim->gameObject();
  calls->Clear();
  Step(4);
  // In the second frame killer runs first, so victim misses its update straight away. Its
  // destroyed call waits for the end of the frame and is not repeated in frames three and four.
  EXPECT_EQ(calls->entries(), (Calls{"killer:Update", "victim:Update", "killer:Update", "victim:Destroyed",
                                     "killer:Update", "killer:Update"}));
  // The component went, not its object.
  EXPECT_EQ(scene().Find("victim"), victimObject);
  EXPECT_EQ(victimObject->GetComponent<RecordingComponent>(), nullptr);
}

TEST_F(LifecycleTest, DestroyedObjectTakesItsChildren) {
  GameObject* parent = nullptr;
  LoadNew("A", [&](Scene& s) {
    parent = s.CreateObject("parent");
    Recorder(parent, "parent");
    Recorder(s, "child", &parent->transform());
    Recorder(s, "other");
  });
  calls->Clear();
  scene().Destroy(parent);
  Step();
  // Destroy was called between frames, so parent and child get no further update, while their
  // destroyed calls still wait until other has had its update. The parent's call comes before the
  // child's.
  EXPECT_EQ(calls->entries(), (Calls{"other:Update", "parent:Destroyed", "child:Destroyed"}));
  EXPECT_EQ(scene().FindAny("parent"), nullptr);
  EXPECT_EQ(scene().FindAny("child"), nullptr);
  EXPECT_NE(scene().Find("other"), nullptr);
}

TEST_F(LifecycleTest, DestroyedCallThatDestroysAnotherComponentStillFinishesIt) {
  // "early" sits before "late" in the scene; late's destroyed call takes
  // early with it. Both must get their call, and early's collider must
  // leave the physics world before it is freed.
  RecordingComponent* early = nullptr;
  RecordingComponent* late = nullptr;
  SphereCollider* earlyCollider = nullptr;
  LoadNew("A", [&](Scene& s) {
    early = Recorder(s, "early");
    earlyCollider = early->gameObject().AddComponent<SphereCollider>();
    late = Recorder(s, "late");
    // Runs during the end-of-frame destruction, so this adds a new object to the set being
    // destroyed while that set is being worked through.
    late->onDestroyed = [&](RecordingComponent& self) { self.scene().Destroy(&early->gameObject()); };
  });
  calls->Clear();
  scene().Destroy(late);
  Step();
  // The lists are read per name, so the test does not fix the order between the two destroyed
  // calls.
  EXPECT_EQ(calls->Of("early"), (Calls{"early:Update", "early:Destroyed"}));
  EXPECT_EQ(calls->Of("late"), (Calls{"late:Destroyed"}));
  // Compares addresses only. The collider may be freed by now and must not be dereferenced.
  for (Collider* c : scene().physics().colliders()) EXPECT_NE(c, earlyCollider);
  EXPECT_EQ(scene().FindAny("early"), nullptr);
  // One more frame, so that anything left pointing at the freed object has a chance to show.
  Step();
}

// A reference empties in two ways: at once when its component is marked by Destroy, even though
// the object lives until the end of the frame, and when a scene load removes its component. Losing
// a must not disturb b.
TEST_F(LifecycleTest, ComponentRefReadsEmptyOnceItsComponentGoes) {
  AddScene("Other", [](Scene& s) { s.CreateObject("x"); });
  ComponentRef<RecordingComponent> a, b;
  LoadNew("A", [&](Scene& s) {
    a = Recorder(s, "a");
    b = Recorder(s, "b");
  });
  ASSERT_TRUE(a);
  scene().Destroy(a.get());
  EXPECT_FALSE(a);  // at once, not only at the end of the frame
  // An empty reference gives null through the arrow as well, so callers must test it before use.
  EXPECT_EQ(a.operator->(), nullptr);
  Step();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  engine->LoadScene("Other");
  EXPECT_FALSE(b);
}

// A prefab belongs to the scene but gets no creation, start or update call. Instantiate gives a
// copy that is created at once and starts in the next frame, like any object made between frames.
TEST_F(LifecycleTest, PrefabIsNeverSteppedAndCopiesLiveTheirOwnLife) {
  GameObject* prefab = nullptr;
  LoadNew("A", [&](Scene& s) {
    prefab = s.CreatePrefab("gem");
    Recorder(prefab, "gem");
  });
  EXPECT_TRUE(calls->entries().empty());
  Step();
  EXPECT_TRUE(calls->entries().empty());

  GameObject* copy = scene().Instantiate(*prefab, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  EXPECT_EQ(calls->entries(), (Calls{"gem:Create"}));
  EXPECT_TRUE(ApproxEqual(copy->transform().position(), Vec3(1, 2, 3)));
  Step();
  EXPECT_EQ(calls->entries(), (Calls{"gem:Create", "gem:Start", "gem:Update"}));
  EXPECT_EQ(prefab->GetComponent<RecordingComponent>()->creates, 0);
  // Prefab and copy share the name, and Find passes over the prefab.
  EXPECT_EQ(scene().Find("gem"), copy);
}

TEST_F(LifecycleTest, FrameTimeIsScaledAndFramesStillRunAtScaleZero) {
  RecordingComponent* r = nullptr;
  std::vector<float> seen;
  LoadNew("A", [&](Scene& s) {
    r = Recorder(s, "r");
    r->onUpdate = [&](RecordingComponent& self) { seen.push_back(self.time().deltaTime); };
  });
  Step(1, 0.5f);
  engine->time().timeScale = 0;
  Step(1, 0.5f);
  engine->time().timeScale = 2;
  Step(1, 0.25f);
  // Scaled steps are 0.5 * 1, 0.5 * 0 and 0.25 * 2, which add up to 1.0; unscaled they are 0.5 +
  // 0.5 + 0.25 = 1.25. These values are exact in binary, so the floats can be compared with ==.
  // The middle entry shows that scale zero still runs an update.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 0.5f}));
  EXPECT_DOUBLE_EQ(engine->time().time, 1.0);
  EXPECT_DOUBLE_EQ(engine->time().unscaledTime, 1.25);
  EXPECT_EQ(engine->time().frameCount, 3);
}

// The engine's asserts are live in every build the tests run: unloading a
// scene from inside its own per-frame pass must stop the process, not free
// the component list under the loop.
TEST_F(LifecycleTest, UnloadingTheSceneFromItsOwnFramePassIsCaught) {
  // This style runs the test binary again for the death check and takes the child through the test
  // from its start, rather than going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "a")->onUpdate = [](RecordingComponent& r) { r.gameObject().scene().DestroyAll(); };
  });
  // The step runs in the child process, so the scene in this one stays whole for teardown.
  EXPECT_DEATH(Step(), "scene unloaded while being iterated");
}

}  // namespace
}  // namespace nt::test
