/*
 * Adds a node holding an icon and a count label, and positions both once, in the constructor, for
 * the chosen arrangement. Init then replaces only the picture and the text. Size is static so that
 * the holder can work out the spacing of its lines from the same box without asking an instance.
 */
#include "game/daily/DailyRewardPrefab.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr engine::Vec2 kSideBySideSize{220, 78};
constexpr float kSideBySideIcon = 72;
constexpr engine::Vec2 kStackedSize{190, 190};
constexpr float kStackedIcon = 124;
constexpr float kStackedTextHeight = 60;

}  // namespace

DailyRewardPrefab::DailyRewardPrefab(engine::Node& parent, std::string name, Arrangement arrangement)
    : root(parent.AddChild(std::move(name))),
      rewardIcon(root.AddChild<engine::Image>("rewardIcon")),
      rewardCountText(style::AddLabel(root, "rewardCountText", style::BodyFont, style::Gold)) {
  root.sizeDelta = Size(arrangement);
  rewardIcon.raycastTarget = false;  // the panel's button takes the taps
  rewardCountText.bold = true;
  if (arrangement == Arrangement::SideBySide) {
    rewardIcon.Place({0, 0.5f}, {0, 0}, {kSideBySideIcon, kSideBySideIcon});
    // The text begins at 72 + 12 = 84, which leaves 136 of the 220 width for the count.
    rewardCountText.Stretch({kSideBySideIcon + 12, 0}, {0, 0});
    rewardCountText.align = engine::TextAlign::Left;
  } else {
    // The icon takes the top and the count the bottom: 124 + 60 leave 6 of the 190 height between
    // them.
    rewardIcon.Place({0.5f, 0}, {0, 0}, {kStackedIcon, kStackedIcon});
    rewardCountText.Place({0.5f, 1}, {0, 0}, {kStackedSize.x, kStackedTextHeight});
  }
}

void DailyRewardPrefab::Init(engine::Sprite icon, std::string text) {
  rewardIcon.sprite = std::move(icon);
  rewardCountText.text = std::move(text);
}

engine::Vec2 DailyRewardPrefab::Size(Arrangement arrangement) {
  return arrangement == Arrangement::SideBySide ? kSideBySideSize : kStackedSize;
}
