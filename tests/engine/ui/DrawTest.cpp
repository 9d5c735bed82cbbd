// What the tree puts in the draw list: order, skipped nodes, alpha, clips and pictures.
#include <gmock/gmock.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// One line per command, enough to compare order and the values that matter.
std::vector<std::string> Lines(const DrawList& list) {
  std::vector<std::string> lines;
  for (const auto& command : list.commands) {
    // Each command type has different fields, so the branches are chosen at compile time; a plain
    // if would not build. The last branch takes what remains, the end of a clip. Coordinates lose
    // their fraction, and alpha prints with six decimals.
    lines.push_back(std::visit(
        [](const auto& c) -> std::string {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, DrawRect>) {
            return "rect " + std::to_string(int(c.rect.x)) + " a=" + std::to_string(c.color.a);
          } else if constexpr (std::is_same_v<T, DrawImage>) {
            return "image " + c.sprite.path + " a=" + std::to_string(c.color.a);
          } else if constexpr (std::is_same_v<T, DrawText>) {
            return "text " + c.text;
          } else if constexpr (std::is_same_v<T, PushClip>) {
            return "clip " + std::to_string(int(c.rect.x));
          } else {
            return "unclip";
          }
        },
        command));
  }
  return lines;
}

class DrawTest : public ::testing::Test {
 protected:
  // Each node gets its own x, so a rect can be recognised in the output by that number alone.
  DrawTest() {
    panel.Place({0, 0}, {10, 0}, {600, 400});
    panel.color = Color::Rgba(255, 255, 255, 128);
    icon.Place({0, 0}, {20, 0}, {64, 64});
    label.Place({0, 0}, {30, 0}, {200, 40});
    top.Place({0, 0}, {40, 0}, {100, 100});
  }

  Canvas canvas;
  Image& panel = canvas.AddChild<Image>("panel");
  Image& icon = panel.AddChild<Image>("icon", Sprite{"Art/Icons/Money.svg"});
  Text& label = panel.AddChild<Text>("label", "250");
  Image& top = canvas.AddChild<Image>("top");
};

TEST_F(DrawTest, ParentsFirstThenChildrenInOrderWithAlphaMultiplied) {
  canvas.alpha = 0.5f;
  icon.alpha = 0.5f;
  const DrawList list = canvas.Render();
  EXPECT_EQ(list.canvasWidth, 1080);
  EXPECT_EQ(list.canvasHeight, 1920);
  // Node alpha is passed down but colour alpha is not: the icon gets 0.5 * 0.5 = 0.25, with no
  // trace of the panel's 128 / 255, which dims only the panel's own rect.
  EXPECT_THAT(Lines(list), ElementsAre("rect 10 a=" + std::to_string(128 / 255.f * 0.5f),
                                       "image Art/Icons/Money.svg a=0.250000", "text 250",
                                       "rect 40 a=0.500000"));
}

TEST_F(DrawTest, ReorderedSiblingsDrawInTheirNewOrder) {
  // Each call moves a node only among its own siblings: top goes ahead of panel, and label ahead
  // of icon but still after its parent. The order becomes top, panel, label, icon.
  top.SetAsFirstSibling();
  label.SetAsFirstSibling();
  const auto lines = Lines(canvas.Render());
  EXPECT_EQ(lines.front(), "rect 40 a=1.000000");
  EXPECT_EQ(lines[2], "text 250");
}

TEST_F(DrawTest, InactiveAndTransparentSubtreesAreSkipped) {
  panel.active = false;
  EXPECT_THAT(Lines(canvas.Render()), ElementsAre("rect 40 a=1.000000"));
  // Switched back on so that zero alpha alone has to remove the panel and its children.
  panel.active = true;
  panel.alpha = 0;
  EXPECT_THAT(Lines(canvas.Render()), ElementsAre("rect 40 a=1.000000"));
}

TEST_F(DrawTest, ADisabledImageStillDrawsItsChildren) {
  // Unlike active, enabled stops only the node's own picture.
  panel.enabled = false;
  EXPECT_THAT(Lines(canvas.Render()), ElementsAre("image Art/Icons/Money.svg a=1.000000",
                                                  "text 250", "rect 40 a=1.000000"));
}

TEST_F(DrawTest, PicturesCarryOverrideFillAndRotation) {
  icon.overrideSprite = Sprite{"Art/Icons/Crystals.svg"};
  icon.fillAmount = 1.5f;
  icon.rotation = 90;
  icon.color = Color::Rgba(255, 0, 0);
  const DrawList list = canvas.Render();
  // Index 1 because the panel draws first. The override replaces the icon's own sprite, and a fill
  // of 1.5 is cut to 1.
  const auto& image = std::get<DrawImage>(list.commands.at(1));
  EXPECT_EQ(image.sprite.path, "Art/Icons/Crystals.svg");
  EXPECT_EQ(image.fillAmount, 1);
  EXPECT_EQ(image.rotation, 90);
  EXPECT_EQ(image.color, Color::Rgba(255, 0, 0));
  EXPECT_EQ(image.rect, (Rect{30, 0, 64, 64}));  // inside the panel at x 10
}

TEST_F(DrawTest, APanelWithoutAPictureFillsFromTheLeft) {
  panel.fillAmount = 0.25f;
  panel.cornerRadius = 24;
  panel.scale = 0.5f;
  const DrawList list = canvas.Render();
  const auto& rect = std::get<DrawRect>(list.commands.at(0));
  // The left edge stays at 10, so both the scale and the fill shrink the bar towards it; the
  // corner radius is scaled too, 24 * 0.5 = 12.
  EXPECT_EQ(rect.rect, (Rect{10, 0, 75, 200}));  // 600 x 400 halved, then a quarter of it
  EXPECT_EQ(rect.cornerRadius, 12);

  // At zero the bar gives no command at all, not a rect of zero width, while its children are
  // drawn as before.
  panel.fillAmount = 0;
  EXPECT_THAT(Lines(canvas.Render()), ElementsAre("image Art/Icons/Money.svg a=1.000000", "text 250", "rect 40 a=1.000000"))
      << "an empty bar drew its rounded ends";
}

TEST(Draw, ScrollViewsClipTheirContentAndParticlesDrawNothing) {
  Canvas canvas("Canvas", kLandscapeCanvas);
  auto& list = canvas.AddChild<ScrollView>("list");
  list.Place({0, 0}, {100, 0}, {400, 400});
  list.Content().AddChild<Image>("row").Place({0, 0}, {0, 0}, {400, 100});
  auto& sparks = canvas.AddChild<ParticleEffect>("sparksParticles");
  sparks.Play();
  EXPECT_TRUE(sparks.IsPlaying());
  const DrawList drawn = canvas.Render();
  EXPECT_EQ(drawn.canvasWidth, 1920);
  // The row lies between the two clip commands, and its x is the list's 100 plus its own 0. The
  // view adds no rect for itself, and the particles add nothing even while playing.
  EXPECT_THAT(Lines(drawn), ElementsAre("clip 100", "rect 100 a=1.000000", "unclip"));
  sparks.Stop();
  EXPECT_FALSE(sparks.IsPlaying());
}

// Where a command draws and how opaque: its rect and its colour's alpha (a clip has no colour).
struct Drawn {
  Rect rect;
  float alpha = 1;
};
Drawn WhereDrawn(const DrawCommand& command) {
  return std::visit(
      [](const auto& c) -> Drawn {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, PushClip>) {
          return {c.rect};
        } else if constexpr (std::is_same_v<T, PopClip>) {
          // The end of a clip has no rect, so this is a mere placeholder and the caller skips such
          // commands before comparing.
          return {};
        } else {
          return {c.rect, c.color.a};
        }
      },
      command);
}

// A tree several levels deep, each level placed, scaled and faded its own way: every node draws
// where its WorldRect lies, as opaque as WorldAlpha says, whether the whole canvas is drawn or
// only a subtree.
TEST(Draw, EveryNodeDrawsAtItsWorldRectAndAlphaAtAnyDepth) {
  Canvas canvas;
  canvas.alpha = 0.9f;
  Node& sheet = canvas.AddChild("sheet");
  sheet.Place({.5f, .5f}, {30, -40}, {800, 1200});
  sheet.scale = 0.8f;
  sheet.alpha = 0.75f;
  auto& card = sheet.AddChild<Image>("card");
  // An off-centre pivot combined with a scale makes the order of the two matter, which a pivot at
  // the corner could hide.
  card.pivot = {0.2f, 0.7f};
  card.Stretch({20, 60}, {-40, -100});
  card.scale = 1.25f;
  card.alpha = 0.5f;
  card.cornerRadius = 16;
  auto& list = card.AddChild<ScrollView>("list");
  list.Place({0, 1}, {50, -30}, {600, 500});
  Node& row = list.Content().AddChild("row");
  row.Place({1, 0}, {-10, 20}, {400, 120});
  row.scale = 0.5f;
  row.alpha = 0.6f;
  auto& icon = row.AddChild<Image>("icon", Sprite{"Art/Icons/Money.svg"});
  icon.Place({0, .5f}, {8, 0}, {96, 96});
  icon.rotation = 30;
  auto& caption = row.AddChild<Text>("caption", "250");
  caption.anchorMin = {0.3f, 0};
  caption.anchorMax = {1, 1};
  caption.sizeDelta = {-12, 0};
  caption.fontSize = 32;

  struct Case {
    const char* what;
    const Node& from;  // the subtree drawn
    std::vector<const Node*> drawing;  // the nodes its commands come from, in order
  };
  const Case cases[] = {
      {"the whole canvas", canvas, {&card, &list, &icon, &caption, &list}},
      {"the card alone", card, {&card, &list, &icon, &caption, &list}},
      {"the row alone", row, {&icon, &caption}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList drawn;
    // Drawing from a node in the middle must still count its ancestors. For the row alone, the
    // icon's alpha is 0.9 * 0.75 * 0.5 * 0.6 = 0.2025, though canvas, sheet and card are not
    // drawn.
    c.from.Draw(drawn);
    // A fatal check, because the loop below uses the same index for both lists.
    ASSERT_EQ(drawn.commands.size(), c.drawing.size());
    for (std::size_t i = 0; i < drawn.commands.size(); ++i) {
      const Node& node = *c.drawing[i];
      const DrawCommand& command = drawn.commands[i];
      SCOPED_TRACE(node.name);
      if (std::holds_alternative<PopClip>(command)) continue;
      const Drawn at = WhereDrawn(command);
      // Rects are compared exactly, so Draw and WorldRect must reach the same floats; a change to
      // the arithmetic of one can fail here through rounding alone. Alpha is allowed a few units
      // in the last place.
      EXPECT_EQ(at.rect, node.WorldRect());
      if (!std::holds_alternative<PushClip>(command)) {
        EXPECT_FLOAT_EQ(at.alpha, node.WorldAlpha());
      }
    }
  }
  const DrawList whole = canvas.Render();
  // Sizes follow the combined scale too. The card's 1.25 on the sheet's 0.8 makes 1, leaving the
  // radius at 16, and the row's 0.5 brings the caption's font from 32 to 16.
  EXPECT_FLOAT_EQ(std::get<DrawRect>(whole.commands.at(0)).cornerRadius, 16 * card.WorldScale());
  EXPECT_FLOAT_EQ(std::get<DrawText>(whole.commands.at(3)).fontSize, 32 * caption.WorldScale());
}

}  // namespace
}  // namespace engine::testing
