/*
 * Compiles the shared emitter template's members for ParticleControllerGemDebris2 in this unit.
 */
#include "spawn/ParticleControllerGemDebris2.h"

namespace nt::game {

template class GemDebris2Emitter<ParticleControllerGemDebris2>;

}  // namespace nt::game
