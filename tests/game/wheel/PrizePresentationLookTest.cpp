// What a prize presentation looks like mid-flight, read off the rendered frame: the amount is
// written, the light shows behind the icon, and the copies fly over everything, the dim included.
// A wrong draw order leaves the timings alone, so only the picture shows it.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Image.h"
#include "tests/game/wheel/PrizePresentationFixture.h"

namespace {

class PrizePresentationLookTest : public PrizePresentationTest {
 protected:
  PrizePresentationLookTest() {
    // The room behind, and the counters as the progress panel shows them.
    auto& room = canvas.AddChild<engine::Image>("room", engine::Sprite{"Art/Backgrounds/Main.svg"});
    room.Stretch();
    room.SetAsFirstSibling();
    for (const auto& [name, type] : {std::pair{"dollars", "Money"}, std::pair{"crystals", "Crystals"},
                                     std::pair{"energy", "Energy"}, std::pair{"strawberry", "EventValue"}}) {
      auto& icon = Counter(name).AddChild<engine::Image>("icon", engine::Sprite{std::string("Art/Icons/") + type + ".svg"});
      icon.Place({0.5f, 0.5f}, {0, 0}, {80, 80});
    }
  }

  engine::Color PixelAt(engine::Vec2 point) { return Pixels({point}).front(); }
  std::vector<engine::Color> Pixels(const std::vector<engine::Vec2>& points) {
    renderer.Render(canvas.Render());
    std::vector<engine::Color> colors;
    for (const engine::Vec2 point : points) {
      colors.push_back(renderer.PixelAt(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    return colors;
  }

  // Something of `node` shows at one of `points` at least: a pixel changes with it hidden.
  void ExpectShows(engine::Node& node, const std::vector<engine::Vec2>& points) {
    const std::vector<engine::Color> seen = Pixels(points);
    node.active = false;
    EXPECT_NE(Pixels(points), seen) << "nothing of " << node.name << " shows";
    node.active = true;
  }

  // `above` (opaque at `point`) shows there, and `beneath` cannot be seen through it.
  void ExpectShownOver(engine::Node& above, engine::Node& beneath, engine::Vec2 point) {
    SCOPED_TRACE(above.name + " over " + beneath.name);
    ExpectShows(above, {point});
    const engine::Color seen = PixelAt(point);
    beneath.active = false;
    EXPECT_EQ(PixelAt(point), seen) << beneath.name << " is drawn over " << above.name;
    beneath.active = true;
  }

  engine::SoftwareRenderer renderer{engine::RenderAssets{HEARTLINE_CONTENT_DIR}};
};

TEST_F(PrizePresentationLookTest, MidFlightTheCopiesShowOverTheStageAndTheIconOverItsLight) {
  Present(ResourceType::Money, 150);
  loop.Advance(2.3);  // three copies in the air, the first about to land
  SequenceRouletteRewardAnimation& stage = Presentation();

  const engine::DrawList frame = canvas.Render();
  const bool amountWritten = std::ranges::any_of(frame.commands, [](const engine::DrawCommand& command) {
    const auto* text = std::get_if<engine::DrawText>(&command);
    return text && text->text == "+150";
  });
  EXPECT_TRUE(amountWritten);

  // On the coin's right, where no copy flies (they leave to the left).
  const engine::Rect icon = stage.rewardImage.WorldRect();
  const engine::Vec2 onIcon{icon.x + icon.w * 0.8f, icon.y + icon.h * 0.5f};
  ExpectShownOver(stage.rewardImage, stage.fx, onIcon);
  ExpectShownOver(stage.rewardImage, stage.rays, onIcon);
  ExpectShownOver(stage.rewardImage, stage.animationBackground, onIcon);
  // A row below the amount, beyond the effect ring: the rays still light the dimmed room there.
  const engine::Rect amount = stage.rewardCountText.WorldRect();
  std::vector<engine::Vec2> belowAmount;
  for (float x = -160; x <= 160; x += 20) belowAmount.push_back({amount.x + amount.w / 2 + x, amount.y + amount.h + 60});
  ExpectShows(stage.rays, belowAmount);
  ExpectShows(stage.animationBackground, belowAmount);

  engine::Image& copy = dynamic_cast<engine::Image&>(stage.container.Child(2));  // launched at 2.0 s
  ASSERT_TRUE(copy.active);
  ExpectShownOver(copy, stage.animationBackground, CentreOf(copy));
  ExpectShownOver(copy, stage.rays, CentreOf(copy));
}

}  // namespace
