#pragma once
// Second emitter of a gem break's coloured debris, fired right after
// ParticleControllerGemDebris2 with its own particle settings.

#include "spawn/GemDebris2Emitter.h"

namespace nt::game {

class ParticleControllerGemDebris2_copy : public GemDebris2Emitter<ParticleControllerGemDebris2_copy> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerGemDebris2_copy";
};

}  // namespace nt::game
