// The encrypted entries' load path, from both ends:
// - the input as the stored text of an entry: whatever decrypts must be
//   strict, padded Base64 of whole cipher blocks and encrypt back to the same
//   text (fixed IV), and every Load must give what the plain text means;
// - the input as a plain value saved through SaveString: every Load must give
//   back what that text means as a string, int, bool and float.
// What a text means comes from TextOracle.h, not from the readers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "TextOracle.h"
#include "core/EncryptedPrefs.h"
#include "engine/PrefsStore.h"

using nt::game::EncryptedPrefs;

namespace {

const std::string kKey = "encryptedPlayerHighScore";
std::string g_name;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "encrypted_prefs_fuzz: %s\n", what);
  std::abort();
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Padded Base64 of a whole number of 16-byte blocks, at least one.
bool IsCipherText(const std::string& s) {
  if (s.empty() || s.size() % 4 != 0) return false;
  size_t pad = 0;
  while (pad < 2 && s[s.size() - 1 - pad] == '=') ++pad;
  for (size_t i = 0; i + pad < s.size(); ++i) {
    if (!IsBase64Char(s[i])) return false;
  }
  const size_t bytes = s.size() / 4 * 3 - pad;
  return bytes % 16 == 0;
}

std::optional<int> IntMeaning(const std::string& plain) { return fuzz::IntValue(fuzz::TrimBlanks(plain)); }

std::optional<bool> BoolMeaning(const std::string& plain) {
  const std::string word = fuzz::Lower(fuzz::TrimBlanks(plain));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// Checks what ParseFloat made of `plain` against the text itself.
void CheckFloat(const std::string& plain, std::optional<float> got) {
  std::string_view t = fuzz::TrimBlanks(plain);
  if (t.size() > 1 && t[0] == '+' && t[1] != '+' && t[1] != '-') t.remove_prefix(1);
  const std::string word = fuzz::Lower(t);
  if (word == "infinity" || word == "-infinity" || word == "nan") {
    const float want = word == "nan" ? NAN : word == "infinity" ? INFINITY : -INFINITY;
    if (!got || !fuzz::SameFloat(*got, want)) Finding("a float word was not read as its value");
    return;
  }
  if (fuzz::IsDecimalText(t)) {
    const fuzz::FloatReading r = fuzz::FloatValue(t);
    if (r.inRange && (!got || *got != r.value)) Finding("a decimal float in range was not read as its nearest float");
    // Out of range, only underflow may load, and then as the nearest value.
    if (!r.inRange && got && (!std::isfinite(*got) || !fuzz::SameFloat(*got, r.value))) {
      Finding("an out-of-range float text loaded as another value");
    }
    return;
  }
  if (!got) return;
  // Anything else that loads must at least be a number C reads, as that number.
  const std::string z(t);
  char* end = nullptr;
  const float c = std::strtof(z.c_str(), &end);
  if (z.empty() || end != z.c_str() + z.size() || !fuzz::SameFloat(c, *got)) Finding("a non-number text loaded as a float");
}

// Every Load of the entry against the plain text it holds (none: missing or unreadable).
void CheckLoads(const std::optional<std::string>& plain) {
  if (EncryptedPrefs::LoadString(kKey, "d") != plain.value_or("d")) Finding("LoadString gave another text");
  const std::optional<int> i = plain ? IntMeaning(*plain) : std::nullopt;
  if (EncryptedPrefs::LoadInt(kKey, -7) != i.value_or(-7)) Finding("LoadInt gave another value");
  const std::optional<bool> b = plain ? BoolMeaning(*plain) : std::nullopt;
  if (EncryptedPrefs::LoadBool(kKey, true) != b.value_or(true)) Finding("LoadBool gave another value");
  if (EncryptedPrefs::LoadBool(kKey, false) != b.value_or(false)) Finding("LoadBool gave another value");
  if (plain) {
    if (EncryptedPrefs::ParseInt(*plain) != IntMeaning(*plain)) Finding("ParseInt disagrees with the text");
    if (EncryptedPrefs::ParseBool(*plain) != BoolMeaning(*plain)) Finding("ParseBool disagrees with the text");
    const std::optional<float> f = EncryptedPrefs::ParseFloat(*plain);
    CheckFloat(*plain, f);
    const float loaded = EncryptedPrefs::LoadFloat(kKey, 0.5f);
    if (!fuzz::SameFloat(loaded, f.value_or(0.5f))) Finding("LoadFloat gave another value than ParseFloat");
  } else if (EncryptedPrefs::LoadFloat(kKey, 0.5f) != 0.5f) {
    Finding("LoadFloat of an unreadable entry is not the default");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EncryptedPrefs::ResetEnc(std::make_unique<EncryptedPrefs::Enc>("testpass0123456789ab", "testsalt0123456789cd"));
  g_name = EncryptedPrefs::SharedEnc().EncryptString(kKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto& enc = EncryptedPrefs::SharedEnc();
  nt::PrefsStore& store = nt::PrefsStore::Active();

  // The input as stored text.
  store.SetString(g_name, input);
  std::optional<std::string> plain = enc.DecryptString(input);
  if (plain) {
    if (!IsCipherText(input)) Finding("a text that is not padded Base64 of whole blocks decrypted");
    if (enc.EncryptString(*plain) != input) Finding("a decrypted value encrypts to another text");
  }
  CheckLoads(input.empty() ? std::nullopt : plain);

  // The input as the plain value.
  EncryptedPrefs::SaveString(kKey, input);
  const std::string stored = store.GetString(g_name, "");
  if (!IsCipherText(stored) || enc.DecryptString(stored) != input) Finding("a saved value does not decrypt back");
  CheckLoads(input);
  return 0;
}
