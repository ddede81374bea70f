// Treats the input as the stored text of an encrypted entry and loads it the
// way the game does. Anything that decrypts must encrypt back to the same
// stored text (fixed IV, strict Base64 and padding).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/EncryptedPrefs.h"
#include "engine/PrefsStore.h"

using nt::game::EncryptedPrefs;

namespace {
std::string g_name;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EncryptedPrefs::ResetEnc(std::make_unique<EncryptedPrefs::Enc>("testpass0123456789ab", "testsalt0123456789cd"));
  g_name = EncryptedPrefs::SharedEnc().EncryptString("encryptedPlayerHighScore");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  nt::PrefsStore::Active().SetString(g_name, stored);

  (void)EncryptedPrefs::LoadString("encryptedPlayerHighScore", "d");
  (void)EncryptedPrefs::LoadInt("encryptedPlayerHighScore", -1);
  (void)EncryptedPrefs::LoadBool("encryptedPlayerHighScore", true);
  (void)EncryptedPrefs::LoadFloat("encryptedPlayerHighScore", 0.5f);
  (void)EncryptedPrefs::ParseInt(stored);
  (void)EncryptedPrefs::ParseBool(stored);
  (void)EncryptedPrefs::ParseFloat(stored);

  const auto& enc = EncryptedPrefs::SharedEnc();
  if (auto plain = enc.DecryptString(stored)) {
    if (enc.EncryptString(*plain) != stored) __builtin_trap();
  }
  return 0;
}
