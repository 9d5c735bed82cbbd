#pragma once

#include <string>
#include <string_view>

namespace engine {

// A loggable stand-in for a token, key or password: "abcd…(40)" shows the first 4 characters
// and the length, and only for secrets of 16 characters or more (so at most a quarter shows);
// shorter ones read "…(8)". Empty stays empty.
std::string MaskSecret(std::string_view secret);

}  // namespace engine
