#pragma once
// Asks for a display mode at most 1024 lines high, the screen's shape kept,
// full screen, at a refresh rate of 15, before the first frame.

#include "engine/Component.h"
#include "engine/Screen.h"

namespace nt::game {

class SetupResolution : public Component {
 public:
  static constexpr std::string_view kTypeName = "SetupResolution";
  std::string_view typeName() const override { return kTypeName; }

  void OnStart() override;

  // The request for a screen of that size.
  static DisplayModeRequest Request(int screenWidth, int screenHeight);
};

}  // namespace nt::game
