#pragma once
// The top frame bar's restart reaction.

#include "ui/RestartReactionFrame.h"

namespace nt::game {

class RestartReactionFrameTop final : public RestartReactionFrame<RestartReactionFrameTop> {
 public:
  static constexpr std::string_view kTypeName = "RestartReactionFrameTop";
};

}  // namespace nt::game
