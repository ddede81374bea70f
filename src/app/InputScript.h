#pragma once
// Scripted input for headless runs, one event per line:
//   FRAME tilt X Y Z     device acceleration in g from that frame on
//   FRAME tap X Y        primary pointer down and up at that screen pixel
//   FRAME press NAME     click the UI button on the object named NAME
//   FRAME keydown KEY    KEY: up, down, left, right, space, escape, ...
//   FRAME keyup KEY
//   FRAME blur           the window loses the focus
//   FRAME focus          the window gets it back
// Frames count from 0. '#' starts a comment. Events of one frame apply in
// file order, before that frame runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace nt::app {

struct InputEvent {
  enum class Kind { Tilt, Tap, Press, KeyDown, KeyUp, Blur, Focus } kind = Kind::Tilt;
  int64_t frame = 0;
  Vec3 vec{0, 0, 0};  // tilt acceleration, or tap position in x, y
  Key key = Key::Up;
  std::string name;  // press
  int line = 0;
};

struct InputScript {
  std::vector<InputEvent> events;  // sorted by frame, stable

  // Parses text; on a bad line returns nullopt and sets error to
  // "FILE:LINE: reason".
  static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                          std::string* error);
  static std::optional<InputScript> Load(const std::string& path, std::string* error);
};

}  // namespace nt::app
