#include "stage/TapEffectController.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace nt::game {

Vec3 TapEffectController::TapPoint(const Vec2& pointer) const {
  if (!_camera) return {0, 0, 0};
  // The camera may draw into a smaller target than the screen: the tap is
  // placed in the camera's own pixels, so it lands where it was seen.
  const Screen& screen = engine().screen();
  const Vec2 size = _camera->pixelSize();
  Vec2 p = pointer;
  if (screen.width() > 0 && screen.height() > 0) {
    p.x *= size.x / static_cast<float>(screen.width());
    p.y *= size.y / static_cast<float>(screen.height());
  }
  const Vec3 forward = _camera->transform().forward();
  return _camera->ScreenToWorldPoint(Vec3(p.x, p.y, 0) + forward);
}

void TapEffectController::OnUpdate() {
  if (!input().pointerDownThisFrame()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 1) return;
  const Vec3 p = TapPoint(input().pointerPosition());
  for (size_t i = 0; i < tapEffect.size(); ++i) {
    effectPos = p;
    if (i == 8) effectPos.y -= crossEffectVal;
    if (i == 9) effectPos.y += crossEffectVal;
    if (i == 10) effectPos.x -= crossEffectVal;
    if (i == 11) effectPos.x += crossEffectVal;
    ParticleSystem* burst = tapEffect[i];
    if (!burst) continue;
    burst->transform().SetPosition(effectPos);
    effectCol = gm->colorStateColor;
    effectCol.a = kAlpha;
    burst->main.startColor = effectCol;
    burst->Stop();
    burst->Play();
  }
}

}  // namespace nt::game
