#include "game/wheel/WheelCell.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "game/screens/Style.h"

namespace {

// Distances from the centre as shares of the face's radius: the icon inside, the amount further
// out but clear of the pointer's tip over the top cell.
constexpr float kIconRadius = 0.40f;
constexpr float kTextRadius = 0.70f;
// The jackpot title stands right under the amount on screen, wherever the cell has turned: the
// texts stay upright, so an offset along the radius would run them into each other on the sides.
constexpr float kTitleBelow = 46;
constexpr float kIconSize = 104;
constexpr engine::Vec2 kTextSize{210, 60};
constexpr engine::Vec2 kTitleSize{230, 40};
constexpr float kTextFont = 40;
constexpr float kTitleFont = 30;

engine::Vec2 OnCircle(float radius, float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  return {radius * std::sin(radians), -radius * std::cos(radians)};  // y grows downwards
}

engine::Node& AddRoot(engine::Node& face, std::string name) {
  auto& root = face.AddChild(std::move(name));
  root.Stretch();
  return root;
}

engine::Image& AddSector(engine::Node& root, engine::Sprite sprite, engine::Color color) {
  auto& sector = root.AddChild<engine::Image>("sector", std::move(sprite));
  sector.Stretch();
  sector.color = color;
  sector.raycastTarget = false;
  return sector;
}

engine::Image& AddIcon(engine::Node& root) {
  auto& image = root.AddChild<engine::Image>("image");
  image.sizeDelta = {kIconSize, kIconSize};
  image.raycastTarget = false;
  return image;
}

engine::Text& AddText(engine::Node& root, std::string name, engine::Vec2 size, float fontSize) {
  auto& text = style::AddLabel(root, std::move(name), fontSize);
  text.Place({0.5f, 0.5f}, {0, 0}, size);
  text.bold = true;
  return text;
}

}  // namespace

WheelCell::WheelCell(engine::Node& face, std::string name, engine::Sprite sectorSprite, engine::Color sectorColor)
    : root(AddRoot(face, std::move(name))),
      sector(AddSector(root, std::move(sectorSprite), sectorColor)),
      image(AddIcon(root)),
      cellText(AddText(root, "cellText", kTextSize, kTextFont)),
      jackpotTittle(AddText(root, "jackpotTittle", kTitleSize, kTitleFont)) {
  root.SetChildOrder({&sector, &image, &cellText, &jackpotTittle});
  jackpotTittle.color = style::Gold;
}

void WheelCell::SetAngle(float degrees) {
  const float radius = root.Size().y / 2;
  sector.rotation = degrees;
  image.anchoredPosition = OnCircle(radius * kIconRadius, degrees);
  cellText.anchoredPosition = OnCircle(radius * kTextRadius, degrees);
  jackpotTittle.anchoredPosition = cellText.anchoredPosition + engine::Vec2{0, kTitleBelow};
}
