/*
 * Runs the boot step: sizes the render targets and calls for sign-in on creation, sets up the ad
 * SDK at start, then loads the title once enough frame time has added up. The timer checks no
 * result of the earlier steps, so a missing SDK does not hold the title back.
 */
#include "core/InitializeGame.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "services/AdNetworkSdk.h"
#include "services/GoogleServiceManager.h"
#include "services/ServiceSettings.h"

namespace nt::game {

// Caps the height at 500 lines in proportion and never enlarges: 2000 x 1000 gets scale 0.5 and
// becomes 1000 x 500, while 800 x 400 stays as it is. A height of zero or less takes scale 1,
// which avoids dividing by it.
TargetSize FiveHundredLineSize(int screenWidth, int screenHeight) {
  float s = screenHeight > 0 ? std::min(500.0f / static_cast<float>(screenHeight), 1.0f) : 1.0f;
  return {TruncToInt(static_cast<float>(screenWidth) * s), TruncToInt(static_cast<float>(screenHeight) * s)};
}

void InitializeGame::SizeRenderTargets() {
  const Screen& screen = engine().screen();
  // For the display: the renderer draws the targets at the screen's share.
  TargetSize size = FiveHundredLineSize(screen.displayWidth(), screen.displayHeight());
  width = size.width;
  height = size.height;
  for (RenderTexture* rt : {renderTexture_Title.get(), renderTexture_InGame.get()}) {
    if (!rt) continue;
    rt->enableRandomWrite = true;
    rt->SetSize(width, height);  // a no-op when the size is already right
  }
}

void InitializeGame::OnCreate() {
  SizeRenderTargets();
  GoogleServiceManager::Auth();
}

void InitializeGame::OnStart() {
  AdNetworkSdk* sdk = engine().services().Get<AdNetworkSdk>();
  if (!sdk) {
    log().Warning("AdNetworkSdkis nothing");
    return;
  }
  sdk->SetSdkKey(ServiceSettings::AdNetworkSdkKey());
  sdk->InitializeSdk();
}

void InitializeGame::OnUpdate() {
  initTime += time().deltaTime;
  if (initTime >= bootSeconds()) engine().LoadScene(TITLE);
}

}  // namespace nt::game
