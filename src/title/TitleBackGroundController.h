#pragma once
// The first title background; the title flow reads its light-up progress.

#include "title/TitleBackGroundBehaviour.h"

namespace nt::game {

class TitleBackGroundController : public TitleBackGroundBehaviour<TitleBackGroundController> {
 public:
  static constexpr std::string_view kTypeName = "TitleBackGroundController";
};

}  // namespace nt::game
