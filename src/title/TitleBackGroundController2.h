#pragma once
// The second title background: the same as the first, driven alike.

#include "title/TitleBackGroundBehaviour.h"

namespace nt::game {

class TitleBackGroundController2 : public TitleBackGroundBehaviour<TitleBackGroundController2> {
 public:
  static constexpr std::string_view kTypeName = "TitleBackGroundController2";
};

}  // namespace nt::game
