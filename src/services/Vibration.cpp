/*
 * Looks up the vibration backend afresh on every call and keeps no pointer, so a request made
 * before an engine exists is simply dropped.
 */
#include "services/Vibration.h"

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/VibrationBackend.h"

namespace nt::game {

namespace {
VibrationBackend* Backend() {
  Engine* engine = Engine::Current();
  return engine ? engine->services().Get<VibrationBackend>() : nullptr;
}
}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
  if (VibrationBackend* b = Backend()) b->Vibrate(milliseconds);
}

void Vibration::VibrateIOS(int frequency) {
  if (VibrationBackend* b = Backend()) b->VibrateFrequency(frequency);
}

}  // namespace nt::game
