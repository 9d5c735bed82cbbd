/*
 * Steps through the source `pitch` frames at a time and blends the two nearest frames, channel by
 * channel.
 */
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::int16_t> ResamplePcm(std::span<const std::int16_t> samples, std::size_t channels,
                                      double pitch) {
  // Samples short of a whole frame are ignored; `channels` must not be 0.
  const std::size_t frames = samples.size() / channels;
  if (frames == 0) return {};
  // Stops at or before the last source frame: 5 frames at pitch 2 give 3, taken from 0, 2 and 4.
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / pitch) + 1;
  std::vector<std::int16_t> out(outFrames * channels);
  for (std::size_t frame = 0; frame < outFrames; ++frame) {
    const double at = static_cast<double>(frame) * pitch;
    const auto left = static_cast<std::size_t>(at);
    const std::size_t right = std::min(left + 1, frames - 1);
    const double t = at - static_cast<double>(left);
    for (std::size_t c = 0; c < channels; ++c) {
      const double value = samples[left * channels + c] * (1 - t) + samples[right * channels + c] * t;
      out[frame * channels + c] = static_cast<std::int16_t>(std::lround(value));
    }
  }
  return out;
}

}  // namespace engine
