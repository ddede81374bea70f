/*
 * Registers the recording backends for audio, vibration and rendering with the engine's services,
 * then installs the local services.
 */
#include "platform/HeadlessPlatform.h"

#include <memory>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/RenderBackend.h"
#include "engine/EngineServices.h"
#include "engine/VibrationBackend.h"
#include "platform/HeadlessAudio.h"
#include "platform/RecordingRenderer.h"
#include "platform/HeadlessVibration.h"
#include "platform/LocalServices.h"

namespace nt::platform {

void InstallHeadlessBackends(Engine& engine) {
  EngineServices& s = engine.services();
  // Each backend is registered under its interface type, so code asking for AudioBackend gets this
  // one without knowing the concrete class.
  s.Set<AudioBackend>(std::make_shared<HeadlessAudio>());
  s.Set<VibrationBackend>(std::make_shared<HeadlessVibration>());
  s.Set<RenderBackend>(std::make_shared<RecordingRenderer>());
  // Online, in memory: the runner replaces them with the data folder's.
  InstallLocalServices(engine, {});
}

}  // namespace nt::platform
