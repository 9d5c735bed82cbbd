// A character file beside the shipped art, so its pictures and animations resolve: read, or
// refused with a DataError naming the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/data/DataError.h"
#include "fuzz/FullLogRing.h"
#include "fuzz/Require.h"
#include "game/characters/NpcSettingsReader.h"

namespace {

// A content folder of our own whose Art/ is the shipped one.
const std::filesystem::path& ContentFolder() {
  static const std::filesystem::path folder = [] {
    auto made = std::filesystem::temp_directory_path() / ("heartline-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(made / "Characters");
    std::filesystem::create_directory_symlink(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Art", made / "Art");
    std::atexit([] { std::filesystem::remove_all(ContentFolder()); });
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FillLogRing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = ContentFolder() / "Characters" / "Fuzz.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    NpcSettingsReader::ReadNpcSettings(file);
  } catch (const engine::DataError& error) {
    const std::string message = error.what();
    Require(message.find(file.string()) != std::string::npos, "a refused file is named", message);
  }
  return 0;
}
