// A dialogue file: read, or refused with an error in the log.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "fuzz/FullLogRing.h"
#include "fuzz/Require.h"
#include "game/dialogue/DialogueSerializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FillLogRing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made before Load so that it is already listening when a refusal is logged.
  const engine::LogCapture log;
  const auto dialogue = DialogueSerializer::Load(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  // Load may return nothing for bad input, but then the name passed to it must appear in the
  // captured log.
  if (!dialogue) Require(log.Contains("fuzz.xml"), "a refused dialogue file is named in the log");
  return 0;
}
