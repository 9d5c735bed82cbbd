#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Lengths and prefixes in code points, so Russian text pads and truncates like English.
std::size_t Utf8Length(std::string_view text);
std::string_view Utf8Prefix(std::string_view text, std::size_t codePoints);

}  // namespace engine
