#pragma once
// A scene with the run state as a plain blackboard (its frame rules switched
// off after its start step) and the stage pieces a test adds.

#include <functional>
#include <memory>

#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/RunFixture.h"
#include "engine/Material.h"
#include "engine/Renderer.h"

namespace nt::test {

class StageFixture : public RunFixture {
 protected:
  Scene& Build(const std::function<void(Scene&)>& build) {
    Scene& s = LoadNew("Stage", [build](Scene& sc) {
      GameObject* o = sc.CreateObject("GameManager");
      o->AddComponent<game::GameManager>();
      o->AddComponent<game::PlayerSamples>();
      build(sc);
    });
    gm().SetEnabled(false);
    return s;
  }
  // A new object drawn with `material`, shared.
  static GameObject* Surface(Scene& s, const char* name, std::shared_ptr<Material> material) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
  }
  // The shown score, held as it is by the switched-off run state.
  void Score(int s) { gm().score = s; }
};

}  // namespace nt::test
