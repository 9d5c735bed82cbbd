// A character file beside the shipped art, so its pictures and animations resolve: read, or
// refused with a DataError naming the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/data/DataError.h"
#include "fuzz/FullLogRing.h"
#include "fuzz/Require.h"
#include "game/characters/NpcSettingsReader.h"

namespace {

// In a content folder of the build tree whose Art/ is the shipped one; named by the process, as
// runs of this target may go on side by side. libFuzzer ends a run without exit handlers, so each
// input's file is removed once read.
const std::filesystem::path& InputFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path folder = HEARTLINE_FUZZ_CONTENT_DIR;
    std::filesystem::create_directories(folder / "Characters");
    std::error_code madeByAnotherRun;
    std::filesystem::create_directory_symlink(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Art", folder / "Art",
                                              madeByAnotherRun);
    return folder / "Characters" / (std::to_string(getpid()) + ".json");
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FillLogRing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& file = InputFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    NpcSettingsReader::ReadNpcSettings(file);
  } catch (const engine::DataError& error) {
    const std::string message = error.what();
    Require(message.find(file.string()) != std::string::npos, "a refused file is named", message);
  }
  std::filesystem::remove(file);
  return 0;
}
