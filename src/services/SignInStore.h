#pragma once
// Where the game remembers that a sign-in to the games service succeeded
// ("gameCenterAuth" in the encrypted store). The store sits above the
// services, so its layer implements this and the game session installs it
// into EngineServices.

namespace nt::game {

class SignInStore {
 public:
  virtual ~SignInStore() = default;
  virtual void RememberSignIn() = 0;
};

}  // namespace nt::game
