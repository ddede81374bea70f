#pragma once
// A background surface whose colour cycles between white and yellow (its
// blue rising and falling) with a period of 2 pi seconds, in every state.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace nt::game {

class BackCyberQuadController : public Component {
 public:
  static constexpr std::string_view kTypeName = "BackCyberQuadController";
  std::string_view typeName() const override { return kTypeName; }

  Color cyberColor{1, 1, 1, 1};
  float cyberColorB = 0;
  float r = 0;  // phase, radians
  Renderer* rend = nullptr;  // taken at start

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
