#include "game/characters/ContentLook.h"

#include <array>
#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "game/screens/Style.h"

namespace content_look {

namespace {

// A 3:4 photo in square tiles.
constexpr int kColumns = 6;
constexpr int kRows = 8;

// Frosted lilac tints, with now and then a warmer one: neighbouring tiles differ, as a coarse
// blur of a picture does, while the picture beneath still glows through.
constexpr std::array<engine::Color, 7> kTileColors = {
    engine::Color::Rgba(0x8E, 0x72, 0xB3, 0xD8), engine::Color::Rgba(0x6B, 0x4F, 0x8F, 0xE4),
    engine::Color::Rgba(0x7E, 0x61, 0xA6, 0xDC), engine::Color::Rgba(0x5C, 0x43, 0x7C, 0xE8),
    engine::Color::Rgba(0xA9, 0x8B, 0xCF, 0xD0), engine::Color::Rgba(0x56, 0x40, 0x7A, 0xE6),
    engine::Color::Rgba(0xFF, 0xB3, 0xC8, 0xA0),
};

void AddTile(engine::Node& overlay, int row, int column) {
  auto& tile = overlay.AddChild<engine::Image>("tile");
  tile.anchorMin = {static_cast<float>(column) / kColumns, static_cast<float>(row) / kRows};
  tile.anchorMax = {static_cast<float>(column + 1) / kColumns, static_cast<float>(row + 1) / kRows};
  tile.sizeDelta = {1, 1};  // a hair of overlap hides the seams
  tile.color = kTileColors[static_cast<std::size_t>((row * 5 + column * 3 + row * column % 4) % 7)];
  tile.raycastTarget = false;
}

}  // namespace

engine::Node& AddBlurOverlay(engine::Node& parent, std::string name, float lockSize) {
  auto& overlay = parent.AddChild(std::move(name));
  overlay.Stretch();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) AddTile(overlay, row, column);
  }
  const float side = lockSize;
  auto& disc = overlay.AddChild<engine::Image>("lockDisc");
  disc.Place({0.5f, 0.5f}, {0, 0}, {side, side});
  disc.color = style::Night.WithAlpha(0.7f);
  disc.cornerRadius = side / 2;
  disc.raycastTarget = false;
  auto& lock = disc.AddChild<engine::Image>("lock", LockSprite);
  lock.Stretch({side * 0.2f, side * 0.2f}, {-side * 0.2f, -side * 0.2f});
  lock.raycastTarget = false;
  return overlay;
}

}  // namespace content_look
