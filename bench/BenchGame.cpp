/*
 * Activates the game's own preferences first, then installs the headless backends and the session
 * on the engine.
 */
#include "BenchGame.h"

#include "platform/HeadlessPlatform.h"

namespace nt::bench {

BenchGame::BenchGame() {
  PrefsStore::SetActive(&prefs);
  platform::InstallHeadlessBackends(engine);
  session.Install(engine);
}

BenchGame::~BenchGame() { PrefsStore::SetActive(nullptr); }

// Frames 0 to 89 give x = -0.35, frames 90 to 179 give 0.35.
Vec3 SteeringTilt(int64_t frame) { return {(frame / 90) % 2 ? 0.35f : -0.35f, 0, -0.9f}; }

}  // namespace nt::bench
