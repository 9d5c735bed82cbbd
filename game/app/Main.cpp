// The heartline executable. For now it composes the game headless from the authored content and
// prints what it built, in order.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/di/Registry.h"
#include "game/startup/Composition.h"

namespace {

std::filesystem::path DefaultContentDir() {
  return std::filesystem::path(HEARTLINE_DEFAULT_CONTENT_DIR);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Heartline, a character-dating game"};
  std::filesystem::path contentDir = DefaultContentDir();
  app.add_option("--content", contentDir, "folder of the authored content")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  try {
    engine::Registry registry;
    ComposeGame(registry, contentDir);
    std::printf("Composed from %s:\n", contentDir.string().c_str());
    int index = 0;
    for (const auto& name : registry.Names()) std::printf("%3d. %s\n", ++index, name.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline: %s\n", error.what());
    return 1;
  }
  return 0;
}
