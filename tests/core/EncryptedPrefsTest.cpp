/*
 * Checks the encrypted preference layer from both ends: values go in through the typed saves, and
 * the tests then look at the raw entries in the store or read them back through the typed loads.
 * Entry names are encrypted as well as values, so a raw lookup needs the encrypted name. The
 * encryption is deterministic, which is what lets fixed expected texts work and lets a second save
 * find the first one's entry. The active store, the shared cipher and the log are process-wide, so
 * the fixture sets them before each test and puts them back after it.
 */
#include "core/EncryptedPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "core/PrefsKeys.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"

namespace nt::game {
namespace {

namespace fs = std::filesystem;

constexpr char kPass[] = "testpass0123456789ab";
constexpr char kSalt[] = "testsalt0123456789cd";

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// Every test runs on an in-memory active store and a cipher made from a fixed
// test pass phrase and salt.
class EncryptedPrefsTest : public ::testing::Test {
 protected:
  // The cipher is replaced before any save or load, so the environment's pass phrase and salt have
  // no influence on the expected texts.
  void SetUp() override {
    EncryptedPrefs::ResetEnc(std::make_unique<EncryptedPrefs::Enc>(kPass, kSalt));
    PrefsStore::SetActive(&store_);
    log_ = std::make_shared<CaptureLogSink>();
    GlobalLog().AddSink(log_);
  }
  // Clears the active store while store_ is still alive, since members are destroyed only after
  // TearDown. ResetEnc without an argument drops the fixed cipher, and the next SharedEnc call
  // builds a new one from the current settings.
  void TearDown() override {
    GlobalLog().RemoveSink(log_.get());
    PrefsStore::SetActive(nullptr);
    EncryptedPrefs::ResetEnc();
  }

  PrefsStore store_;
  // Shared with the global log, which gets it back as a raw pointer for removal; the fixture's own
  // reference lets tests query it.
  std::shared_ptr<CaptureLogSink> log_;
};

// Expected texts were computed independently: python's
// hashlib.pbkdf2_hmac('sha1', PASS, SALT, 1000, 48), then
// `openssl enc -aes-256-cbc -K <first 32> -iv <last 16> | base64 -w0`.
TEST_F(EncryptedPrefsTest, StoredFormMatchesAnIndependentImplementation) {
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "1234");
  EncryptedPrefs::SaveBool(ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, true);
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, -1);
  // Both the name and the value are compared in stored form, so a change in key derivation,
  // padding or text format would show here as lost player data.
  EXPECT_EQ(store_.GetString("cQK1nNGnF2BnH9ljWR5jChSrzNedY/BbxdDGPZSrrQM=", ""), "aMKGjGWQXRI9kZp2Gh7uJQ==");
  EXPECT_EQ(store_.GetString("oTZEzI5R5R0+JyHn0rUjMN9tQ3ioCqcjLkQAv/LtWNU=", ""), "vHvcBvW47n4rEWBSLgq3eQ==");
  EXPECT_EQ(store_.size(), 3u);

  const auto& enc = EncryptedPrefs::SharedEnc();
  // The empty text still fills one block of padding, giving 16 bytes and 24 characters. The last
  // text is 1 + 2 + 3 + 1 + 9 = 16 bytes in UTF-8, so padding adds a whole second block and the
  // result has 44 characters.
  const std::pair<std::string, std::string> cases[] = {
      {"", "MTAFPV5RZ0wXJFjvX4Udzw=="},
      {"True", "vHvcBvW47n4rEWBSLgq3eQ=="},
      {"False", "RDpZ3e687ptWlAkmPck8/g=="},
      {"0", "NfXzWBCp+ncMYW11BJb4fA=="},
      {"-1", "WlpvhVq0P5VfFCNd0saGvw=="},
      {"2147483647", "zLFFadVqPQvxtDGslhJr0Q=="},
      {"h\u00e9llo \u30cd\u30aa\u30f3", "XHdJCUDiECqXRNnVXA+ppjmJkXUGaqjHUXqIpr+LO2o="},
  };
  for (const auto& [plain, stored] : cases) {
    EXPECT_EQ(enc.EncryptString(plain), stored) << plain;
    EXPECT_EQ(enc.DecryptString(stored), plain) << stored;
  }
}

TEST_F(EncryptedPrefsTest, KeyAndIvAreConsecutiveSlicesOfOneDerivation) {
  std::vector<uint8_t> key, iv;
  // Sizes are in bits: 256 and 128 ask for 32 and 16 bytes, taken in that order from one 48-byte
  // stream. Swapping the two requests would change both slices.
  ASSERT_TRUE(EncryptedPrefs::SharedEnc().GenerateKeyFromPassword(256, key, 128, iv));
  EXPECT_EQ(Hex(key), "09ec7a656814b25df18dd3a7463e34b7614101df7c1d0802c3c5a9cfe1dbc2f2");
  EXPECT_EQ(Hex(iv), "a39de037dfd746cf313ce57a7b3d3513");
}

TEST_F(EncryptedPrefsTest, TypedValuesRoundTrip) {
  // The fallback 77 is not among the saved values, so a load that fails cannot pass for a good
  // one. The loops below choose their defaults the same way.
  for (int v : {0, 1, -1, 1234, INT_MIN, INT_MAX}) {
    EncryptedPrefs::SaveInt("k", v);
    EXPECT_EQ(EncryptedPrefs::LoadInt("k", 77), v);
  }
  for (bool v : {true, false}) {
    EncryptedPrefs::SaveBool("b", v);
    EXPECT_EQ(EncryptedPrefs::LoadBool("b", !v), v);
  }
  // Each value survives the seven significant digits of the stored text, 1234567 using exactly
  // seven, so exact comparison is valid.
  for (float v : {0.0f, 0.5f, -3.25f, 1234567.0f, 1e-5f}) {
    EncryptedPrefs::SaveFloat("f", v);
    EXPECT_EQ(EncryptedPrefs::LoadFloat("f", 9.0f), v);
  }
  for (const std::string v : {"", "abc", "h\u00e9llo"}) {
    EncryptedPrefs::SaveString("s", v);
    EXPECT_EQ(EncryptedPrefs::LoadString("s", "dflt"), v);
  }
  // One entry each for k, b, f and s: repeated saves replaced the earlier value.
  EXPECT_EQ(store_.size(), 4u);
}

TEST_F(EncryptedPrefsTest, TextSaveOfAnIntegerReadsBackAsTheInteger) {
  EncryptedPrefs::SaveString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "1234");
  EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1), 1234);
  // The store holds a single entry at this point, so the first one is the high score under its
  // encrypted name.
  const std::string viaText = store_.entries().begin()->first;
  const std::string valueViaText = store_.GetString(viaText, "");
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 1234);
  EXPECT_EQ(store_.GetString(viaText, ""), valueViaText) << "the text save and the integer save store the same";
}

TEST_F(EncryptedPrefsTest, StoredTextsParseLikeTheGameExpects) {
  struct Case {
    const char* stored;
    bool asBool;   // LoadBool with default false
    int asInt;     // LoadInt with default -7
  };
  // Blanks around a value and a single sign are accepted, and the case of a bool does not matter.
  // 2147483648 is one above INT_MAX and falls back to -7 instead of wrapping. With a default of
  // false, the bool column cannot tell a parsed "False" from a text that is no bool.
  const Case cases[] = {
      {"True", true, -7},   {"TRUE", true, -7},   {" true\t", true, -7}, {"False", false, -7},
      {"FALSE", false, -7}, {"yes", false, -7},   {"1234", false, 1234}, {" -1 ", false, -1},
      {"+5", false, 5},     {"abc", false, -7},   {"12ab", false, -7},   {"2147483648", false, -7},
      {"1.5", false, -7},   {"--1", false, -7},   {"+-1", false, -7},
  };
  for (const Case& c : cases) {
    EncryptedPrefs::SaveString("k", c.stored);
    EXPECT_EQ(EncryptedPrefs::LoadBool("k", false), c.asBool) << c.stored;
    EXPECT_EQ(EncryptedPrefs::LoadInt("k", -7), c.asInt) << c.stored;
  }
}

TEST_F(EncryptedPrefsTest, FloatTextsUseTheInvariantGeneralFormat) {
  // Seven significant digits are kept, and the exponent form starts at 1E+07 and below 0.0001. So
  // 1234567 stays plain, while 12345678 is rounded to 1.234568E+07.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},           {-2.5f, "-2.5"},       {1234567.0f, "1234567"},  {12345678.0f, "1.234568E+07"},
      {3.14159274f, "3.141593"}, {0.0001f, "0.0001"}, {1e-5f, "1E-05"},         {0.0f, "0"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(EncryptedPrefs::FloatText(value), text);
    // The tolerance is relative because the text may have lost digits: 12345678 comes back near
    // 12345680, off by 2 where about 12 is allowed. For 0 the tolerance is 0, so that match must
    // be exact.
    EXPECT_NEAR(*EncryptedPrefs::ParseFloat(text), value, std::abs(value) * 1e-6f);
  }
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int literal.
  EXPECT_EQ(EncryptedPrefs::IntText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(EncryptedPrefs::BoolText(true), "True");
  EXPECT_EQ(EncryptedPrefs::BoolText(false), "False");
  EXPECT_FALSE(EncryptedPrefs::ParseFloat("1,5"));
}

// This holds only because the same key text encrypts to the same name each time; a random IV per
// save would add a new entry instead.
TEST_F(EncryptedPrefsTest, TwoSavesOfOneKeyLeaveOneEntry) {
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 1);
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 2);
  EXPECT_EQ(store_.size(), 1u);
  EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 0), 2);
}

TEST_F(EncryptedPrefsTest, StoredNamesAreWholeBlocks) {
  const auto& enc = EncryptedPrefs::SharedEnc();
  // Padding adds 1 to 16 bytes. A 15-byte name becomes 16 bytes and 24 Base64 characters; a
  // 16-byte name becomes 32 bytes and 44 characters, which lasts up to 31 bytes.
  for (size_t n = 0; n <= 31; ++n) {
    EXPECT_EQ(enc.EncryptString(std::string(n, 'k')).size(), n <= 15 ? 24u : 44u) << n;
  }
  for (const auto& k : AllPrefsKeys()) {
    if (k.store != PrefsStoreKind::Encrypted) continue;
    EXPECT_LE(k.key.size(), 31u);
    EXPECT_EQ(enc.EncryptString(std::string(k.key)).size(), k.key.size() <= 15 ? 24u : 44u) << k.key;
  }
}

TEST_F(EncryptedPrefsTest, MissingKeysGiveTheDefaultOfEveryKind) {
  EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1), -1);
  EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, 0), 0);
  EXPECT_TRUE(EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true));
  EXPECT_FALSE(EncryptedPrefs::LoadBool(GAME_CENTER_AUTH_KEY, false));
  // More digits than the float text keeps: the default comes back untouched.
  EXPECT_EQ(EncryptedPrefs::LoadFloat("f", 0.123456789f), 0.123456789f);
  EXPECT_EQ(EncryptedPrefs::LoadString("s", "dflt"), "dflt");
  EXPECT_EQ(store_.size(), 0u) << "loads never write";
  // A missing entry is normal, as on a first launch, and must stay distinct from a damaged one,
  // which does log an error.
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(EncryptedPrefsTest, UnreadableStoredTextsGiveTheDefaultAndAnError) {
  // Encrypting the key by hand gives the name the loads will look up, so damaged values can be
  // planted directly in the store.
  const std::string name = EncryptedPrefs::SharedEnc().EncryptString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY);
  const char* bad[] = {
      "not base64!",                // outside the alphabet
      "aMKGjGWQXRI9kZp2Gh7uJQ=",    // wrong length
      "QUJD",                       // 3 bytes: not a whole block
      "2cC5HyXsyNSR7C1qCNZS5w==",   // plain text ends in 0x00: bad padding
      "K6MZlBJ7BUuyk/JB5RkVAg==",   // ends "o\x05": bad padding
  };
  for (const char* stored : bad) {
    SCOPED_TRACE(stored);
    store_.SetString(name, stored);
    log_->Clear();
    EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, -1), -1);
    EXPECT_EQ(EncryptedPrefs::LoadString(ENCRYPTED_PLAYER_HIGH_SCORE_KEY, "d"), "d");
    // One error for each of the two loads; the log is cleared for every text so counts do not add
    // up across the loop.
    EXPECT_EQ(log_->Count(LogLevel::Error), 2);
    EXPECT_TRUE(log_->Contains(ENCRYPTED_PLAYER_HIGH_SCORE_KEY));
    EXPECT_EQ(store_.GetString(name, ""), stored) << "the entry is left as it is";
    EXPECT_FALSE(EncryptedPrefs::SharedEnc().DecryptString(stored));
  }
}

TEST_F(EncryptedPrefsTest, EverySaveCommitsTheStore) {
  std::string tmpl = (fs::temp_directory_path() / "nt-encprefs-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so tmpl holds the real directory name afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  {
    PrefsStore disk(tmpl);
    PrefsStore::SetActive(&disk);
    EncryptedPrefs::SaveBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, false);
  }
  {
    // A new store object on the same directory has only the files to go by. The default is true,
    // so reading false proves the save reached the disk.
    PrefsStore disk(tmpl);
    PrefsStore::SetActive(&disk);
    EXPECT_FALSE(EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true));
  }
  fs::remove_all(tmpl);
}

TEST_F(EncryptedPrefsTest, EnvironmentOverridesThePassAndSaltAndIsNeverLogged) {
  const char* oldPass = getenv("NEON_TUNNEL_PREFS_PASS");
  const char* oldSalt = getenv("NEON_TUNNEL_PREFS_SALT");
  // Copied because the pointers from getenv may no longer be valid once the variables are changed;
  // later they are used only to tell set from unset.
  const std::string savedPass = oldPass ? oldPass : "", savedSalt = oldSalt ? oldSalt : "";

  setenv("NEON_TUNNEL_PREFS_PASS", kPass, 1);
  setenv("NEON_TUNNEL_PREFS_SALT", kSalt, 1);
  // Needed to drop the fixture's fixed cipher; otherwise SharedEnc would return it and the
  // variables would go untested.
  EncryptedPrefs::ResetEnc();
  EXPECT_EQ(EncryptedPrefs::SharedEnc().EncryptString("True"), "vHvcBvW47n4rEWBSLgq3eQ==");

  // An empty variable counts as unset: the build's value applies.
  setenv("NEON_TUNNEL_PREFS_PASS", "", 1);
  unsetenv("NEON_TUNNEL_PREFS_SALT");
  const std::string withEmpty = EncryptedPrefs::Enc().EncryptString("True");
  unsetenv("NEON_TUNNEL_PREFS_PASS");
  EXPECT_EQ(EncryptedPrefs::Enc().EncryptString("True"), withEmpty);
  // Shows that the test pass phrase and salt have stopped applying, so the equality above is not
  // just the old result twice.
  EXPECT_NE(withEmpty, "vHvcBvW47n4rEWBSLgq3eQ==");

  for (const auto& e : log_->entries()) {
    EXPECT_EQ(e.text.find(kPass), std::string::npos);
    EXPECT_EQ(e.text.find(kSalt), std::string::npos);
  }
  // Variables that were unset before need no action, since both have been unset by now.
  if (oldPass) setenv("NEON_TUNNEL_PREFS_PASS", savedPass.c_str(), 1);
  if (oldSalt) setenv("NEON_TUNNEL_PREFS_SALT", savedSalt.c_str(), 1);
}

}  // namespace
}  // namespace nt::game
