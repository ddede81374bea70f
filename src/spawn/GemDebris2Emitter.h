#pragma once
// The coloured debris of a breaking gem: green for a normal gem, blue for a
// bonus gem. Two emitters of the scene carry it (ParticleControllerGemDebris2
// and its copy, each with its own particle settings) and fire together; this
// template is their shared behaviour, one singleton per derived type.

#include "core/GameManager.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"
#include "engine/Transform.h"

namespace nt::game {

template <class T>
class GemDebris2Emitter : public SingletonComponent<T> {
 public:
  ParticleSystem* ps = nullptr;                // the system on this object, found at start
  ParticleSystem::MainModule* psm = nullptr;  // its main settings
  Color blue{0, 0.8f, 1, 1};    // debris of a bonus gem
  Color green{0.5f, 1, 0.3f, 1};  // debris of a normal gem
  Color yellow{1, 1, 0, 1};     // kept for the scene data; no break uses it

  void OnStart() override {
    ps = this->template GetComponent<ParticleSystem>();
    psm = ps ? &ps->main : nullptr;
  }

  void OnUpdate() override {
    GameManager* gm = GameManager::Instance();
    if (!gm || !psm) return;
    psm->startSpeed = gm->playerSpeed * -0.1f + 2;
  }

  // Moves the system to position and emits 15 green particles.
  void MakeGemDebris(const Vec3& position) { Burst(position, green); }
  // The same in blue.
  void MakeGemDebrisBonus(const Vec3& position) { Burst(position, blue); }

 private:
  void Burst(const Vec3& position, const Color& color) {
    if (!ps) return;
    psm->startColor = color;
    ps->transform().SetPosition(position);
    ps->Emit(15);
  }
};

}  // namespace nt::game
