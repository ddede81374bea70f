#pragma once
// What the gray-curtain restart press sets off in the interface: components
// of higher layers that react to it derive from this and are found through
// the scene.

namespace nt::game {

class RestartReaction {
 public:
  virtual ~RestartReaction() = default;
  // The player pressed the curtain to restart; called once per press.
  virtual void StartRestartReaction() = 0;
};

}  // namespace nt::game
