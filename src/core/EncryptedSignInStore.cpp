/*
 * Backs the sign-in flag with EncryptedPrefs; it only ever writes true.
 */
#include "core/EncryptedSignInStore.h"

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"

namespace nt::game {

void EncryptedSignInStore::RememberSignIn() { EncryptedPrefs::SaveBool(GAME_CENTER_AUTH_KEY, true); }

}  // namespace nt::game
