#pragma once
// First emitter of a gem break's coloured debris (see GemDebris2Emitter).

#include "spawn/GemDebris2Emitter.h"

namespace nt::game {

class ParticleControllerGemDebris2 : public GemDebris2Emitter<ParticleControllerGemDebris2> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerGemDebris2";
};

}  // namespace nt::game
