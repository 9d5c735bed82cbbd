/*
 * Renders tones and noise sample by sample into a buffer of doubles. Both Add overloads turn
 * seconds into sample indexes and pass each value to Mix, which sums it in, so layers may overlap
 * and come in any order. Nothing is limited while mixing; ToPcm scales the finished sum.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sounds {

namespace {

std::size_t ToIndex(double seconds) { return static_cast<std::size_t>(std::lround(seconds * SampleRate)); }

// The decay is passed separately because it differs per partial: at ratio 4 it is half the tone's
// own. The fall is a half cosine, 1 when the release begins, 0.5 midway and 0 at the end.
double Envelope(const Tone& tone, double t, double decay) {
  const double rise = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
  const double left = tone.length - t;
  const double fall =
      left < tone.release ? 0.5 - 0.5 * std::cos(std::numbers::pi * left / tone.release) : 1.0;
  return rise * std::exp(-t / decay) * fall;
}

}  // namespace

Track::Track(double seconds, bool loops) : _samples(ToIndex(seconds)), _loops(loops) {}

void Track::Mix(std::size_t index, double value) {
  if (_loops) index %= _samples.size();
  if (index < _samples.size()) _samples[index] += value;
}

void Track::Add(const Tone& tone) {
  const std::size_t first = ToIndex(tone.start);
  const std::size_t count = ToIndex(tone.length);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double value = 0;
    for (const Partial& partial : tone.partials) {
      const double phase = 2 * std::numbers::pi * tone.frequency * partial.ratio * t;
      value += partial.gain * Envelope(tone, t, tone.decay / std::sqrt(partial.ratio)) * std::sin(phase);
    }
    Mix(first + i, tone.gain * value);
  }
}

void Track::Add(const Noise& noise) {
  std::minstd_rand random(noise.seed);  // a fixed sequence, so the files come out the same each run
  const std::size_t first = ToIndex(noise.start);
  const std::size_t count = ToIndex(noise.length);
  double filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double white = 2.0 * (random() - random.min()) / (random.max() - random.min()) - 1.0;
    // The two weights add up to 1, so the filtered value stays within -1 and 1 whatever the
    // smoothing.
    filtered = noise.smoothing * filtered + (1 - noise.smoothing) * white;
    const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / count);
    Mix(first + i, noise.gain * swell * filtered);
  }
}

std::vector<std::int16_t> Track::ToPcm(double peak) const {
  double loudest = 0;
  for (double sample : _samples) loudest = std::max(loudest, std::abs(sample));
  // A silent track gets scale 0 instead of a division by zero. With a peak of 0.6 the loudest
  // sample becomes 19660.
  const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
  std::vector<std::int16_t> pcm(_samples.size());
  std::transform(_samples.begin(), _samples.end(), pcm.begin(),
                 [scale](double sample) { return static_cast<std::int16_t>(std::lround(sample * scale)); });
  return pcm;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace sounds
