#pragma once
// Request bodies sent with "Content-Encoding: gzip" or "deflate".

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

struct Inflated {
  enum class Outcome { Ok, TooLarge, Malformed };
  Outcome outcome = Outcome::Ok;
  std::string text;  // whole only when Ok
};

// The bytes of a gzip or zlib stream, when they come to at most `limit`; it stops as soon as they
// would not, so a small bomb costs no more than the limit.
Inflated Inflate(std::string_view compressed, std::size_t limit);

}  // namespace server
