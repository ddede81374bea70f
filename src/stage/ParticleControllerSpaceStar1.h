#pragma once
// A star field streaming past with the run speed: launch speed, rate and
// lifetime follow it every frame. It pauses itself in any state but playing
// and never plays again in the scene. Its system and handles are kept per
// class: every object with this class drives the system of the one that
// started last.

#include "engine/Component.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class ParticleControllerSpaceStar1 : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerSpaceStar1";
  std::string_view typeName() const override { return kTypeName; }

  static inline ParticleSystem* ps = nullptr;
  static inline ParticleSystem::MainModule* psMain = nullptr;
  static inline ParticleSystem::EmissionModule* psEmission = nullptr;
  static inline ParticleSystem::ShapeModule* psShape = nullptr;
  static inline ParticleSystem::TrailModule* psTrail = nullptr;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  ParticleSystem* own_ = nullptr;  // this object's system
};

}  // namespace nt::game
