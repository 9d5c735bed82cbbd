/*
 * Builds one reward column, a picture at the top and an amount along the bottom, and leaves both
 * blank until Init fills them. BigOffer sets the column's width through `root`.
 */
#include "game/bank/MainOfferReward.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

// Picture and count take 124 + 60 = 184, the full height of BigOffer's rewards row; enlarging
// either makes them overlap.
constexpr float kPictureSize = 124;
constexpr float kCountHeight = 60;
constexpr float kCountFont = 50;

engine::Image& AddPicture(engine::Node& root) {
  auto& picture = root.AddChild<engine::Image>("picture");
  picture.Place({0.5f, 0}, {0, 0}, {kPictureSize, kPictureSize});
  return picture;
}

engine::Text& AddCount(engine::Node& root) {
  auto& count = style::AddLabel(root, "countText", kCountFont, style::Gold);
  // Anchored to both sides, the text narrows with its column, while the picture keeps its fixed
  // size.
  count.anchorMin = {0, 1};
  count.anchorMax = {1, 1};
  count.pivot = {0.5f, 1};
  count.anchoredPosition = {0, 0};
  count.sizeDelta = {0, kCountHeight};
  count.bold = true;
  return count;
}

}  // namespace

MainOfferReward::MainOfferReward(engine::Node& parent, std::string name)
    : root(parent.AddChild(std::move(name))), picture(AddPicture(root)), countText(AddCount(root)) {
  root.SetChildOrder({&picture, &countText});
}

void MainOfferReward::Init(const engine::Sprite& icon, const std::string& text) {
  picture.sprite = icon;
  countText.text = text;
}
