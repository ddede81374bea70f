// A window's save of desktop.json without a window, for scripts/kill-writes:
// the game's own save at a window's close (SaveWindowSettings) and its own
// reading at a launch (LoadDesktopSettings).
//
//   desktop_settings_write DIR WIDTH HEIGHT   saves a window of that size
//   desktop_settings_write DIR --read         prints what a launch reads
//
// Log lines go to stderr. Exit 0 when done, 1 when the save failed, 2 on a
// bad command line.

#include <charconv>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/WindowLoop.h"
#include "engine/Log.h"
#include "platform/DesktopSettings.h"

namespace {

bool Whole(std::string_view text, int* out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  nt::GlobalLog().AddSink(std::make_shared<nt::StderrLogSink>());
  if (argc == 3 && std::string_view(argv[2]) == "--read") {
    std::cout << nt::platform::FormatDesktopSettings(nt::platform::LoadDesktopSettings(argv[1]));
    return 0;
  }
  nt::platform::DesktopSettings window;
  int width = 0, height = 0;
  if (argc != 4 || !Whole(argv[2], &width) || !Whole(argv[3], &height)) {
    std::cerr << "usage: desktop_settings_write DIR WIDTH HEIGHT | DIR --read\n";
    return 2;
  }
  window.width = width;
  window.height = height;
  nt::app::SaveWindowSettings(argv[1], window);
  return nt::GlobalLog().count(nt::LogLevel::Warning) == 0 ? 0 : 1;
}
