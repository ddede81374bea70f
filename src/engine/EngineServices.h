#pragma once
// The backends the engine and the game talk to, chosen once at start by the
// platform factory. Every slot holds a working backend (headless ones record
// what they are asked); none is ever null once the factory has run.

namespace nt {

class EngineServices {
 public:
  EngineServices() = default;
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;
};

}  // namespace nt
