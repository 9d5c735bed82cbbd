/*
 * Draws random bytes, hashes text and checks secrets against stored hashes, with bytes turned into
 * hex by one shared helper.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: byte 0x3f becomes "3f".
    hex.push_back(digits[data[i] >> 4]);
    hex.push_back(digits[data[i] & 0x0f]);
  }
  return hex;
}

}  // namespace

// The kernel's generator: OpenSSL's would first seed one of its own, the largest part of the
// server's start (and of the game's, which runs one in-process).
std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  for (std::size_t filled = 0; filled < bytes;) {
    // The call may be interrupted or deliver fewer bytes than asked, so the loop continues from
    // what is filled. An interruption is retried before the failure check, which would otherwise
    // throw on it.
    const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error("the random generator failed");
    filled += static_cast<std::size_t>(got);
  }
  return ToHex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return ToHex(digest, size);
}

bool SecretMatches(std::string_view secret, std::string_view expectedHash) {
  const std::string hash = Sha256Hex(secret);
  // Sizes are compared first because CRYPTO_memcmp reads that many bytes from both sides. The
  // expected hash must be lower-case hex, 64 characters, or nothing matches.
  return hash.size() == expectedHash.size() && CRYPTO_memcmp(hash.data(), expectedHash.data(), hash.size()) == 0;
}

}  // namespace server
