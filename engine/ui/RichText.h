#pragma once
// The rich-text subset our texts use, for translations that stress a word or a number:
//
//   <b>...</b>                bold
//   <color=#RRGGBB>...</color> and #RRGGBBAA
//   <size=N>...</size>        font size in canvas pixels
//
// Tags nest. Anything else that looks like a tag (an unknown name, a bad value, a closing tag
// with nothing open) is ordinary text and shows as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct TextStyle {
  Color color;
  float fontSize = 40;
  bool bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one style each, starting from `base`; neighbours of equal style merge.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

}  // namespace engine
