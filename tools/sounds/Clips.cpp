/*
 * Synthesises the game's effects and music as 16-bit samples. Each clip function sizes a Track in
 * seconds, adds tones and noise at times counted from the track's start, and has ToPcm scale the
 * sum to the clip's peak. Gains inside a clip therefore set only the balance between its layers,
 * while the ToPcm argument sets the level of the whole, from 0.35 for the music to 0.8 for the
 * jackpot. MakeClips runs these functions and pairs each result with its name and loop flag.
 */
#include "tools/sounds/Clips.h"

#include "tools/sounds/Synth.h"

namespace sounds {

namespace {

// Semitones from A4.
constexpr int A2 = -24, C3 = -21, F2 = -28, G2 = -26, B3 = -10, C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2,
              A4 = 0, C5 = 3, E5 = 7, G5 = 10, B5 = 14, C6 = 15, D6 = 17, E6 = 19, G6 = 22, A6 = 24,
              CSharp7 = 28, C7 = 27, E7 = 31, G7 = 34;

// Pairs of frequency ratio and gain. The ratios 4.2 and 5.4 are not whole multiples, which gives
// the metallic ring. The highest chime, G7 at about 3136 Hz, puts its top partial near 16.9 kHz; a
// partial above 22050 Hz, half the sample rate, would fold back as a false lower pitch.
std::vector<Partial> Bell() { return {{1, 1}, {2, 0.5}, {3, 0.25}, {4.2, 0.2}, {5.4, 0.1}}; }
std::vector<Partial> Brass() { return {{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}, {6, 0.12}}; }
std::vector<Partial> Soft() { return {{1, 1}, {2, 0.25}, {3, 0.08}}; }

// Decay follows length, so a chime of any length has its fundamental down to e^-2.5, about 8
// percent, when it ends, and the 0.05 s release only smooths off that remainder.
void AddChime(Track& track, int note, double at, double length, double gain) {
  track.Add(Tone{.frequency = Note(note),
                 .start = at,
                 .length = length,
                 .gain = gain,
                 .attack = 0.002,
                 .decay = length / 2.5,
                 .release = 0.05,
                 .partials = Bell()});
}

// A small hard thing struck once: a bright ping over a wooden knock.
void AddTick(Track& track, double at, double gain) {
  track.Add(Tone{.frequency = 2400,
                 .start = at,
                 .length = 0.03,
                 .gain = gain,
                 .attack = 0.0005,
                 .decay = 0.005,
                 .release = 0.008,
                 .partials = {{1, 1}, {1.6, 0.4}}});
  track.Add(Tone{.frequency = 700,
                 .start = at,
                 .length = 0.03,
                 .gain = gain * 0.5,
                 .attack = 0.0005,
                 .decay = 0.008,
                 .release = 0.008});
  track.Add(Noise{.start = at, .length = 0.004, .gain = gain * 0.4, .smoothing = 0.2, .seed = 3});
}

std::vector<std::int16_t> ButtonClick() {
  Track track(0.06, false);
  track.Add(Tone{.frequency = 1500,
                 .length = 0.05,
                 .attack = 0.0008,
                 .decay = 0.012,
                 .release = 0.01,
                 .partials = {{1, 1}, {2.3, 0.3}}});
  track.Add(Noise{.length = 0.006, .gain = 0.5, .smoothing = 0.3, .seed = 7});
  return track.ToPcm(0.6);
}

std::vector<std::int16_t> WheelTick() {
  // A tick lasts 0.03 s, so it fits with 5 ms to spare; a track that does not loop drops whatever
  // runs past its end.
  Track track(0.035, false);
  AddTick(track, 0, 1);
  return track.ToPcm(0.6);
}

// Eight even ticks over a soft whirr: loops for as long as the bottle spins.
std::vector<std::int16_t> BottleSpinning() {
  // Eight periods make a 0.96 s loop. The last tick starts at 0.84 s, so the gap before the first
  // one comes round again equals the other gaps.
  constexpr double period = 0.12;
  Track track(8 * period, true);
  for (int i = 0; i < 8; ++i) AddTick(track, i * period, i % 2 == 0 ? 1 : 0.8);
  // The noise spans the whole loop, and its swell is zero at both ends, so the whirr has no jump
  // at the seam.
  track.Add(Noise{.length = 8 * period, .gain = 0.6, .smoothing = 0.92, .seed = 5});
  return track.ToPcm(0.5);
}

// Fabric swishing, then a glint.
std::vector<std::int16_t> ChangingClothes() {
  Track track(0.5, false);
  track.Add(Noise{.length = 0.4, .gain = 1, .smoothing = 0.85, .seed = 11});
  track.Add(Noise{.start = 0.12, .length = 0.3, .gain = 0.6, .smoothing = 0.7, .seed = 12});
  // Starts while both swishes are still fading and ends exactly at the track's 0.5 s, so a later
  // start or a longer chime would be cut off.
  AddChime(track, C7, 0.3, 0.2, 0.15);
  return track.ToPcm(0.55);
}

// A breath of air and a quick rising shimmer.
std::vector<std::int16_t> PhotoOpen() {
  Track track(0.6, false);
  track.Add(Noise{.length = 0.15, .gain = 0.4, .smoothing = 0.6, .seed = 21});
  const int notes[] = {G5, B5, D6, G6};
  for (int i = 0; i < 4; ++i) {
    // The notes enter 0.05 s apart, from 0.05 to 0.2 s, and overlap; the last ends at 0.55 s,
    // inside the 0.6 s track.
    track.Add(Tone{.frequency = Note(notes[i]),
                   .start = 0.05 * (i + 1),
                   .length = 0.35,
                   .gain = 0.4,
                   .decay = 0.12,
                   .release = 0.05,
                   .partials = {{1, 1}, {2, 0.2}}});
  }
  return track.ToPcm(0.55);
}

std::vector<std::int16_t> GiftGiven() {
  Track track(1.0, false);
  AddChime(track, E6, 0, 0.7, 0.5);
  AddChime(track, A6, 0.12, 0.7, 0.5);
  AddChime(track, CSharp7, 0.24, 0.7, 0.45);
  // The closing note is shorter and softer than the three before it, so the third one, ending at
  // 0.94 s, rings out last.
  AddChime(track, E7, 0.36, 0.3, 0.2);
  return track.ToPcm(0.7);
}

std::vector<std::int16_t> RouletteReward() {
  Track track(1.3, false);
  AddChime(track, C6, 0, 0.6, 0.5);
  AddChime(track, E6, 0.09, 0.6, 0.5);
  AddChime(track, G6, 0.18, 0.6, 0.5);
  AddChime(track, C7, 0.27, 1.0, 0.6);
  return track.ToPcm(0.75);
}

// A short brass call up the C major chord, landing on a held chord with sparkles.
std::vector<std::int16_t> Jackpot() {
  Track track(2.2, false);
  struct Call {
    int note;
    double at, length;
  };
  // Each short note ends 0.01 to 0.02 s before the next begins, which keeps the repeated attacks
  // distinct. The last G5 starts at 0.9 s together with the chord below it.
  for (const Call& call : {Call{G4, 0, 0.14}, Call{C5, 0.15, 0.14}, Call{E5, 0.3, 0.14}, Call{G5, 0.45, 0.28},
                           Call{E5, 0.75, 0.13}, Call{G5, 0.9, 1.2}}) {
    // A decay of 2 s barely shows in a 0.14 s note, so it holds its level like a blown one. Only
    // the 1.2 s note gets the long release; 0.4 s would exceed the whole length of the short ones.
    track.Add(Tone{.frequency = Note(call.note),
                   .start = call.at,
                   .length = call.length,
                   .gain = 0.5,
                   .attack = 0.02,
                   .decay = 2,
                   .release = call.length > 1 ? 0.4 : 0.05,
                   .partials = Brass()});
  }
  for (int note : {C4, E4, G4, C5}) {
    track.Add(Tone{.frequency = Note(note),
                   .start = 0.9,
                   .length = 1.2,
                   .gain = 0.25,
                   .attack = 0.03,
                   .decay = 2,
                   .release = 0.4,
                   .partials = Brass()});
  }
  AddChime(track, C7, 0.9, 0.6, 0.2);
  AddChime(track, E7, 1.0, 0.6, 0.2);
  AddChime(track, G7, 1.1, 0.8, 0.2);
  return track.ToPcm(0.8);
}

// C, Am, F, G: a soft pad, a low root and a slow arpeggio, two seconds a chord. The track wraps,
// so the tails of the last chord fade under the first one and the loop has no seam.
std::vector<std::int16_t> BackgroundMusic() {
  struct Chord {
    int bass;
    int tones[3];
  };
  constexpr double bar = 2;
  const Chord chords[] = {{C3, {C4, E4, G4}}, {A2, {C4, E4, A4}}, {F2, {C4, F4, A4}}, {G2, {B3, D4, G4}}};
  Track track(4 * bar, true);
  for (int i = 0; i < 4; ++i) {
    const Chord& chord = chords[i];
    const double start = i * bar;
    for (int tone : chord.tones) {
      // Each pad note outlasts its bar by 0.6 s, the same time the next chord takes to rise, so
      // the chords cross-fade. The last chord starts at 6 s and ends at 8.6 s, which wraps to 0.6
      // s.
      track.Add(Tone{.frequency = Note(tone),
                     .start = start,
                     .length = bar + 0.6,
                     .gain = 0.18,
                     .attack = 0.6,
                     .decay = 6,
                     .release = 0.8,
                     .partials = Soft()});
    }
    track.Add(Tone{.frequency = Note(chord.bass),
                   .start = start,
                   .length = bar,
                   .gain = 0.35,
                   .attack = 0.03,
                   .decay = 1.5,
                   .release = 0.4,
                   .partials = {{1, 1}, {2, 0.15}}});
    // Low, middle, high, middle: a rise and fall that fills the bar with four steps of 0.5 s,
    // played an octave (12 semitones) above the pad.
    const int arpeggio[] = {chord.tones[0], chord.tones[1], chord.tones[2], chord.tones[1]};
    for (int step = 0; step < 4; ++step) {
      track.Add(Tone{.frequency = Note(arpeggio[step] + 12),
                     .start = start + step * bar / 4,
                     .length = 1.2,
                     .gain = 0.22,
                     .decay = 0.35,
                     .release = 0.3,
                     .partials = {{1, 1}, {2, 0.2}, {4, 0.05}}});
    }
  }
  return track.ToPcm(0.35);
}

}  // namespace

std::vector<Clip> MakeClips() {
  // The loop flag here must agree with the one the clip's function gives its Track, since that one
  // decides whether tails wrap to the start or are dropped. The name also becomes the file name.
  return {
      {"BackgroundMusic", true, BackgroundMusic()},
      {"ButtonClick", false, ButtonClick()},
      {"BottleSpinning", true, BottleSpinning()},
      {"ChangingClothes", false, ChangingClothes()},
      {"PhotoOpen", false, PhotoOpen()},
      {"GiftGiven", false, GiftGiven()},
      {"Jackpot", false, Jackpot()},
      {"RouletteReward", false, RouletteReward()},
      {"WheelTick", false, WheelTick()},
  };
}

}  // namespace sounds
