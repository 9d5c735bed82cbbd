// A translation table: any text builds tables, each language once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FullLogRing.h"
#include "fuzz/Require.h"
#include "game/screens/LocalizationProvider.h"

// libFuzzer calls this once, before the first input, so every table below is parsed after
// FillLogRing has run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FillLogRing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input has no terminating zero, so the text is built from its length and may hold zero
  // bytes.
  LocalizationProvider::SetLocalizationFiles({{"Fuzz.csv", std::string(reinterpret_cast<const char*>(data), size)}});
  LocalizationProvider::ParseLocalizations();
  auto languages = LocalizationProvider::GetAvaliableLanguages();
  std::ranges::sort(languages);
  // adjacent_find compares neighbours only, so a repeated language is found only because of the
  // sort.
  Require(std::ranges::adjacent_find(languages) == languages.end(), "each language has one table");
  return 0;
}
