/*
 * Tests the collider for null before reading its tag, so a contact without one is ignored.
 */
#include "title/TitleSphereCoverController.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace nt::game {

void TitleSphereCoverController::OnCollision(const Collision& collision) {
  if (collision.collider && collision.collider->gameObject().CompareTag("Binary")) log().Info("HIT!");
}

}  // namespace nt::game
