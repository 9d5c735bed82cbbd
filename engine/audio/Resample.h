#pragma once
// Pitch shifting the simple way: play the samples faster or slower. Linear interpolation is plenty
// for the small shifts a random pitch gives.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Interleaved 16-bit frames of `channels` samples, resampled so that they sound `pitch` times
// higher (and play that much faster). A pitch of 2 keeps every other frame.
std::vector<std::int16_t> ResamplePcm(std::span<const std::int16_t> samples, std::size_t channels,
                                      double pitch);

}  // namespace engine
