// The rich-text subset and the typewriter reveal, counted in code points.
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Checks how a tagged string splits into styled runs, and how much of a text is shown while it is
// being revealed. The first table calls ParseRichText directly with kBase as the starting style.
// Each row of the second table goes once to a bare Text and once to a Text on a Canvas, so
// DisplayedText and the rendered commands are held to the same expected string. The last fixture
// looks into the DrawText commands themselves for style, place, size and alpha.
constexpr Color kRed = Color::Rgba(255, 0, 0);
constexpr Color kGold = Color::Rgba(0xFF, 0xC8, 0x3D);
// Its size 40, its dark colour and its lack of bold all differ from what the tags in the table
// set, so a run that missed its tag cannot pass by chance.
const TextStyle kBase{Color::Rgba(20, 20, 20), 40, false};

TextStyle With(Color color, float size, bool bold) { return {color, size, bold}; }

struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoStyledRuns) {
  EXPECT_EQ(ParseRichText(GetParam().text, kBase), GetParam().runs);
}

// In Nested each closing tag restores the style outside it: "+" is gold at 40, "500 " gold at 60,
// the rouble sign gold, 60 and bold, and "!" is back to kBase. A refused tag stays in the text and
// joins its neighbours in one run. The <b> that ends LoneBracketIsText is a valid tag with nothing
// after it, so it disappears without leaving an empty run.
INSTANTIATE_TEST_SUITE_P(
    Ui, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Hello", {{"Hello", kBase}}},
        RichCase{"Empty", "", {}},
        RichCase{"Bold", "Get <b>50</b> now",
                 {{"Get ", kBase}, {"50", With(kBase.color, 40, true)}, {" now", kBase}}},
        RichCase{"Nested",
                 "<color=#FFC83D>+<size=60>500 <b>₽</b></size></color>!",
                 {{"+", With(kGold, 40, false)},
                  {"500 ", With(kGold, 60, false)},
                  {"₽", With(kGold, 60, true)},
                  {"!", kBase}}},
        RichCase{"ColourWithAlpha", "<color=#FF000080>x</color>",
                 {{"x", With(Color::Rgba(255, 0, 0, 128), 40, false)}}},
        RichCase{"SameStyleRunsMerge", "<b>a</b><b>b</b>", {{"ab", With(kBase.color, 40, true)}}},
        RichCase{"UnknownTagsAreText", "<i>x</i>", {{"<i>x</i>", kBase}}},
        RichCase{"StrayClosingTagIsText", "a</b>b</color>", {{"a</b>b</color>", kBase}}},
        RichCase{"BadValuesAreText", "<color=#12>a<size=big>b<size=0>c",
                 {{"<color=#12>a<size=big>b<size=0>c", kBase}}},
        RichCase{"LoneBracketIsText", "1 < 2 <b>", {{"1 < 2 ", kBase}}},
        RichCase{"UnclosedTagRunsToTheEnd", "<color=#FF0000>red",
                 {{"red", With(kRed, 40, false)}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RevealCase {
  const char* name;
  bool richText;
  const char* text;
  // Counts code points: -1 shows the whole text, 0 shows none of it, and a count past the end
  // shows all there is.
  int visibleCharacters;
  const char* displayed;
};

class TypewriterTest : public ::testing::TestWithParam<RevealCase> {};

TEST_P(TypewriterTest, RevealsWholeCodePoints) {
  Text line("girlText", GetParam().text);
  line.richText = GetParam().richText;
  line.visibleCharacters = GetParam().visibleCharacters;
  EXPECT_EQ(line.DisplayedText(), GetParam().displayed);
}

// The frame draws what the player reads, plain or rich, at any point of the reveal.
TEST_P(TypewriterTest, DrawsWhatIsDisplayed) {
  Canvas canvas;
  Text& line = canvas.AddChild<Text>("girlText", GetParam().text);
  line.richText = GetParam().richText;
  line.visibleCharacters = GetParam().visibleCharacters;
  std::vector<std::string> drawn;
  // std::get throws on a command of another kind, so this also demands that the canvas emits
  // nothing but text.
  for (const auto& command : canvas.Render().commands) drawn.push_back(std::get<DrawText>(command).text);
  // An empty expectation means no command at all, not a command carrying an empty string.
  if (std::string_view(GetParam().displayed).empty()) {
    EXPECT_THAT(drawn, ::testing::IsEmpty());
  } else {
    EXPECT_THAT(drawn, ::testing::ElementsAre(GetParam().displayed));
  }
}

// Cyrillic letters take two bytes in UTF-8, so counting bytes would stop FirstWord after three
// letters instead of six. With tags read, five characters are the three letters of the bold word,
// the space and one letter of the next word. With tags as plain text, "<b>" alone uses up three of
// the four.
INSTANTIATE_TEST_SUITE_P(
    Ui, TypewriterTest,
    ::testing::Values(RevealCase{"All", false, "Привет, мир", -1, "Привет, мир"},
                      RevealCase{"None", false, "Привет, мир", 0, ""},
                      RevealCase{"FirstWord", false, "Привет, мир", 6, "Привет"},
                      RevealCase{"PastTheEnd", false, "Привет, мир", 100, "Привет, мир"},
                      RevealCase{"TagsAreNotCounted", true,
                                 "<b>Жми</b> <color=#FF0000>сюда</color>", 5, "Жми с"},
                      RevealCase{"PlainTextKeepsTags", false, "<b>Жми</b>", 4, "<b>Ж"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, CountsCodePointsWithoutTags) {
  Text line("girlText", "Привет, <b>мир</b>");
  EXPECT_EQ(line.CharacterCount(), 18u);  // as plain text the tags are letters too
  line.richText = true;
  // The three characters of <b> and the four of </b> drop out: 18 - 7 = 11.
  EXPECT_EQ(line.CharacterCount(), 11u);
}

class TextDrawTest : public ::testing::Test {
 protected:
  TextDrawTest() {
    line.Place({0, 0}, {10, 20}, {500, 80});
    line.color = kBase.color;
    line.richText = true;
  }

  // Renders afresh on each call, so a test can change the line and ask again; commands of other
  // kinds are skipped.
  std::vector<DrawText> Drawn() const {
    std::vector<DrawText> texts;
    for (const auto& command : canvas.Render().commands) {
      if (const auto* text = std::get_if<DrawText>(&command)) texts.push_back(*text);
    }
    return texts;
  }

  // Must stay above line, which is bound to a child created in this canvas; members are
  // initialised in the order they are declared.
  Canvas canvas;
  Text& line = canvas.AddChild<Text>("selectedLanguageText");
};

// The tags cover the whole text, so the single command takes their bold and red in place of the
// line's own colour, while alignment and rectangle still come from the node.
TEST_F(TextDrawTest, ATextStyledThroughoutDrawsInThatStyle) {
  line.text = "<b><color=#FF0000>Русский</color></b>";
  line.align = TextAlign::Center;
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "Русский");
  EXPECT_TRUE(drawn[0].bold);
  EXPECT_EQ(drawn[0].color, kRed);
  EXPECT_EQ(drawn[0].align, TextAlign::Center);
  EXPECT_EQ(drawn[0].rect, (Rect{10, 20, 500, 80}));
}

// The one revealed letter lies inside the bold tag, yet it is drawn plain: the style is settled by
// the whole text, not by the part revealed so far.
TEST_F(TextDrawTest, MixedStylesDrawInTheTextsOwnEvenMidReveal) {
  line.text = "<b>Hi</b> there";
  line.visibleCharacters = 1;
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "H");
  EXPECT_FALSE(drawn[0].bold);
  EXPECT_EQ(drawn[0].color, kBase.color);
}

// Scale multiplies the font size, 50 * 0.8 = 40, and the alphas of canvas and line multiply into
// the opaque colour, 0.5 * 0.5 = 0.25.
TEST_F(TextDrawTest, SizeFollowsScaleAndColourFollowsAlpha) {
  line.text = "x";
  line.fontSize = 50;
  canvas.alpha = 0.5f;
  line.alpha = 0.5f;
  line.scale = 0.8f;
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].fontSize, 40);
  EXPECT_FLOAT_EQ(drawn[0].color.a, 0.25f);
}

// Two separate ways to have nothing to draw: tags with no text between them, and real text of
// which no character is revealed yet.
TEST_F(TextDrawTest, NothingShownDrawsNothing) {
  line.text = "<b></b>";
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());
  line.text = "Начать";
  line.visibleCharacters = 0;
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine::testing
