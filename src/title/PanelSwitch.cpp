/*
 * Hooks the swap to the button at start, so the button must be set by then; the panels are read at
 * each press.
 */
#include "title/PanelSwitch.h"

namespace nt::game {

void PanelSwitch::OnStart() {
  if (!button) return;
  button->AddListener([this] {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
  });
}

}  // namespace nt::game
