#pragma once
// The boot scene's component: sizes the shared render targets by the
// 500-line rule and asks the games service to sign in (creation step),
// starts the ad-network SDK with its key (start step), then loads the title
// after five seconds. Neither service is waited for.

#include <memory>

#include "engine/Component.h"
#include "engine/Texture.h"

namespace nt::game {

// The 500-line rule: at most 500 lines high, keeping the screen's shape.
struct TargetSize {
  int width = 0;
  int height = 0;
};
TargetSize FiveHundredLineSize(int screenWidth, int screenHeight);

class InitializeGame : public Component {
 public:
  static constexpr std::string_view kTypeName = "InitializeGame";
  std::string_view typeName() const override { return kTypeName; }

  std::shared_ptr<RenderTexture> renderTexture_InGame;  // scene
  std::shared_ptr<RenderTexture> renderTexture_Title;   // scene
  int width = 0;
  int height = 0;
  static constexpr char TITLE[] = "Title";
  float initTime = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 protected:
  // Seconds before the title loads.
  virtual float bootSeconds() const { return 5; }
  void SizeRenderTargets();
};

// The second boot scene ("InitSecond"), the way back from a run: the same
// sizing and sign-in, no ad set-up, and the title after one second.
class InitializeGame2 : public InitializeGame {
 public:
  static constexpr std::string_view kTypeName = "InitializeGame2";
  std::string_view typeName() const override { return kTypeName; }
  void OnStart() override {}

 protected:
  float bootSeconds() const override { return 1; }
};

}  // namespace nt::game
