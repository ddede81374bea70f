/*
 * Fills the engine's services for a windowed run, the headless set first and then sound and
 * vibration.
 */
#include "platform/DesktopPlatform.h"

#include <memory>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/VibrationBackend.h"
#include "platform/HeadlessPlatform.h"
#include "platform/OpenALAudio.h"
#include "platform/SdlVibration.h"

namespace nt::platform {

void InstallDesktopBackends(Engine& engine) {
  InstallHeadlessBackends(engine);
  EngineServices& s = engine.services();
  // When Open gives null, the AudioBackend entry stays as the headless install left it.
  if (std::shared_ptr<OpenALAudio> audio = OpenALAudio::Open()) s.Set<AudioBackend>(std::move(audio));
  s.Set<VibrationBackend>(std::make_shared<SdlVibration>());
}

}  // namespace nt::platform
