// The shipped art: every picture draws through the renderer, keeps to what the SVG reader can
// draw, and every picture a settings record names is shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Xml.h"
#include "engine/log/Log.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = HEARTLINE_CONTENT_DIR;
// No picture uses pure green, so a pixel of it is one the picture left uncovered.
constexpr engine::Color kUncovered = engine::Color::Rgba(0, 255, 0);

// "Art/..." paths of every SVG under content/Art, in name order.
std::vector<std::string> ShippedSvgs() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "Art")) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") {
      paths.push_back(fs::relative(entry.path(), kContent).generic_string());
    }
  }
  std::ranges::sort(paths);
  return paths;
}

bool SameColor(engine::Color a, engine::Color b) {
  constexpr float tolerance = 2 / 255.0f;
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A picture that cannot be read, or whose size is zero, is logged and drawn as the placeholder; a
// fully transparent one leaves the canvas uncovered.
TEST(ShippedArtTest, EveryPictureDrawsThroughTheRenderer) {
  const std::vector<std::string> paths = ShippedSvgs();
  ASSERT_FALSE(paths.empty());
  constexpr int size = 64;
  engine::SoftwareRenderer renderer{engine::RenderAssets{kContent}};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const engine::LogCapture log;
    const engine::DrawImage image{.sprite = {path}, .rect = {0, 0, size, size}, .color = engine::Color{}};
    renderer.Render(engine::DrawList{size, size, kUncovered, {image}});

    EXPECT_FALSE(log.Contains("Sprite not loaded"));
    int covered = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) covered += SameColor(renderer.PixelAt(x, y), kUncovered) ? 0 : 1;
    }
    EXPECT_GT(covered, 0);
  }
}

// The views lay the art out for these canvases (by folder, or by file).
struct Canvas {
  std::string_view prefix;
  std::string_view viewBox;
};
constexpr Canvas kCanvases[] = {
    {"Art/Icons/", "0 0 128 128"},
    {"Art/Wardrobe/", "0 0 128 128"},
    {"Art/Bank/Packs/", "0 0 256 256"},
    {"Art/Bank/Badges/", "0 0 220 64"},
    {"Art/Bank/SmallOfferFrame.svg", "0 0 290 460"},
    {"Art/Bank/BigOfferFrame.svg", "0 0 800 460"},
    {"Art/Backgrounds/", "0 0 1080 1920"},
    {"Art/Logo.svg", "0 0 800 400"},
    {"Art/Wheel/Prize/", "0 0 512 512"},
    // The wheel's sectors are drawn over its disc, on the same canvas.
    {"Art/Wheel/Wheel.svg", "0 0 512 512"},
    {"Art/Wheel/Sector", "0 0 512 512"},
    {"Art/Gallery/Frame.svg", "0 0 940 1240"},
    {"Art/Gallery/Lock.svg", "0 0 128 128"},
    {"Art/Gallery/New.svg", "0 0 128 128"},
    {"Art/Gallery/Thumbnail", "0 0 300 400"},  // drawn over a 3:4 preview
    // The day panels' sizes.
    {"Art/Daily/DayCard.svg", "0 0 260 330"},
    {"Art/Daily/LastDayCard.svg", "0 0 828 300"},
    {"Art/Daily/Tittle", "0 0 240 64"},
    {"Art/Daily/Claimed.svg", "0 0 128 128"},
    {"Art/Achievements/Icons/", "0 0 128 128"},
    {"Art/Achievements/Done.svg", "0 0 128 128"},
    {"Art/Achievements/Collect", "0 0 256 88"},
    {"Art/Slots/ReelWindow.svg", "0 0 240 660"},
    {"Art/Slots/MachineFrame.svg", "0 0 1000 820"},
    {"Art/Slots/WinPanel.svg", "0 0 800 520"},
    {"Art/Slots/SpinButton.svg", "0 0 420 180"},
    {"Art/Slots/Symbols/", "0 0 200 200"},
};

// The SVG reader silently skips text, effects, style sheets, references and embedded pictures; a
// picture that relies on them ships broken without an error.
TEST(ShippedArtTest, HasItsCanvasAndOnlyWhatTheSvgReaderDraws) {
  constexpr std::string_view unsupportedElements[] = {"text",  "filter", "mask",    "clipPath",     "style",
                                                      "image", "use",    "pattern", "foreignObject"};
  constexpr std::string_view unsupportedAttributes[] = {"href", "xlink:href", "filter", "mask", "clip-path"};
  for (const std::string& path : ShippedSvgs()) {
    SCOPED_TRACE(path);
    const pugi::xml_document document = engine::LoadXmlFile(kContent / path);
    const pugi::xml_node root = document.document_element();
    ASSERT_STREQ(root.name(), "svg");
    for (const Canvas& canvas : kCanvases) {
      if (path.starts_with(canvas.prefix)) {
        EXPECT_EQ(std::string_view(root.attribute("viewBox").value()), canvas.viewBox);
      }
    }
    for (const pugi::xpath_node& found : root.select_nodes("descendant-or-self::*")) {
      const pugi::xml_node node = found.node();
      EXPECT_EQ(std::ranges::count(unsupportedElements, std::string_view(node.name())), 0) << "<" << node.name() << ">";
      for (const pugi::xml_attribute& attribute : node.attributes()) {
        EXPECT_EQ(std::ranges::count(unsupportedAttributes, std::string_view(attribute.name())), 0)
            << "<" << node.name() << " " << attribute.name() << ">";
      }
    }
  }
}

void CollectArtPaths(const nlohmann::json& value, std::vector<std::string>& paths) {
  if (value.is_string() && value.get_ref<const std::string&>().starts_with("Art/")) {
    paths.push_back(value.get<std::string>());
  } else if (value.is_structured()) {
    for (const nlohmann::json& item : value) CollectArtPaths(item, paths);
  }
}

TEST(ShippedArtTest, EveryPictureTheSettingsNameIsShipped) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "Settings")) {
    if (entry.path().extension() != ".json") continue;
    std::vector<std::string> paths;
    CollectArtPaths(nlohmann::json::parse(std::ifstream(entry.path())), paths);
    for (const std::string& path : paths) {
      EXPECT_TRUE(fs::is_regular_file(kContent / path)) << entry.path().filename().string() << " names " << path;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
