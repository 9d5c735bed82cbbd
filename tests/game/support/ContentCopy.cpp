/*
 * Copies shipped content into a temporary folder, whole or by chosen folders, and edits files
 * there by rewriting them, so the shipped originals stay untouched.
 */
#include "tests/game/support/ContentCopy.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

std::string Patched(const std::string& text, const std::string& patch) {
  // A patched file is printed afresh with two-space indents, while an empty patch returns the text
  // byte for byte.
  return patch.empty() ? text : nlohmann::json::parse(text).patch(nlohmann::json::parse(patch)).dump(2);
}

ContentCopy::ContentCopy() { fs::copy(HEARTLINE_CONTENT_DIR, Path(), fs::copy_options::recursive); }

ContentCopy::ContentCopy(std::initializer_list<const char*> folders) {
  for (const char* folder : folders) {
    fs::copy(fs::path(HEARTLINE_CONTENT_DIR) / folder, Path() / folder, fs::copy_options::recursive);
  }
}

void ContentCopy::Write(const std::string& relative, const std::string& text) const {
  const fs::path file = Path() / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void ContentCopy::Patch(const std::string& relative, const std::string& patch) const {
  std::ostringstream text;
  // The whole file is read before Write opens the same path and truncates it.
  text << std::ifstream(Path() / relative).rdbuf();
  Write(relative, Patched(text.str(), patch));
}
