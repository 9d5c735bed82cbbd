// The save record the server sends back: read strictly, and what reads writes itself again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Require.h"
#include "game/core/UserStorageJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UserStorage storage;
  try {
    storage = UserStorageFromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  const std::string text = ToJsonText(storage);
  const UserStorage again = UserStorageFromJsonText(text);
  Require(again == storage, "a record read back from its own text is the same record");
  Require(ToJsonText(again) == text, "a record read back writes the same text");
  return 0;
}
