/*
 * Builds a whole WAV file in memory: the header fields in their fixed order, then the samples,
 * with Put writing each number lowest byte first by shifting, independent of the host's byte
 * order.
 */
#include "tools/sounds/Wav.h"

namespace sounds {

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  constexpr std::uint32_t channels = 1;
  constexpr std::uint32_t bytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts everything after this field: 36 header bytes plus the samples, so 88200 data bytes give
  // 88236.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);  // the size of a PCM format block
  Put(out, 1, 2);   // PCM
  Put(out, channels, 2);
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate) * channels * bytesPerSample, 4);  // bytes per second
  Put(out, channels * bytesPerSample, 2);                                           // bytes per frame
  Put(out, bytesPerSample * 8, 2);
  out += "data";
  Put(out, dataBytes, 4);
  // Going through uint16_t keeps the two's complement bits: -1 is written as FF FF.
  for (std::int16_t sample : samples) Put(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace sounds
