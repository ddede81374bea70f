#pragma once
// The milestone panel: nine slots, lit once when the run is over for every
// milestone (5000 up to 50000) the run's true score reached.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class ProgressStatus2Manager : public Component {
 public:
  static constexpr std::string_view kTypeName = "ProgressStatus2Manager";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr int kSlots = 9;

  // Its own palette.
  static constexpr Color cyberColorEmerald{0, 1, 1, 0.4f};
  static constexpr Color cyberColorOrange{1, 0.8f, 0.3f, 0.4f};
  static constexpr Color cyberColorBluePurple{0.75f, 0.45f, 1, 0.4f};
  static constexpr Color cyberColorGreen{0, 1, 0, 0.4f};
  static constexpr Color cyberColorLightBlue{0.4f, 0.4f, 1, 0.4f};
  static constexpr Color cyberColorYellow{1, 1, 0, 0.4f};
  static constexpr Color cyberColorRed{1, 0.7f, 0.7f, 0.4f};
  static constexpr Color cyberColorPurple{1, 0, 1, 0.4f};
  static constexpr Color cyberColorYellowGreen{0.75f, 1, 0, 0.4f};
  static constexpr Color cyberColorPink{1, 0.55f, 1, 0.4f};
  static constexpr Color cyberColorWhite{1, 1, 1, 0.4f};

  GameObject* progressStatus = nullptr;            // scene
  std::vector<Image*> note = std::vector<Image*>(kSlots, nullptr);     // scene fills the slots
  std::vector<Text*> noteText = std::vector<Text*>(kSlots, nullptr);  // scene fills the slots
  Color noteDefaultColor{1, 1, 1, 0.4f};
  std::string noteDefaultText = "?";
  bool atOnce = false;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
