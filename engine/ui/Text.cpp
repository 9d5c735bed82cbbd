#include "engine/ui/Text.h"

#include <utility>

#include "engine/data/Utf8.h"

namespace engine {

Text::Text(std::string name, std::string text) : Node(std::move(name)), text(std::move(text)) {}

std::vector<TextRun> Text::Runs() const {
  if (richText) return ParseRichText(text, BaseStyle());
  if (text.empty()) return {};
  return {{text, BaseStyle()}};
}

std::string Text::PlainText() const {
  if (!richText) return text;
  std::string plain;
  for (const auto& run : Runs()) plain += run.text;
  return plain;
}

std::string Text::DisplayedText() const {
  std::string plain = PlainText();
  if (visibleCharacters < 0) return plain;
  return std::string(Utf8Prefix(plain, static_cast<std::size_t>(visibleCharacters)));
}

std::size_t Text::CharacterCount() const { return Utf8Length(PlainText()); }

void Text::DrawSelf(DrawList& list, const Placement& at) const {
  const auto runs = Runs();
  std::string shown = DisplayedText();
  if (shown.empty()) return;
  // The style is decided on the whole text, so a reveal does not change it halfway.
  const TextStyle style = runs.size() == 1 ? runs.front().style : BaseStyle();
  list.commands.push_back(DrawText{std::move(shown), at.world, Tint(style.color, at), style.fontSize * at.scale, align,
                                   style.bold, shrinkToFit});
}

}  // namespace engine
