#pragma once
// A stage surface: its renderer's shared two-colour stage material. Every
// frame it runs the stage step (entering the next colour stage once the shown
// score reaches its threshold), advances the transition the last entry
// started (a 4 s sweep or a 2.5 s dissolve), publishes the stage and its
// colour into the run state and lets the revealed colour's alpha breathe.
//
// The stage material is shared and outlives the scene: the component puts it
// back to the look of stage 0 when it goes.

#include <array>
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace nt::game {

class QuadColorController : public Component {
 public:
  static constexpr std::string_view kTypeName = "QuadColorController";
  std::string_view typeName() const override { return kTypeName; }

  // The surface palette.
  static constexpr Color cyberColorEmerald{0, 1, 1, 1};
  static constexpr Color cyberColorOrange{1, 0.8f, 0.3f, 1};
  static constexpr Color cyberColorBluePurple{0.75f, 0.45f, 1, 1};
  static constexpr Color cyberColorGreen{0, 1, 0, 1};
  static constexpr Color cyberColorLightBlue{0.4f, 0.4f, 1, 1};
  static constexpr Color cyberColorYellow{1, 1, 0, 1};
  static constexpr Color cyberColorRed{0.8f, 0.6f, 0.6f, 1};
  static constexpr Color cyberColorPurple{1, 0.4f, 1, 1};
  static constexpr Color cyberColorYellowGreen{0.75f, 1, 0, 1};
  static constexpr Color cyberColorPink{1, 0.55f, 1, 1};
  static constexpr Color cyberColorWhite{1, 1, 1, 1};
  static constexpr Color cyberColorBlack{0, 0, 0, 1};

  static constexpr int kLastStage = 15;
  // The score that enters stage n (1..15).
  static int Threshold(int stage);
  // Every frame with at least this score and no stage entry runs at kTopSpeed.
  static constexpr int kTopSpeedScore = 400000;
  static constexpr float kTopSpeed = -38;

  Color cyberColor{1, 1, 1, 1};  // the revealed colour as the pulse last wrote it
  float sinVal = 0;              // pulse alpha of this frame, 0.4..0.9
  float r = 0;                   // pulse phase, radians
  float lightWeight = 3;         // pulse speed, radians per second
  std::shared_ptr<Material> material;  // the renderer's shared material, taken at start
  float t = 0;                   // transition progress, 0..1
  float SeparationPosition = -15;  // sweep boundary, -15..15
  bool changeColorFlag = false;    // a transition is running
  int colorState = 0;              // current stage
  int separationPattern = 0;       // pattern of the running or last transition
  std::array<std::shared_ptr<Texture>, 10> dissolveTex{};  // scene: masks by pattern, slots 1..7
  Camera* mainCamera = nullptr;                            // scene: faded by patterns 8 and 9
  Color mainCameraColor{0, 0, 0, 1};
  Color mainCameraColorAfter{0, 0, 0, 1};
  int quadNum = 0;  // scene: colour set of stages 12 to 15 (0 or 2)

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  // Advances the running transition of pattern sp by one frame.
  void ChangeCyberColor(int sp);

 private:
  void StageStep();
  void EnterStage(int n);
};

}  // namespace nt::game
