#pragma once
// The application icon, drawn in code: the glowing sphere inside a neon ring,
// at the mouth of a tunnel of fainter rings, on a dark round tile. The build
// renders it at every installed size with the icon tool (src/app/icon/), so
// the menu shows the same look as the game without a stored picture.

#include <cstdint>
#include <vector>

namespace nt::game {

class GameIcon {
 public:
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 1024;

  // RGBA8 with straight alpha, `size` x `size`, rows from the top (the order a
  // PNG stores). Sizes outside kMinSize..kMaxSize give an empty vector.
  static std::vector<uint8_t> Render(int size);
};

}  // namespace nt::game
