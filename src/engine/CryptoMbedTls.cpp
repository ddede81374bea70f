#include "engine/Crypto.h"

// The browser build's AES and PBKDF2, and the desktop's where Mbed TLS's
// static library is installed: Mbed TLS, small enough for a page and
// synchronous, as the store's calls are (the browser's own Web Crypto only
// answers later), and a few pages of a desktop run where OpenSSL's libcrypto
// maps megabytes. The bytes are the same as the OpenSSL backend's.

#include <mbedtls/cipher.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>

#include <climits>

namespace nt::crypto {

namespace {

bool ValidKeyIv(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  return key.size() == kAesKeySize && iv.size() == kAesBlockSize;
}

// Frees the context whichever way the call leaves.
struct Cipher {
  mbedtls_cipher_context_t ctx;
  Cipher() { mbedtls_cipher_init(&ctx); }
  ~Cipher() { mbedtls_cipher_free(&ctx); }
};

struct Hmac {
  mbedtls_md_context_t ctx;
  Hmac() { mbedtls_md_init(&ctx); }
  ~Hmac() { mbedtls_md_free(&ctx); }
};

bool AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> in,
            std::vector<uint8_t>& out) {
  out.clear();
  if (!ValidKeyIv(key, iv) || in.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize) return false;
  Cipher c;
  const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
  if (!info || mbedtls_cipher_setup(&c.ctx, info) != 0) return false;
  if (mbedtls_cipher_setkey(&c.ctx, key.data(), static_cast<int>(kAesKeySize * 8),
                            encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) != 0) {
    return false;
  }
  if (mbedtls_cipher_set_padding_mode(&c.ctx, MBEDTLS_PADDING_PKCS7) != 0) return false;
  // One block more than the input holds the padding.
  std::vector<uint8_t> buf(in.size() + kAesBlockSize);
  size_t written = 0;
  if (mbedtls_cipher_crypt(&c.ctx, iv.data(), iv.size(), in.data(), in.size(), buf.data(), &written) != 0) {
    return false;
  }
  buf.resize(written);
  out = std::move(buf);
  return true;
}

}  // namespace

bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, std::span<uint8_t> out) {
  if (iterations < 1 || out.empty() || out.size() > UINT32_MAX) return false;
  Hmac h;
  const mbedtls_md_info_t* sha1 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA1);
  if (!sha1 || mbedtls_md_setup(&h.ctx, sha1, /*hmac=*/1) != 0) return false;
  return mbedtls_pkcs5_pbkdf2_hmac(&h.ctx, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                                   reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                                   static_cast<unsigned>(iterations), static_cast<uint32_t>(out.size()),
                                   out.data()) == 0;
}

bool AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                   std::vector<uint8_t>& out) {
  return AesCbc(true, key, iv, plain, out);
}

bool AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher,
                   std::vector<uint8_t>& out) {
  if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
    out.clear();
    return false;
  }
  return AesCbc(false, key, iv, cipher, out);
}

}  // namespace nt::crypto
