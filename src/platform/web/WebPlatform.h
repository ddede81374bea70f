#pragma once
// The backends of the browser build: the headless ones first, then the page's
// own where they open (OpenAL over WebAudio, navigator.vibrate). A page with
// no audio keeps the headless audio, with one log line, and runs silent.

namespace nt {
class Engine;
}

namespace nt::platform {

void InstallWebBackends(Engine& engine);

}  // namespace nt::platform
