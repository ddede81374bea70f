// Build-time tool: writes the game's icon at one size as a PNG.
//   neon-tunnel-icon SIZE FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PngWriter.h"
#include "scenes/GameIcon.h"

// Checks the size before drawing, renders a square image in memory and hands it to the PNG writer;
// exits with 2 for bad arguments and 1 when the write fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: neon-tunnel-icon SIZE FILE\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  // Text left after the number, as in "64px", is refused. The range is checked as a long, before
  // the cast to int could cut it.
  if (*end != '\0' || size < nt::game::GameIcon::kMinSize || size > nt::game::GameIcon::kMaxSize) {
    std::fprintf(stderr, "neon-tunnel-icon: size \"%s\" is not %d to %d\n", argv[1], nt::game::GameIcon::kMinSize,
                 nt::game::GameIcon::kMaxSize);
    return 2;
  }
  nt::platform::Image image;
  image.width = image.height = static_cast<int>(size);
  image.rgba = nt::game::GameIcon::Render(image.width);
  std::string error;
  if (!nt::platform::WritePng(argv[2], image, &error)) {
    std::fprintf(stderr, "neon-tunnel-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
