/*
 * Text is cut at each '<', and the pieces are appended as runs in the style that the parser's open
 * tags give at that moment. A tag accepted by Apply changes only that state and adds no text; a
 * refused one falls back to text. Tags left open last to the end of the input.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

std::optional<Color> ParseHexColor(std::string_view value) {
  if ((value.size() != 7 && value.size() != 9) || value.front() != '#') return std::nullopt;
  int channels[4] = {0, 0, 0, 255};
  // For #FF8000, i runs from 0 to 2 and reads the pairs at offsets 1, 3 and 5, which leaves alpha
  // at 255.
  for (std::size_t i = 0; 1 + 2 * i < value.size(); ++i) {
    const char* first = value.data() + 1 + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, channels[i], 16);
    if (error != std::errc{} || end != first + 2) return std::nullopt;
  }
  return Color::Rgba(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> ParseSize(std::string_view value) {
  float size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // "40px" parses as 40 but stops at the p, so it is refused rather than read as 40.
  if (error != std::errc{} || end != value.data() + value.size() || size <= 0) return std::nullopt;
  return size;
}

class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base) {}

  // Applies one tag (the text between '<' and '>'); false when it is not one of ours.
  bool Apply(std::string_view tag) {
    if (tag == "b") {
      // A count rather than a flag, so closing an inner bold tag leaves the outer one in force.
      ++bold_;
      return true;
    }
    if (tag == "/b") {
      if (bold_ == 0) return false;
      --bold_;
      return true;
    }
    if (tag == "/color") return Pop(colors_);
    if (tag == "/size") return Pop(sizes_);
    if (tag.starts_with("color=")) return Push(colors_, ParseHexColor(tag.substr(6)));
    if (tag.starts_with("size=")) return Push(sizes_, ParseSize(tag.substr(5)));
    return false;
  }

  void Append(std::string_view text) {
    if (text.empty()) return;
    const TextStyle style{colors_.empty() ? base_.color : colors_.back(),
                          sizes_.empty() ? base_.fontSize : sizes_.back(), base_.bold || bold_ > 0};
    // Comparing with the last run joins the pieces of "a<b" back into one.
    if (runs_.empty() || !(runs_.back().style == style)) runs_.push_back({{}, style});
    runs_.back().text += text;
  }

  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  template <class T>
  static bool Push(std::vector<T>& stack, std::optional<T> value) {
    if (value) stack.push_back(*value);
    return value.has_value();
  }
  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  TextStyle base_;
  int bold_ = 0;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  Parser parser(base);
  while (!text.empty()) {
    const auto open = text.find('<');
    parser.Append(text.substr(0, open));
    if (open == std::string_view::npos) break;
    text.remove_prefix(open);
    const auto close = text.find('>');
    if (close != std::string_view::npos && parser.Apply(text.substr(1, close - 1))) {
      text.remove_prefix(close + 1);
    } else {
      parser.Append(text.substr(0, 1));  // a '<' that opens no tag of ours is text
      // Stepping over one character lets the rest be read again: in "<<b>" the first '<' is text
      // and the second still opens bold.
      text.remove_prefix(1);
    }
  }
  return parser.Take();
}

}  // namespace engine
