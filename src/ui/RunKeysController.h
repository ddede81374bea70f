#pragma once
// The desktop's keys around a run. P and a gamepad's Start pause a run being
// played through PauseController and resume it; a window that loses the
// focus pauses it too (when the platform reports the loss). While a run is
// played the arrow keys and the d-pad steer, so they do not move the UI
// focus then (Tab still does). The pause button shows whenever a run is
// played: from the run's start, and again after a revive.

#include "engine/Component.h"
#include "engine/UISystem.h"

namespace nt::game {

class PauseController;

class RunKeysController : public Component {
 public:
  static constexpr std::string_view kTypeName = "RunKeysController";
  std::string_view typeName() const override { return kTypeName; }

  PauseController* pauseController = nullptr;  // scene

  void OnStart() override;
  void OnUpdate() override;

 private:
  UISystem* ui_ = nullptr;
};

}  // namespace nt::game
