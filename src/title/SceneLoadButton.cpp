#include "title/SceneLoadButton.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace nt::game {

void SceneLoadButton::OnStart() {
  if (!button) return;
  button->AddListener([this] {
    // One press is enough: the load happens at the end of the frame.
    button->interactable = false;
    engine().LoadScene(sceneName);
  });
}

}  // namespace nt::game
