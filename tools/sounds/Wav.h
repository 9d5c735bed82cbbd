#pragma once
// The canonical 44-byte-header PCM WAV: 16-bit mono, little-endian whatever the host.

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace sounds
