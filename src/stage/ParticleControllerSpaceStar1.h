#pragma once
// The first star field (see SpaceStarField): a class of its own, so its
// system and handles are apart from the other field's.

#include "stage/SpaceStarField.h"

namespace nt::game {

class ParticleControllerSpaceStar1 : public SpaceStarField<ParticleControllerSpaceStar1> {
 public:
  static constexpr std::string_view kTypeName = "ParticleControllerSpaceStar1";
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace nt::game
