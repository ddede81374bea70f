#pragma once
// Preference entries whose key and value are both encrypted before they reach
// the preference store: name = Base64(AES-256-CBC(key)), data =
// Base64(AES-256-CBC(value)), stored as an ordinary text entry. The IV is
// fixed, so a key always maps to the same stored name.
//
// The pass phrase and salt are build settings (NT_PREFS_PASS / NT_PREFS_SALT)
// that the environment variables NEON_TUNNEL_PREFS_PASS and
// NEON_TUNNEL_PREFS_SALT override, so a store made with other values can be
// read. They are never logged.
//
// Main thread only; every save commits the store, so call these on events,
// never per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nt::game {

class EncryptedPrefs {
 public:
  EncryptedPrefs() = delete;

  static void SaveInt(const std::string& key, int value);
  static void SaveFloat(const std::string& key, float value);
  static void SaveBool(const std::string& key, bool value);
  static void SaveString(const std::string& key, const std::string& value);

  // A stored text that is not Base64 or does not decrypt logs an error naming
  // the key and gives `defult`; the entry itself is left as it is.
  static std::string LoadString(const std::string& key, const std::string& defult);
  static int LoadInt(const std::string& key, int defult);
  static float LoadFloat(const std::string& key, float defult);
  static bool LoadBool(const std::string& key, bool defult);

  // The cipher state: key and IV derived once from the pass phrase and salt.
  class Enc {
   public:
    static constexpr int kKeySize = 256;    // bits
    static constexpr int kBlockSize = 128;  // bits
    static constexpr int kIterations = 1000;

    // From the build settings, with the environment overrides.
    Enc();
    Enc(std::string pass, std::string salt);

    std::string EncryptString(const std::string& sourceString) const;
    // Empty when `sourceString` is not Base64 or does not decrypt.
    std::optional<std::string> DecryptString(const std::string& sourceString) const;
    // key = the first keySize/8 bytes of the PBKDF2 stream, iv = the next blockSize/8.
    bool GenerateKeyFromPassword(int keySize, std::vector<uint8_t>& key, int blockSize,
                                 std::vector<uint8_t>& iv) const;

   private:
    std::string pass_;
    std::string salt_;
    std::vector<uint8_t> key_;
    std::vector<uint8_t> iv_;
    bool ready_ = false;
  };

  // The process's cipher state, made on first use.
  static const Enc& SharedEnc();
  // Replaces it (tools and tests); null rebuilds it from the settings on next use.
  static void ResetEnc(std::unique_ptr<Enc> enc = nullptr);

  // Value texts in the invariant format.
  static std::string IntText(int value);
  static std::string FloatText(float value);
  static std::string BoolText(bool value);
  static std::optional<int> ParseInt(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);
  static std::optional<bool> ParseBool(const std::string& text);

 private:
  // The decrypted stored text; empty when missing or unreadable.
  static std::optional<std::string> LoadStored(const std::string& key);
};

}  // namespace nt::game
