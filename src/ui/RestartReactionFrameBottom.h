#pragma once
// The bottom frame bar's restart reaction.

#include "ui/RestartReactionFrame.h"

namespace nt::game {

class RestartReactionFrameBottom final : public RestartReactionFrame<RestartReactionFrameBottom> {
 public:
  static constexpr std::string_view kTypeName = "RestartReactionFrameBottom";
};

}  // namespace nt::game
