/*
 * Builds the nodes of one reward in the constructor and leaves picture and amount to Init, which
 * can be called again to replace both.
 */
#include "game/achievements/AchievementReward.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

// Icon and text heights add up to 108, the whole height of Size.
constexpr float kIconSize = 68;
constexpr float kTextHeight = 40;
constexpr float kTextFont = 34;

}  // namespace

// `root` must stay declared before the other two members, which are created under it.
AchievementReward::AchievementReward(engine::Node& parent, std::string name, engine::Vec2 position)
    : root(parent.AddChild(std::move(name))),
      icon(root.AddChild<engine::Image>("icon")),
      countText(style::AddLabel(root, "countText", kTextFont, style::Gold)) {
  root.Place({0, 0}, position, Size);
  icon.Place({0.5f, 0}, {0, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  countText.Place({0.5f, 1}, {0, 0}, {Size.x + 20, kTextHeight});
  countText.bold = true;
}

void AchievementReward::Init(engine::Sprite iconSprite, int rewardCount) {
  icon.sprite = std::move(iconSprite);
  countText.text = std::to_string(rewardCount);
}
