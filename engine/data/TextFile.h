#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes; throws DataError naming the file when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

// Replaces the file so that a crash leaves either the old or the new content, never a torn one:
// writes "<name>.tmp" in the same folder, syncs it, renames it over the file and syncs the folder.
// Creates the folder when missing. Throws DataError naming the file on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace engine
