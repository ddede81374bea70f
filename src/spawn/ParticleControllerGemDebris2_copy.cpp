/*
 * Gives the second emitter its own explicit instantiation of the shared template.
 */
#include "spawn/ParticleControllerGemDebris2_copy.h"

namespace nt::game {

template class GemDebris2Emitter<ParticleControllerGemDebris2_copy>;

}  // namespace nt::game
