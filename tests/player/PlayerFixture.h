#pragma once
// A scene with the run state and the player pieces a test adds. The run
// state's frame rules are switched off after its start step, so it is a plain
// blackboard: the speed, angle and tilt a test writes hold from frame to frame.

#include <functional>

#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/RunFixture.h"

namespace nt::test {

class PlayerFixture : public RunFixture {
 protected:
  Scene& Build(const std::function<void(Scene&)>& build) {
    Scene& s = LoadNew("Player", [build](Scene& sc) {
      GameObject* o = sc.CreateObject("GameManager");
      o->AddComponent<game::GameManager>();
      o->AddComponent<game::PlayerSamples>();
      build(sc);
    });
    gm().SetEnabled(false);
    return s;
  }

  void SetTimeScale(float s) { engine->time().timeScale = s; }
};

}  // namespace nt::test
