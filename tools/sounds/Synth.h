#pragma once
// A tiny additive synthesiser: enveloped tones made of partials, and filtered noise, mixed into a
// mono track and quantised to 16-bit samples.

#include <cstdint>
#include <vector>

namespace sounds {

constexpr int SampleRate = 44100;

struct Partial {
  double ratio = 1;  // of the fundamental
  double gain = 1;
};

// Rises linearly over attack, decays exponentially (each partial faster by the square root of its
// ratio, as struck things do), and fades out over the last release seconds of its length.
struct Tone {
  double frequency = 440;
  double start = 0;   // seconds
  double length = 1;  // seconds, the release included
  double gain = 1;
  double attack = 0.005;
  double decay = 1;  // time constant, seconds
  double release = 0.02;
  std::vector<Partial> partials{{1, 1}};
};

// White noise through a one-pole low-pass, shaped by a raised-cosine swell over its length.
struct Noise {
  double start = 0;
  double length = 0.1;
  double gain = 1;
  double smoothing = 0.5;  // 0 leaves the noise white, towards 1 it gets darker
  std::uint32_t seed = 1;
};

class Track {
 public:
  // A looping track wraps: what sounds past the end continues from the start, so the track is one
  // period of a periodic signal and its loop point is as smooth as any other sample.
  Track(double seconds, bool loops);

  void Add(const Tone& tone);
  void Add(const Noise& noise);
  // Scales the loudest sample to peak (0..1) and rounds to 16 bits.
  std::vector<std::int16_t> ToPcm(double peak) const;

 private:
  void Mix(std::size_t index, double value);

  std::vector<double> _samples;
  bool _loops;
};

// Frequency of a note by its semitone distance from A4 (440 Hz).
double Note(int semitonesFromA4);

}  // namespace sounds
