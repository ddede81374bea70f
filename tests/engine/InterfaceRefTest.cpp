// Finding a component by an interface it implements: the seam a lower layer
// calls forward through.

#include <gtest/gtest.h>

#include "engine/InterfaceRef.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() = 0;
};

class GreeterComponent : public Component, public Greeter {
 public:
  explicit GreeterComponent(int answer = 0) : answer(answer) {}
  std::string_view typeName() const override { return "GreeterComponent"; }
  int Greet() override { return answer; }
  int answer;
};

class InterfaceRefTest : public EngineFixture {};

TEST_F(InterfaceRefTest, FindsTheImplementationAndFollowsItsLife) {
  InterfaceRef<Greeter> ref;
  GreeterComponent* first = nullptr;
  AddScene("B", [&](Scene& s) { s.CreateObject("Other")->AddComponent<GreeterComponent>(3); });
  LoadNew("A", [&](Scene& s) {
    Recorder(s, "plain");  // not a greeter
    first = s.CreateObject("First")->AddComponent<GreeterComponent>(1);
    s.CreateObject("Second")->AddComponent<GreeterComponent>(2);
  });
  ASSERT_NE(ref.Get(scene()), nullptr);
  EXPECT_EQ(ref.Get(scene())->Greet(), 1);

  // The found one goes: the next one is found.
  scene().Destroy(first);
  Step();
  ASSERT_NE(ref.Get(scene()), nullptr);
  EXPECT_EQ(ref.Get(scene())->Greet(), 2);

  // A scene load: the new scene's.
  engine->LoadScene("B");
  ASSERT_NE(ref.Get(scene()), nullptr);
  EXPECT_EQ(ref.Get(scene())->Greet(), 3);

  // None at all: empty, and found as soon as there is one.
  scene().Destroy(scene().Find("Other"));
  Step();
  EXPECT_EQ(ref.Get(scene()), nullptr);
  scene().CreateObject("Late")->AddComponent<GreeterComponent>(4);
  ASSERT_NE(ref.Get(scene()), nullptr);
  EXPECT_EQ(ref.Get(scene())->Greet(), 4);
}

}  // namespace
}  // namespace nt::test
