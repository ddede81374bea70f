#pragma once
// A headless engine with the game's scenes and backends and a fresh,
// in-memory preference store for each test. Drawn() renders the current
// frame to the headless recording renderer and returns what it kept.

#include <memory>

#include "core/GameManager.h"
#include "engine/PrefsStore.h"
#include "platform/HeadlessAudio.h"
#include "platform/HeadlessPlatform.h"
#include "platform/RecordingRenderer.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSession.h"
#include "support/EngineFixture.h"

namespace nt::test {

class RunFixture : public EngineFixture {
 protected:
  RunFixture() {
    PrefsStore::SetActive(prefs.get());
    platform::InstallHeadlessBackends(*engine);
    session.Install(*engine);
  }
  ~RunFixture() override { PrefsStore::SetActive(nullptr); }

  void Load(const char* name) { engine->LoadScene(name); }
  game::GameManager& gm() { return *game::GameManager::Instance(); }
  platform::HeadlessAudio& audio() {
    return static_cast<platform::HeadlessAudio&>(*engine->services().Get<AudioBackend>());
  }
  // The shared stage material keeps its last dissolve past the run scene
  // (as the game has it); a test that played through a dissolve hands it on
  // as made to the tests after it.
  void RestoreStageMaterial() {
    game::GameAssets& assets = game::GameAssets::Get();
    assets.stageMaterial->SetInt("_SeparationPattern", 0);
    assets.stageMaterial->SetTexture("_DissolveTex", assets.dissolveTextures[1]);
  }
  const platform::RecordingRenderer& Drawn() {
    engine->Render();
    return static_cast<platform::RecordingRenderer&>(*engine->services().Get<RenderBackend>());
  }

  std::unique_ptr<PrefsStore> prefs = std::make_unique<PrefsStore>();
  game::GameSession session;
};

}  // namespace nt::test
