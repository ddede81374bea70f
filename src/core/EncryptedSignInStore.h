#pragma once
// A successful sign-in stored as true under "gameCenterAuth" in the
// encrypted store (which commits it at once).

#include "services/SignInStore.h"

namespace nt::game {

class EncryptedSignInStore final : public SignInStore {
 public:
  void RememberSignIn() override;
};

}  // namespace nt::game
