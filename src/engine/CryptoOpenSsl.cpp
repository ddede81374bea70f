/*
 * Runs AES-256-CBC and PBKDF2 through OpenSSL's EVP interface. Encryption and decryption share one
 * helper that checks the sizes, drives the cipher and fills the output only when every step has
 * succeeded.
 */
#include "engine/Crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace nt::crypto {

namespace {

// Lets the smart pointer free the context on each early return as well as on success.
struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

bool ValidKeyIv(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  return key.size() == kAesKeySize && iv.size() == kAesBlockSize;
}

// One init/update/final pass; `encrypt` picks the direction.
bool AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> in,
            std::vector<uint8_t>& out) {
  out.clear();
  // OpenSSL takes lengths as int. Keeping one block in reserve means that the input plus its
  // padding still fits in one.
  if (!ValidKeyIv(key, iv) || in.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize) return false;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return false;
  }
  // Padding is on by default (PKCS#7); set it anyway so the contract is visible here.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds 1 to 16 bytes, so a 16-byte input encrypts to 32 and needs the whole extra block.
  std::vector<uint8_t> buf(in.size() + kAesBlockSize);
  int written = 0;
  // With no input the update is skipped, and the final call alone writes the full block of
  // padding.
  if (!in.empty() &&
      EVP_CipherUpdate(ctx.get(), buf.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
    return false;
  }
  int last = 0;
  // When decrypting, this call checks and strips the padding, so a failure shows up only here. The
  // output was cleared at the start and stays empty.
  if (EVP_CipherFinal_ex(ctx.get(), buf.data() + written, &last) != 1) return false;
  // Both counts are needed: decrypting the 32 bytes made from a 20-byte text yields 16 from the
  // update and 4 from the final call.
  buf.resize(static_cast<size_t>(written + last));
  out = std::move(buf);
  return true;
}

}  // namespace

bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, std::span<uint8_t> out) {
  if (iterations < 1 || out.empty() || password.size() > static_cast<size_t>(INT_MAX) ||
      salt.size() > static_cast<size_t>(INT_MAX) || out.size() > static_cast<size_t>(INT_MAX)) {
    return false;
  }
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                           iterations, EVP_sha1(), static_cast<int>(out.size()), out.data()) == 1;
}

bool AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                   std::vector<uint8_t>& out) {
  return AesCbc(true, key, iv, plain, out);
}

bool AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher,
                   std::vector<uint8_t>& out) {
  // The helper is not reached on this path, so the output has to be cleared here too.
  if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
    out.clear();
    return false;
  }
  return AesCbc(false, key, iv, cipher, out);
}

}  // namespace nt::crypto
