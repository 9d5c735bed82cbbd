/*
 * Builds wallet read-outs and writes amounts into them. AddResourceCounter makes one icon with its
 * text and returns the text; three such texts are then bound into a ResourceCounters, whose
 * ShowWallet reads each amount from the user's resources and passes it through Show.
 */
#include "game/screens/ResourceCounters.h"

#include <string>

#include "engine/ui/Image.h"
#include "game/screens/Style.h"

namespace {

constexpr float kCounterWidth = 240;
constexpr float kCounterGap = 10;
constexpr float kCounterLeft = 30;
constexpr float kCounterIconSize = 80;

}  // namespace

engine::Text& AddResourceCounter(engine::Node& panel, const char* name, const engine::Sprite& icon, int slot) {
  auto& counter = panel.AddChild(std::string(name) + "Counter");
  // Slots count from 0 and are 250 apart, width plus gap, so the first three start at 30, 280 and
  // 530.
  const float left = kCounterLeft + static_cast<float>(slot) * (kCounterWidth + kCounterGap);
  counter.Place({0, 0.5f}, {left, 0}, {kCounterWidth, kCounterIconSize});
  auto& image = counter.AddChild<engine::Image>("icon", icon);
  image.Place({0, 0.5f}, {0, 0}, {kCounterIconSize, kCounterIconSize});
  image.raycastTarget = false;
  auto& text = style::AddLabel(counter, name, style::BodyFont);
  // The text starts 94 from the counter's left edge, 14 past the icon, and runs to the right edge.
  text.Stretch({kCounterIconSize + 14, 0}, {0, 0});
  text.align = engine::TextAlign::Left;
  text.shrinkToFit = true;  // plain amounts, however many digits
  text.bold = true;
  return text;
}

bool ResourceCounters::Show(ResourceType type, int value) {
  switch (type) {
    case ResourceType::Money:
      dollarsText.text = std::to_string(value);
      return true;
    case ResourceType::Crystals:
      crystalsText.text = std::to_string(value);
      return true;
    case ResourceType::Energy:
      energyText.text = std::to_string(value);
      return true;
    // No text is touched here; the result tells the caller that the amount was not shown.
    default:
      return false;
  }
}

void ResourceCounters::ShowWallet(UserData& userData) {
  for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy}) {
    Show(type, userData.Resources.Get(type, false));
  }
}
