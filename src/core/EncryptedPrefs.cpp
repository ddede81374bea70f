/*
 * Turns typed values into text, encrypts that text and its key, and keeps the pair in PrefsStore;
 * loads run the same path backwards. The typed saves go through SaveString and the typed loads
 * through LoadStored, so encryption, commits and read errors are handled in those two. Both use
 * one shared Enc. Encryption must stay deterministic, because a load finds its entry by encrypting
 * the key again and looking up the result.
 */
#include "core/EncryptedPrefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/Crypto.h"
#include "engine/FloatChars.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"

#ifndef NT_PREFS_PASS_DEFAULT
#error "NT_PREFS_PASS_DEFAULT must come from the build (NT_PREFS_PASS)"
#endif
#ifndef NT_PREFS_SALT_DEFAULT
#error "NT_PREFS_SALT_DEFAULT must come from the build (NT_PREFS_SALT)"
#endif

namespace nt::game {

namespace {

// Being a function-local static, the slot is built on the first call, so early use does not depend
// on the initialisation order of other files.
std::unique_ptr<EncryptedPrefs::Enc>& SharedSlot() {
  static std::unique_ptr<EncryptedPrefs::Enc> enc;
  return enc;
}

// An environment variable that is set but empty counts as unset, so it cannot blank out the build
// value.
std::string Setting(const char* envName, const char* buildDefault) {
  const char* v = std::getenv(envName);
  return v && *v ? std::string(v) : std::string(buildDefault);
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// A leading "+" is accepted, as the invariant number format does.
std::string_view StripPlus(std::string_view s) {
  // std::from_chars refuses a leading plus, so "+42" must become "42" first. "+-5" keeps its plus
  // and fails in ParseInt; stripping it would let the text through as -5.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// ---- Enc ------------------------------------------------------------------

EncryptedPrefs::Enc::Enc()
    : Enc(Setting("NEON_TUNNEL_PREFS_PASS", NT_PREFS_PASS_DEFAULT),
          Setting("NEON_TUNNEL_PREFS_SALT", NT_PREFS_SALT_DEFAULT)) {}

// pass_ and salt_ are set before the body runs, which matters because the derivation reads them.
// On failure the object still exists but ready_ stays false, so its encrypt and decrypt calls
// fail.
EncryptedPrefs::Enc::Enc(std::string pass, std::string salt) : pass_(std::move(pass)), salt_(std::move(salt)) {
  ready_ = GenerateKeyFromPassword(kKeySize, key_, kBlockSize, iv_);
  if (!ready_) GlobalLog().Error("EncryptedPrefs: the cipher key could not be derived");
}

// With the class's sizes the stream is 256 / 8 + 128 / 8 = 48 bytes: 0 to 31 become the key, 32 to
// 47 the IV. Both outputs are cleared first, so a false return leaves them empty. Changing the
// pass phrase, salt, iteration count or sizes makes existing entries unfindable, since their names
// were encrypted under the old key.
bool EncryptedPrefs::Enc::GenerateKeyFromPassword(int keySize, std::vector<uint8_t>& key, int blockSize,
                                                  std::vector<uint8_t>& iv) const {
  key.clear();
  iv.clear();
  if (keySize <= 0 || blockSize <= 0 || keySize % 8 != 0 || blockSize % 8 != 0) return false;
  // Key and IV are consecutive slices of one derived stream.
  std::vector<uint8_t> stream(static_cast<size_t>(keySize / 8 + blockSize / 8));
  if (!crypto::Pbkdf2HmacSha1(pass_, salt_, kIterations, stream)) return false;
  key.assign(stream.begin(), stream.begin() + keySize / 8);
  iv.assign(stream.begin() + keySize / 8, stream.end());
  return true;
}

std::string EncryptedPrefs::Enc::EncryptString(const std::string& sourceString) const {
  std::vector<uint8_t> cipher;
  if (!ready_ || !crypto::AesCbcEncrypt(key_, iv_, crypto::AsBytes(sourceString), cipher)) {
    GlobalLog().Error("EncryptedPrefs: encryption failed");
    return {};
  }
  return crypto::Base64Encode(cipher);
}

std::optional<std::string> EncryptedPrefs::Enc::DecryptString(const std::string& sourceString) const {
  std::vector<uint8_t> cipher;
  if (!crypto::Base64Decode(sourceString, cipher)) return std::nullopt;
  std::vector<uint8_t> plain;
  if (!ready_ || !crypto::AesCbcDecrypt(key_, iv_, cipher, plain)) return std::nullopt;
  return std::string(plain.begin(), plain.end());
}

// The reference is good only until the next ResetEnc, which destroys the object behind it, so the
// saves and loads fetch it for each operation instead of keeping it.
const EncryptedPrefs::Enc& EncryptedPrefs::SharedEnc() {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<Enc>();
  return *slot;
}

void EncryptedPrefs::ResetEnc(std::unique_ptr<Enc> enc) { SharedSlot() = std::move(enc); }

// ---- Value texts ----------------------------------------------------------

std::string EncryptedPrefs::IntText(int value) { return fmt::format("{}", value); }

std::string EncryptedPrefs::BoolText(bool value) { return value ? "True" : "False"; }

// NaN and the infinities get fixed spellings that ParseFloat recognises. Seven digits do not bring
// back every float: 16777216 is written as 1.677722E+07 and reads back as 16777220.
std::string EncryptedPrefs::FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // General format, 7 significant digits, trailing zeros dropped; fmt never
  // follows the locale, so "." is always the decimal point.
  return fmt::format("{:.7G}", value);
}

std::optional<int> EncryptedPrefs::ParseInt(const std::string& text) {
  std::string_view s = StripPlus(Trim(text));
  int v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "12x" stops at the x and is refused, as is "3000000000",
  // which from_chars reports as out of range for an int.
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> EncryptedPrefs::ParseFloat(const std::string& text) {
  std::string_view s = StripPlus(Trim(text));
  if (EqualsNoCase(s, "Infinity")) return INFINITY;
  if (EqualsNoCase(s, "-Infinity")) return -INFINITY;
  if (EqualsNoCase(s, "NaN")) return NAN;
  float v = 0;
  auto res = FloatFromChars(s.data(), s.data() + s.size(), v);
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<bool> EncryptedPrefs::ParseBool(const std::string& text) {
  std::string_view s = Trim(text);
  if (EqualsNoCase(s, "True")) return true;
  if (EqualsNoCase(s, "False")) return false;
  return std::nullopt;
}

// ---- Saves and loads ------------------------------------------------------

void EncryptedPrefs::SaveInt(const std::string& key, int value) { SaveString(key, IntText(value)); }

void EncryptedPrefs::SaveFloat(const std::string& key, float value) { SaveString(key, FloatText(value)); }

void EncryptedPrefs::SaveBool(const std::string& key, bool value) { SaveString(key, BoolText(value)); }

void EncryptedPrefs::SaveString(const std::string& key, const std::string& value) {
  const Enc& enc = SharedEnc();
  std::string name = enc.EncryptString(key);
  std::string data = enc.EncryptString(value);
  // Both halves are encrypted before the store is touched, so a failure leaves any earlier entry
  // as it was.
  if (name.empty() || data.empty()) {
    GlobalLog().Error("EncryptedPrefs: \"{}\" not saved", key);
    return;
  }
  PrefsStore& store = PrefsStore::Active();
  store.SetString(name, data);
  store.Save();
}

std::optional<std::string> EncryptedPrefs::LoadStored(const std::string& key) {
  const Enc& enc = SharedEnc();
  std::string name = enc.EncryptString(key);
  if (name.empty()) return std::nullopt;
  std::string stored = PrefsStore::Active().GetString(name, "");
  // An absent entry and an empty one look the same here and give no log line; only text that is
  // present but does not decrypt does.
  if (stored.empty()) return std::nullopt;
  std::optional<std::string> plain = enc.DecryptString(stored);
  if (!plain) {
    GlobalLog().Error("EncryptedPrefs: the stored value of \"{}\" is not readable (bad Base64 or cipher text); "
                      "using the default",
                      key);
  }
  return plain;
}

std::string EncryptedPrefs::LoadString(const std::string& key, const std::string& defult) {
  return LoadStored(key).value_or(defult);
}

// A missing entry gives the default itself, not its text parsed back (which
// for a float could lose digits beyond the seventh).
int EncryptedPrefs::LoadInt(const std::string& key, int defult) {
  // There are two fallbacks: no readable entry, and text that decrypts but does not parse, such as
  // "abc" for an int. The second is silent, because LoadStored logs decryption failures only. The
  // float and bool loads work the same way.
  auto text = LoadStored(key);
  return text ? ParseInt(*text).value_or(defult) : defult;
}

float EncryptedPrefs::LoadFloat(const std::string& key, float defult) {
  auto text = LoadStored(key);
  return text ? ParseFloat(*text).value_or(defult) : defult;
}

bool EncryptedPrefs::LoadBool(const std::string& key, bool defult) {
  auto text = LoadStored(key);
  return text ? ParseBool(*text).value_or(defult) : defult;
}

}  // namespace nt::game
