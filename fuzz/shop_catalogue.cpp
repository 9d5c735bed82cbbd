// The shop catalogue the server sends: anything it cannot read is a DataError, nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/DataError.h"
#include "protocol/RemoteShopJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ParseRemoteShopResponse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::DataError&) {
  }
  return 0;
}
