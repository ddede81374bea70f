#pragma once
// Chooses and installs the backends of a run. Headless backends are complete:
// they keep state and record what they are asked (sounds, vibrations, and
// the frames to draw: RecordingRenderer). The local services come online and
// in memory (see LocalServices.h to give them a data folder).

namespace nt {
class Engine;
}

namespace nt::platform {

void InstallHeadlessBackends(Engine& engine);

}  // namespace nt::platform
