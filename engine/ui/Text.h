#pragma once
// Words on screen. Plain by default; with `richText` the tags of RichText.h style parts of it.
// A typewriter reveal tweens `visibleCharacters` from 0 to CharacterCount():
//
//   time_ += loop.Play(Tween(0.f, float(line.CharacterCount()), 1.5,
//                            [&line](float shown) { line.visibleCharacters = int(shown); }));

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/Node.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Node {
 public:
  explicit Text(std::string name, std::string text = {});

  std::string text;
  Color color;
  float fontSize = 40;
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool richText = false;
  bool shrinkToFit = false;  // kept on its lines, scaled down to the width when wider (amounts)
  int visibleCharacters = -1;  // code points shown, tags not counted; -1 shows all

  // The whole text in runs of one style (one run for plain text).
  std::vector<TextRun> Runs() const;
  // What the player reads now: without tags, cut by the typewriter.
  std::string DisplayedText() const;
  // Code points without tags: where a typewriter reveal ends.
  std::size_t CharacterCount() const;

  const char* TypeName() const override { return "Text"; }

 protected:
  // One DrawText carries one style: a text styled throughout (one run) draws in that style,
  // a text that mixes styles draws in the text's own.
  void DrawSelf(DrawList& list, const Placement& at) const override;

 private:
  TextStyle BaseStyle() const { return {color, fontSize, bold}; }
  std::string PlainText() const;
  // `plain` cut by the typewriter.
  std::string Revealed(std::string plain) const;
};

}  // namespace engine
