#pragma once
// What a parser promises beyond not crashing: a broken promise stops the run as a crash does, and
// libFuzzer keeps the input. Run the target on that file alone to see which promise broke.

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void Require(bool holds, const char* promise, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n%.*s\n", promise, static_cast<int>(detail.size()), detail.data());
  std::abort();
}
