/*
 * Both the drawn text and the character count come from the text with its tags removed, so a
 * reveal that counts up to CharacterCount ends on the last visible character. Runs gives the full
 * text whatever the reveal.
 */
#include "engine/ui/Text.h"

#include <utility>

#include "engine/data/Utf8.h"

namespace engine {

Text::Text(std::string name, std::string text) : Node(std::move(name)), text(std::move(text)) {}

std::vector<TextRun> Text::Runs() const {
  if (richText) return ParseRichText(text, BaseStyle());
  // No run for empty text, just as ParseRichText gives none.
  if (text.empty()) return {};
  return {{text, BaseStyle()}};
}

namespace {

std::string Joined(const std::vector<TextRun>& runs) {
  std::string joined;
  for (const auto& run : runs) joined += run.text;
  return joined;
}

}  // namespace

std::string Text::PlainText() const { return richText ? Joined(Runs()) : text; }

std::string Text::Revealed(std::string plain) const {
  // The count is in code points but resize takes bytes: showing 1 of "éa" keeps 2 bytes.
  if (visibleCharacters >= 0) plain.resize(Utf8Prefix(plain, static_cast<std::size_t>(visibleCharacters)).size());
  return plain;
}

std::string Text::DisplayedText() const { return Revealed(PlainText()); }

std::size_t Text::CharacterCount() const { return Utf8Length(PlainText()); }

// Drawn every frame: the text is read (and copied) once.
void Text::DrawSelf(DrawList& list, const Placement& at) const {
  TextStyle style = BaseStyle();
  std::string shown;
  if (richText) {
    const auto runs = ParseRichText(text, style);
    // The style is decided on the whole text, so a reveal does not change it halfway.
    if (runs.size() == 1) style = runs.front().style;
    shown = Revealed(Joined(runs));
  } else {
    shown = Revealed(text);
  }
  // A reveal at 0 ends here and adds no command.
  if (shown.empty()) return;
  list.commands.push_back(DrawText{std::move(shown), at.world, Tint(style.color, at), style.fontSize * at.scale, align,
                                   style.bold, shrinkToFit});
}

}  // namespace engine
