#pragma once
// On the particle system whose digits strike the title sphere: each strike on
// the object tagged "Player" bursts debris where it hit, restarts the
// sphere's flash, plays the strike sound and counts the strike (stored at
// once). Strikes on anything else are ignored.

#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleCollision.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class TitleParticleController : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleParticleController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr int kDebrisPerStrike = 50;

  ParticleSystem* ps = nullptr;
  std::vector<ParticleCollisionEvent> ce;  // reused for every report
  ParticleSystem* debris = nullptr;        // scene
  Vec3 pos{0, 0, 0};
  AudioSource* SEBinaryBreak = nullptr;  // scene

  TitleParticleController() { ce.reserve(64); }
  TitleParticleController(const TitleParticleController& o)
      : Component(o), debris(o.debris), pos(o.pos), SEBinaryBreak(o.SEBinaryBreak) {
    ce.reserve(64);
  }

  void OnStart() override;
  void OnParticleCollision(const ParticleCollision& collision) override;
};

}  // namespace nt::game
