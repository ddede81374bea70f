#pragma once
// What the two title backgrounds (TitleBackGroundController and
// TitleBackGroundController2) share: each is its own singleton with the same
// fields and the same behaviour, so the title flow can drive both alike.
//
// The background's shared material scrolls its pattern sideways, one full
// scroll every 10 seconds, and once changeColor is set lights up in two
// seconds: a separation line sweeping across it (pattern 0) or a dissolve
// by mask (patterns 1 to 5), revealing matSecondaryColor.

#include <algorithm>
#include <array>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/SingletonComponent.h"
#include "engine/Texture.h"
#include "engine/Time.h"

namespace nt::game {

namespace title_background {
inline const int kSeparationPattern = PropertyId("_SeparationPattern");
inline const int kSeparationPosition = PropertyId("_SeparationPosition");
inline const int kThreshold = PropertyId("_Threshold");
inline const int kDissolveTex = PropertyId("_DissolveTex");
inline const int kSecondaryColor = PropertyId("_SecondaryColor");
}  // namespace title_background

template <class Self>
class TitleBackGroundBehaviour : public SingletonComponent<Self> {
 public:
  float OffsetX = 0;  // 0..1
  float OffsetY = 0;  // scene, constant
  std::shared_ptr<Material> material;
  Color matSecondaryColor{0, 1, 1, 1};
  float t = 0;  // light-up progress 0..1
  int dissolvePattern = 0;
  std::array<std::shared_ptr<Texture>, 6> dissolveTex;  // scene; entries 1..5 are used
  bool changeColor = false;

  void OnStart() override {
    material = SharedMaterial();
    if (!material) return;
    using namespace title_background;
    material->SetFloat(kSeparationPattern, 0);
    material->SetFloat(kSeparationPosition, -15);
    material->SetFloat(kThreshold, 0);
    material->SetColor(kSecondaryColor, matSecondaryColor);
  }

  void OnUpdate() override {
    if (!material) return;
    using namespace title_background;
    const float dt = this->time().deltaTime;
    if (changeColor) {
      t = std::min(t + dt * 0.5f, 1.0f);
      if (dissolvePattern == 0) {
        material->SetFloat(kSeparationPattern, 0);
        material->SetFloat(kSeparationPosition, Lerp(-15.0f, 15.0f, t));
      } else {
        material->SetFloat(kSeparationPattern, 1);
        // A pattern outside the masks keeps the last mask rather than reading
        // past the list.
        if (dissolvePattern > 0 && dissolvePattern < static_cast<int>(dissolveTex.size())) {
          material->SetTexture(kDissolveTex, dissolveTex[static_cast<size_t>(dissolvePattern)]);
        }
        material->SetFloat(kThreshold, t);
      }
    }
    OffsetX += dt * 0.1f;
    if (OffsetX > 1) OffsetX = 0;
    material->SetMainTextureOffset({OffsetX, OffsetY});
  }

  // The shared material keeps what was written across scene loads: the next
  // visit must start unlit ("_SecondaryColor" is set afresh at each start).
  void OnDestroyed() override {
    std::shared_ptr<Material> m = SharedMaterial();
    if (!m) m = material;
    if (!m) return;
    using namespace title_background;
    m->SetFloat(kSeparationPattern, 0);
    m->SetFloat(kSeparationPosition, -15);
    m->SetFloat(kThreshold, 0);
  }

 private:
  std::shared_ptr<Material> SharedMaterial() const {
    const Renderer* r = this->gameObject().template GetComponent<Renderer>();
    return r ? r->sharedMaterial() : nullptr;
  }
};

}  // namespace nt::game
