// The sound generator's output, and the copies of it shipped under content/Sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sounds/Clips.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wav.h"

namespace engine {
namespace {

const std::filesystem::path soundsDir = std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Sounds";

// Builds a little-endian number from its highest byte down: bytes 44 AC 00 00 give 0xAC44, which
// is 44100. The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the
// result.
std::uint32_t Read(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// Checks the canonical 16-bit mono PCM header against the file's real size; gives the samples.
std::vector<std::int16_t> ParseWav(const std::string& bytes) {
  EXPECT_GE(bytes.size(), 44u);
  // A failed EXPECT does not leave the function, so this return keeps the unsigned size - 44 below
  // from wrapping round on a short file.
  if (bytes.size() < 44) return {};
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Read(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Read(bytes, 16, 4), 16u);
  EXPECT_EQ(Read(bytes, 20, 2), 1u);          // PCM
  EXPECT_EQ(Read(bytes, 22, 2), 1u);          // mono
  EXPECT_EQ(Read(bytes, 24, 4), 44100u);      // sample rate
  EXPECT_EQ(Read(bytes, 28, 4), 44100u * 2);  // bytes per second
  EXPECT_EQ(Read(bytes, 32, 2), 2u);          // bytes per frame
  EXPECT_EQ(Read(bytes, 34, 2), 16u);         // bits per sample
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Read(bytes, 40, 4), bytes.size() - 44);
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(Read(bytes, 44 + 2 * i, 2));
  return samples;
}

int LargestStep(const std::vector<std::int16_t>& pcm) {
  int largest = 0;
  // Samples widen to int before the subtraction, so a jump from -32768 to 32767 gives 65535
  // without overflow. Empty and one-sample clips give 0.
  for (std::size_t i = 1; i < pcm.size(); ++i) largest = std::max(largest, std::abs(pcm[i] - pcm[i - 1]));
  return largest;
}

class SoundsTest : public ::testing::Test {
 protected:
  // The clips are generated once for the whole suite and shared, so tests must only read them.
  static void SetUpTestSuite() { clips = new std::vector<sounds::Clip>(sounds::MakeClips()); }
  static void TearDownTestSuite() { delete clips; }
  static inline std::vector<sounds::Clip>* clips = nullptr;
};

TEST_F(SoundsTest, EveryClipEncodesAsAConsistentWavOfAnAudibleUnclippedSound) {
  for (const sounds::Clip& clip : *clips) {
    SCOPED_TRACE(clip.name);
    EXPECT_EQ(ParseWav(sounds::EncodeWav(clip.pcm, sounds::SampleRate)), clip.pcm);
    const auto [quietest, loudest] = std::minmax_element(clip.pcm.begin(), clip.pcm.end());
    EXPECT_GT(*loudest, 3000);
    // The bounds are strict, so a clip that touches full scale counts as clipped.
    EXPECT_LT(*loudest, 32767);
    EXPECT_GT(*quietest, -32767);
  }
}

// A jump at the loop point (or a one-shot cut off mid-sound) is heard as a click.
TEST_F(SoundsTest, LoopsJoinSmoothlyAndOneShotsEndInSilence) {
  for (const sounds::Clip& clip : *clips) {
    SCOPED_TRACE(clip.name);
    if (clip.loops) {
      EXPECT_LE(std::abs(clip.pcm.back() - clip.pcm.front()), LargestStep(clip.pcm));
      // Compares the slope into the last sample with the slope across the seam. Samples 100, 110
      // and then 120 at the front give 220 - 100 - 120 = 0; a front of 200 gives 80 and fails,
      // even if the jump itself is small enough for the check above.
      EXPECT_LE(std::abs(2 * clip.pcm.back() - clip.pcm[clip.pcm.size() - 2] - clip.pcm.front()), 64);
    } else {
      EXPECT_LE(std::abs(clip.pcm.back()), 16);
    }
  }
  const auto music =
      std::find_if(clips->begin(), clips->end(), [](auto& c) { return c.name == "BackgroundMusic"; });
  // ASSERT, because the next line dereferences the iterator.
  ASSERT_NE(music, clips->end());
  EXPECT_TRUE(music->loops);
}

TEST_F(SoundsTest, ContentShipsEveryClipAsGeneratedWithinTwoMegabytes) {
  std::uintmax_t total = 0;
  for (const sounds::Clip& clip : *clips) {
    SCOPED_TRACE(clip.name);
    std::ifstream file(soundsDir / (clip.name + ".wav"), std::ios::binary);
    ASSERT_TRUE(file) << "run heartline-sounds content/Sounds";
    // The empty braces make the end-of-stream iterator, so the whole file is read, header
    // included, and its full size counts towards the total.
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(ParseWav(bytes).size(), clip.pcm.size()) << "stale: run heartline-sounds content/Sounds";
    total += bytes.size();
  }
  EXPECT_LT(total, 2'000'000u);
}

}  // namespace
}  // namespace engine
