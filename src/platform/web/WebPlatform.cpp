#include "platform/web/WebPlatform.h"

#include <memory>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/VibrationBackend.h"
#include "platform/HeadlessPlatform.h"
#include "platform/OpenALAudio.h"
#include "platform/web/WebVibration.h"

namespace nt::platform {

void InstallWebBackends(Engine& engine) {
  InstallHeadlessBackends(engine);
  EngineServices& s = engine.services();
  // The browser starts its audio suspended; page.js resumes it on the first touch, click or key.
  if (std::shared_ptr<OpenALAudio> audio = OpenALAudio::Open()) s.Set<AudioBackend>(std::move(audio));
  s.Set<VibrationBackend>(std::make_shared<WebVibration>());
}

}  // namespace nt::platform
