#pragma once
// Three quality steps for a render target: at most 500 lines, at most 720
// lines, or the screen's full size, each keeping the screen's shape.
//
// The step chosen is kept across launches (the plain key "playerQuality":
// 500, 720, or 0 for the full size) and applied again, without the tap, at
// every start of a scene that carries the controller; without the key it is
// the 500-line step, the boot scene's own size.
//
// A screen that changes its shape (a phone turned, a window resized) sizes
// the target again in the new shape, so the picture is never stretched; a
// change of size alone (the browser's dynamic resolution) leaves it be.

#include <array>
#include <memory>

#include "core/PrefsKeys.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Texture.h"

namespace nt::game {

class QualityController : public Component {
 public:
  static constexpr std::string_view kTypeName = "QualityController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr const char* PLAYER_QUALITY_KEY = ::nt::game::PLAYER_QUALITY_KEY;
  static constexpr int kFullSize = 0;  // the stored value of the full-size step

  Button* buttonSetQuality500 = nullptr;       // scene
  Button* buttonSetQuality720 = nullptr;       // scene
  Button* buttonSetQualityOriginal = nullptr;  // scene
  int width = 0;
  int height = 0;
  std::shared_ptr<RenderTexture> renderTexture;  // scene
  AudioSource* SETap = nullptr;                  // scene
  // The buttons' images in the order 500, 720, full (scene; may be null):
  // the chosen step's image shows selectedColor, the others idleColor.
  std::array<Image*, 3> stepImages{};
  Color selectedColor{0, 1, 1, 0.9f};
  Color idleColor{1, 1, 1, 0.2f};

  void OnStart() override;
  void OnUpdate() override;

  void SetResolution(int rate);
  void SetResolution500();
  void SetResolution720();
  void SetResolutionOriginal();

  // The size of a step: at most `rate` lines, the screen's shape kept.
  struct Size {
    int width = 0;
    int height = 0;
  };
  static Size StepSize(int rate, int screenWidth, int screenHeight);
  // The stored step, or -1 when none (or no valid one) was chosen.
  static int StoredStep();

 private:
  void Resize(int rate);
  // Resize for the step last chosen or applied (500, 720 or kFullSize).
  void ResizeStep();
  void Choose(int storedStep);
  void ShowStep(int storedStep);

  int step_ = 500;
  int sizedForWidth_ = 0, sizedForHeight_ = 0;  // the screen the target was last sized for
};

}  // namespace nt::game
