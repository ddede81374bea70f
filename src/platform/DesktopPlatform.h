#pragma once
// The backends of a windowed run: the headless ones first, then the real
// devices where they open (OpenAL sound, gamepad rumble). A machine without a
// sound device keeps the headless audio, with one log line, and runs silent.

namespace nt {
class Engine;
}

namespace nt::platform {

void InstallDesktopBackends(Engine& engine);

}  // namespace nt::platform
