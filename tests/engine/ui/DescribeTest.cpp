// What the automation driver sees of the tree.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Describe.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class DescribeTest : public ::testing::Test {
 protected:
  DescribeTest() {
    settings.Stretch();
    back.Place({0, 0}, {40, 60}, {120, 120});
    back.AddChild<Text>("label", "<b>Назад</b>").richText = true;
    // The limit counts letters, not bytes or tags: the markup is skipped, and three Cyrillic
    // letters take six bytes in UTF-8.
    back.Find<Text>("label")->visibleCharacters = 3;
    settings.AddChild<Slider>("volume");
    // Switched off so that the listing has a node to leave out.
    settings.AddChild<ScrollView>("languages").active = false;
    canvas.AddChild("Main");
  }

  std::vector<std::string> Paths(const std::vector<NodeInfo>& nodes) const {
    std::vector<std::string> paths;
    for (const auto& node : nodes) paths.push_back(node.path + " " + node.type);
    return paths;
  }

  // The order matters: each reference is set by adding a child to the member above it, and the
  // constructor body then uses all three.
  Canvas canvas;
  Image& settings = canvas.AddChild<Image>("Settings");
  Button& back = settings.AddChild<Button>("backButton");
};

TEST_F(DescribeTest, DescribesOneNode) {
  back.interactable = false;
  const NodeInfo info = Describe(back);
  EXPECT_EQ(info.path, "Settings/backButton");
  EXPECT_EQ(info.name, "backButton");
  EXPECT_EQ(info.type, "Button");
  EXPECT_TRUE(info.visible);
  EXPECT_FALSE(info.interactable);
  // A button reports no text of its own; the caption belongs to its child.
  EXPECT_EQ(info.text, "");
  EXPECT_EQ(info.rect, (Rect{40, 60, 120, 120}));

  const NodeInfo label = Describe(*back.Find("label"));
  EXPECT_EQ(label.type, "Text");
  EXPECT_EQ(label.text, "Наз");  // what is on screen now

  // back itself stays active, so visibility has to take its ancestors into account.
  settings.active = false;
  EXPECT_FALSE(Describe(back).visible);
}

TEST_F(DescribeTest, ListsTheVisibleTreeInOrder) {
  // Parents come before their children and the root itself is not listed. Fill is a child the
  // slider makes for itself.
  EXPECT_THAT(
      Paths(DescribeTree(canvas)),
      ElementsAre("Settings Image", "Settings/backButton Button", "Settings/backButton/label Text",
                  "Settings/volume Slider", "Settings/volume/Fill Image", "Main Node"));
  // Starting lower down also leaves out the starting node, but paths still begin below the canvas.
  EXPECT_THAT(Paths(DescribeTree(back)), ElementsAre("Settings/backButton/label Text"));
  settings.active = false;
  EXPECT_THAT(Paths(DescribeTree(back)), ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine::testing
