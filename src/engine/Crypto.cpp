#include "engine/Crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace nt::crypto {

namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool ValidKeyIv(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  return key.size() == kAesKeySize && iv.size() == kAesBlockSize;
}

// One init/update/final pass; `encrypt` picks the direction.
bool AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> in,
            std::vector<uint8_t>& out) {
  out.clear();
  if (!ValidKeyIv(key, iv) || in.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize) return false;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return false;
  }
  // Padding is on by default (PKCS#7); set it anyway so the contract is visible here.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  std::vector<uint8_t> buf(in.size() + kAesBlockSize);
  int written = 0;
  if (!in.empty() &&
      EVP_CipherUpdate(ctx.get(), buf.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
    return false;
  }
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), buf.data() + written, &last) != 1) return false;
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
  if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
    out.clear();
    return false;
  }
  return AesCbc(false, key, iv, cipher, out);
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool lastQuad = i + 4 == text.size();
    int pad = 0;
    if (lastQuad) {
      if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    }
    int v[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4 - pad; ++k) {
      v[k] = DecodeChar(text[i + k]);
      if (v[k] < 0) return false;  // also rejects "=" anywhere but the end
    }
    const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    bytes.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) bytes.push_back(static_cast<uint8_t>(n));
    // Canonical form only: the bits the padding hides must be zero.
    if ((pad == 2 && (n & 0xFFFF) != 0) || (pad == 1 && (n & 0xFF) != 0)) return false;
  }
  out = std::move(bytes);
  return true;
}

}  // namespace nt::crypto
