/*
 * Checks the crypto primitives below the encrypted preferences: key derivation, AES-256 in CBC
 * mode with PKCS#7 padding, and strict Base64. Results are compared with values from other
 * implementations, because a round trip alone would also pass with a matching mistake in both
 * directions. Failure cases expect a false return and, for the decoders, an emptied output, so a
 * caller never works on stale or partial bytes. The key and IV used here are the two parts of the
 * 48-byte derivation tested first.
 */
#include "engine/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nt::crypto {
namespace {

// Reads two digits per byte, so a lone digit at the end is dropped; text that is not hex makes
// stoi throw.
std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// Expected values below were computed with python's hashlib.pbkdf2_hmac and
// `openssl enc -aes-256-cbc -K .. -iv ..`, not with this code.
constexpr char kTestKey[] = "09ec7a656814b25df18dd3a7463e34b7614101df7c1d0802c3c5a9cfe1dbc2f2";
// Bytes 33 to 48 of the derived stream, directly after the 32 of the key.
constexpr char kTestIv[] = "a39de037dfd746cf313ce57a7b3d3513";

TEST(CryptoPbkdf2, MatchesPublishedVectorsAndAnIndependentDerivation) {
  struct Case {
    const char* pass;
    const char* salt;
    int iterations;
    size_t length;
    const char* hex;
  };
  // SHA-1 yields 20 bytes a block, so the 48-byte case needs three blocks, 20 + 20 + 8, and covers
  // block numbering and a cut last block. The 20-byte cases use just one.
  const Case cases[] = {
      // RFC 6070
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      // The 48-byte stream the encrypted store splits into key and IV.
      {"testpass0123456789ab", "testsalt0123456789cd", 1000, 48,
       "09ec7a656814b25df18dd3a7463e34b7614101df7c1d0802c3c5a9cfe1dbc2f2a39de037dfd746cf313ce57a7b3d3513"},
  };
  for (const Case& c : cases) {
    // The size of the output buffer tells the function how many bytes to derive.
    std::vector<uint8_t> out(c.length);
    ASSERT_TRUE(Pbkdf2HmacSha1(c.pass, c.salt, c.iterations, out)) << c.pass;
    EXPECT_EQ(ToHex(out), c.hex) << c.pass << " x" << c.iterations;
  }
  std::vector<uint8_t> out(16);
  // Zero iterations would derive nothing from the pass phrase, so the call must refuse.
  EXPECT_FALSE(Pbkdf2HmacSha1("p", "s", 0, out));
}

TEST(CryptoAes, EncryptsLikeOpenSslAndDecryptsBack) {
  const auto key = FromHex(kTestKey);
  const auto iv = FromHex(kTestIv);
  struct Case {
    std::string plain;
    const char* base64;
  };
  // The 16-byte text fills a block exactly and still gets a full block of padding, giving 32
  // bytes. Without that block the decoder could not tell padding from data.
  const Case cases[] = {
      {"", "MTAFPV5RZ0wXJFjvX4Udzw=="},
      {"True", "vHvcBvW47n4rEWBSLgq3eQ=="},
      {"playerStyle16byt", "8SUex2ex4QDI9kQe7KUAY/TrAY1mJVgSZNOBZKwuk/o="},
      {"encryptedPlayerSettingVibration", "oTZEzI5R5R0+JyHn0rUjMN9tQ3ioCqcjLkQAv/LtWNU="},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> cipher;
    ASSERT_TRUE(AesCbcEncrypt(key, iv, AsBytes(c.plain), cipher));
    EXPECT_EQ(cipher.size() % kAesBlockSize, 0u);
    EXPECT_EQ(Base64Encode(cipher), c.base64) << c.plain;
    std::vector<uint8_t> plain;
    ASSERT_TRUE(AesCbcDecrypt(key, iv, cipher, plain));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), c.plain);
  }
}

TEST(CryptoAes, DecryptFailsCleanlyOnBadInput) {
  const auto key = FromHex(kTestKey);
  const auto iv = FromHex(kTestIv);
  std::vector<uint8_t> zeroBlock, badTail;
  // A block whose plain text ends in 0x00, and one ending "...o\x05": neither is PKCS#7.
  ASSERT_TRUE(Base64Decode("2cC5HyXsyNSR7C1qCNZS5w==", zeroBlock));
  ASSERT_TRUE(Base64Decode("K6MZlBJ7BUuyk/JB5RkVAg==", badTail));
  const std::vector<std::vector<uint8_t>> inputs = {
      {},                                 // empty
      std::vector<uint8_t>(15, 0x41),     // not a whole block
      std::vector<uint8_t>(17, 0x41),
      zeroBlock,
      badTail,
  };
  for (const auto& in : inputs) {
    // Filled beforehand so that the emptiness check proves the function cleared it.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(AesCbcDecrypt(key, iv, in, out)) << in.size();
    EXPECT_TRUE(out.empty());
  }
  std::vector<uint8_t> out;
  // A 16-byte key would be valid for AES-128, but only the 32-byte size is accepted here.
  EXPECT_FALSE(AesCbcEncrypt(std::span(key).first(16), iv, AsBytes("x"), out)) << "short key";
  EXPECT_FALSE(AesCbcDecrypt(key, std::span(iv).first(8), zeroBlock, out)) << "short IV";
}

TEST(CryptoBase64, EncodesAndDecodesRfc4648Vectors) {
  // The lengths cover all three remainders, with two, one and no padding signs. The bytes fb ff
  // split into 62, 63 and 60, which exercises both "+" and "/".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), text);
    std::vector<uint8_t> out;
    ASSERT_TRUE(Base64Decode(text, out)) << text;
    EXPECT_EQ(std::string(out.begin(), out.end()), plain);
  }
}

TEST(CryptoBase64, RejectsAnythingButTheCanonicalForm) {
  // "Zh==" would decode to the same "f" as "Zg==", since only the four discarded bits differ.
  // Refusing it leaves exactly one text for each byte sequence.
  const char* bad[] = {
      "Zg",        // missing padding
      "Zg=",       // short padding
      "Z===",      // too much padding
      "Zg==Zg==",  // padding in the middle
      "Zm=v",      // "=" before data
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Zm9v\n",    // line break
      "Zm 9v",     // blank
      "Zm9v-_==",  // URL-safe alphabet
      "Zm9*",      // not in the alphabet
  };
  for (const char* text : bad) {
    std::vector<uint8_t> out = {1};
    EXPECT_FALSE(Base64Decode(text, out)) << text;
    EXPECT_TRUE(out.empty()) << text;
  }
}

}  // namespace
}  // namespace nt::crypto
