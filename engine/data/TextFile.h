#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes; throws DataError naming the file when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

// Replaces the file so that a crash leaves either the old or the new content, never a torn one:
// writes "<name>.tmp" in the same folder, syncs it, renames it over the file and syncs the folder.
// The file is readable and writable by its owner only (0600), whatever rights an earlier one had:
// what the game keeps (the device secret, the player's record) is nobody else's to read.
// Creates the folder when missing. Throws DataError naming the file on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

// Renames a file that could not be read to "<name>.corrupt" beside it, replacing an earlier one, so
// that it is kept for a look but no longer read. Returns that name; throws DataError on failure.
std::filesystem::path MoveAsideCorrupt(const std::filesystem::path& file);

}  // namespace engine
