#pragma once
// The server's secrets: random credentials, their hashes, and comparisons that take the same time
// whatever the input.

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// `bytes` bytes from the kernel's CSPRNG, as lower-case hex (twice as many characters).
std::string RandomHex(std::size_t bytes);

// SHA-256 of the text, as lower-case hex: the only form in which secrets are kept.
std::string Sha256Hex(std::string_view text);

// Whether `secret` hashes to `expectedHash`, compared in constant time.
bool SecretMatches(std::string_view secret, std::string_view expectedHash);

}  // namespace server
