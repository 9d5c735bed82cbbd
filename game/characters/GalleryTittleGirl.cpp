/*
 * Builds a gallery header as a row with icon, name and counter nodes, and leaves placing the row
 * to the caller. The constructor makes the nodes once; Init fills them and may be called again.
 */
#include "game/characters/GalleryTittleGirl.h"

#include <utility>

#include "engine/data/Format.h"
#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 110;
constexpr float kInset = 14;
constexpr float kCountWidth = 220;

engine::Image& AddIcon(engine::Node& row) {
  auto& icon = row.AddChild<engine::Image>("icon");
  icon.Place({0, 0.5f}, {kInset, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddName(engine::Node& row) {
  auto& name = style::AddLabel(row, "nameText", style::ButtonFont);
  // Starts 148 from the left (14 + 110 + 24) and ends 250 from the right (220 + 30), clear of the
  // icon and the count.
  name.Stretch({kInset + kIconSize + 24, 0}, {-(kCountWidth + 30), 0});
  name.align = engine::TextAlign::Left;
  name.bold = true;
  return name;
}

engine::Text& AddCount(engine::Node& row) {
  auto& count = style::AddLabel(row, "photoCountText", style::ButtonFont, style::Gold);
  count.Place({1, 0.5f}, {-30, 0}, {kCountWidth, kIconSize});
  count.align = engine::TextAlign::Right;
  count.bold = true;
  return count;
}

}  // namespace

// The helpers add children to row, so row must stay declared before them in the class: members
// initialise in declaration order.
GalleryTittleGirl::GalleryTittleGirl(engine::Node& parent, std::string name)
    : row(style::AddPanel(parent, std::move(name), style::Plum)),
      icon(AddIcon(row)),
      nameText(AddName(row)),
      photoCountText(AddCount(row)) {
  row.SetChildOrder({&icon, &nameText, &photoCountText});
  row.cornerRadius = Height / 2;
  row.raycastTarget = false;  // the list beneath scrolls under a drag on the header too
}

void GalleryTittleGirl::Init(const engine::Sprite& iconSprite, const std::string& nameValue, int openPhotosCount,
                             int countPhotos) {
  icon.sprite = iconSprite;
  nameText.text = nameValue;
  photoCountText.text = engine::Format("{0}/{1}", openPhotosCount, countPhotos);
}
