/*
 * Checks the PCM resampler on small hand-computed buffers, mono and stereo, including a single
 * sample and an empty input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Resample.h"

namespace engine {
namespace {

TEST(ResampleTest, ShiftsPitchByPlayingFasterOrSlower) {
  struct Case {
    std::vector<std::int16_t> in;
    std::size_t channels;
    double pitch;
    std::vector<std::int16_t> out;
  };
  // Output steps through the input by the pitch: at 1.5, positions 0, 1.5 and 3 give 0, 150 and
  // 300. Nothing is made up past the last frame, so three frames at 0.5 become five, not six.
  for (const Case& c : std::vector<Case>{
           {{0, 100, 200, 300}, 1, 1, {0, 100, 200, 300}},
           {{0, 100, 200, 300, 400}, 1, 2, {0, 200, 400}},
           {{0, 100, 200}, 1, 0.5, {0, 50, 100, 150, 200}},
           {{0, 100, 200, 300}, 1, 1.5, {0, 150, 300}},
           // Stereo frames stay together: left and right never mix.
           {{0, -1000, 100, -900, 200, -800}, 2, 2, {0, -1000, 200, -800}},
           {{0, -1000, 100, -900}, 2, 0.5, {0, -1000, 50, -950, 100, -900}},
           {{7}, 1, 0.5, {7}},
           {{}, 1, 2, {}},
       }) {
    EXPECT_EQ(ResamplePcm(c.in, c.channels, c.pitch), c.out)
        << "pitch " << c.pitch << ", " << c.in.size() << " samples";
  }
}

}  // namespace
}  // namespace engine
