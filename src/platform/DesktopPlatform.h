#pragma once
// The backends of a windowed run: the headless ones first, then the real
// devices (OpenAL sound, gamepad rumble). A machine without a sound device
// runs silent, with one log line, until a device appears.

namespace nt {
class Engine;
}

namespace nt::platform {

void InstallDesktopBackends(Engine& engine);

}  // namespace nt::platform
