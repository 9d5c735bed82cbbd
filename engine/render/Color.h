#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0..1.

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color Rgba(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
