#include "platform/HeadlessPlatform.h"

#include <memory>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "platform/HeadlessAudio.h"

namespace nt::platform {

void InstallHeadlessBackends(Engine& engine) {
  EngineServices& s = engine.services();
  s.Set<AudioBackend>(std::make_shared<HeadlessAudio>());
}

}  // namespace nt::platform
