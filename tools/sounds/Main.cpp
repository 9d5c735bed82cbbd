// heartline-sounds FOLDER: writes the game's generated sounds as FOLDER/<name>.wav.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sounds/Clips.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wav.h"

// Returns 2 for wrong usage and 1 at the first file that fails, leaving the files already written
// in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Accepts a folder that already exists, makes missing parents, and throws on failure.
  std::filesystem::create_directories(folder);
  for (const sounds::Clip& clip : sounds::MakeClips()) {
    const std::filesystem::path file = folder / (clip.name + ".wav");
    const std::string bytes = sounds::EncodeWav(clip.pcm, sounds::SampleRate);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes this one test cover a failed open, a failed write and bytes
    // still sitting in the buffer.
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%-20s %8zu bytes%s\n", file.filename().string().c_str(), bytes.size(),
                clip.loops ? "  (loops)" : "");
  }
  return 0;
}
