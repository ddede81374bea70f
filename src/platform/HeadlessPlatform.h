#pragma once
// Chooses and installs the backends of a run. Headless backends are complete:
// they keep state and record what they are asked (sounds, vibrations, and
// the frames to draw: RecordingRenderer).

namespace nt {
class Engine;
}

namespace nt::platform {

void InstallHeadlessBackends(Engine& engine);

}  // namespace nt::platform
