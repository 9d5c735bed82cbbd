/*
 * Builds a reward's picture and amount as nodes under a container, and spaces such rows evenly
 * about its middle. Fill is the way in for a whole list: it clears the container, then creates and
 * fills one row per reward.
 */
#include "game/offers/view/OfferRewardPrefab.h"

#include <utility>

#include "game/screens/NumberText.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr float kIconSize = 128;
constexpr float kTextHeight = 62;
constexpr float kTextFont = 46;
constexpr float kRowStep = OfferRewardPrefab::Size.x + 10;

}  // namespace

OfferRewardPrefab::OfferRewardPrefab(engine::Node& parent, std::string name, engine::Vec2 position)
    : root(parent.AddChild(std::move(name))),
      icon(root.AddChild<engine::Image>("icon")),
      text(style::AddLabel(root, "text", kTextFont, style::Gold)) {
  root.Place({0.5f, 0.5f}, position, Size);
  // The icon's 128 from the top and the text's 62 from the bottom make up the full height of 190.
  icon.Place({0.5f, 0}, {0, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  text.Place({0.5f, 1}, {0, 0}, {Size.x, kTextHeight});
  text.bold = true;
}

void OfferRewardPrefab::Init(engine::Sprite iconSprite, std::string amount) {
  icon.sprite = std::move(iconSprite);
  text.text = std::move(amount);
}

std::string OfferRewardPrefab::FormatNumber(int number) { return ShortNumberText(number); }

engine::Vec2 OfferRewardPrefab::RowPosition(int index, int count) {
  // Halved as a float, so even counts centre too: two rows stand at -95 and 95, three at -190, 0
  // and 190.
  return {(static_cast<float>(index) - static_cast<float>(count - 1) / 2) * kRowStep, 0};
}

void OfferRewardPrefab::Fill(engine::Node& container, const std::vector<OfferRewardData>& rewards,
                             const GameSettings& gameSettings) {
  TransformExtensions::ClearChildren(container);
  const int count = static_cast<int>(rewards.size());
  for (int i = 0; i < count; ++i) {
    const OfferRewardData& reward = rewards[static_cast<std::size_t>(i)];
    // This object only holds references and has no destructor of its own, so the nodes stay in the
    // container when it goes out of scope.
    OfferRewardPrefab row(container, "OfferRewardPrefab_" + std::to_string(i), RowPosition(i, count));
    row.Init(gameSettings.GetResourceSprite(reward.type), FormatNumber(reward.amount));
  }
}
