#pragma once
// The results progress panel: hidden until the run is over, then filled once
// with the row of the run's true score, its bar easing from empty to the
// row's fraction. A revived run that ends again keeps the first filling.

#include "engine/SingletonComponent.h"
#include "stage/ProgressPanel.h"

namespace nt::game {

class ProgressStatusManager : public SingletonComponent<ProgressStatusManager>, public ProgressPanel {
 public:
  static constexpr std::string_view kTypeName = "ProgressStatusManager";

  float t = 0;       // the fill shown
  float tVal = 1;    // fill speed, per second
  bool atOnce = false;

  void OnStart() override { AtFirst(); }
  void OnUpdate() override;

  // Empties and hides the panel.
  void AtFirst();
};

}  // namespace nt::game
