#pragma once
// Small wrappers over a crypto library (Mbed TLS, or OpenSSL's libcrypto
// where no static Mbed TLS is installed) for the encrypted preference entries:
// AES-256-CBC with PKCS#7 padding, PBKDF2-HMAC-SHA1 and standard Base64.
// Every call reports failure through its return value; nothing throws.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nt::crypto {

inline constexpr size_t kAesKeySize = 32;    // AES-256
inline constexpr size_t kAesBlockSize = 16;  // also the IV size

// PBKDF2 (RFC 2898) with HMAC-SHA1; fills all of `out` from one derived stream.
bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, std::span<uint8_t> out);

// AES-256-CBC, PKCS#7 padding, one-shot with a fresh cipher context per call.
// `key` must be 32 bytes and `iv` 16 bytes. The output always has a whole
// number of blocks; an empty input gives one block of padding.
bool AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                   std::vector<uint8_t>& out);
// Fails (and leaves `out` empty) on a length that is not a whole number of
// blocks, on an empty input, and on bad padding.
bool AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher,
                   std::vector<uint8_t>& out);

// Standard alphabet ("+", "/"), "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// Strict: only the canonical form is accepted (length a multiple of 4, no
// blanks or line breaks, padding only at the end, unused bits zero).
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

inline std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace nt::crypto
