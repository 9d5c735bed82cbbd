#pragma once
// One reward of an offer: the resource's picture over its amount ("20K"). The welcome view and
// each chain step lay their rewards out in a row with Fill, and the reward burst starts over the
// rows (RowPosition).
//
//   <name>        Size
//     icon
//     text        the amount, FormatNumber

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "protocol/OfferRewardData.h"

class OfferRewardPrefab {
 public:
  static constexpr engine::Vec2 Size{180, 190};

  // Under `parent`, centred at `position` from the parent's centre.
  OfferRewardPrefab(engine::Node& parent, std::string name, engine::Vec2 position);
  OfferRewardPrefab(const OfferRewardPrefab&) = delete;
  OfferRewardPrefab& operator=(const OfferRewardPrefab&) = delete;

  void Init(engine::Sprite iconSprite, std::string amount);

  // ShortNumberText: "999", "1K" for 1999, "2M".
  static std::string FormatNumber(int number);

  // Centre of the row `index` of `count` rewards laid out side by side, from the middle of the
  // container.
  static engine::Vec2 RowPosition(int index, int count);

  // Empties `container` and lays one row per reward in it: its resource's picture and amount.
  static void Fill(engine::Node& container, const std::vector<OfferRewardData>& rewards,
                   const GameSettings& gameSettings);

  engine::Node& root;
  engine::Image& icon;
  engine::Text& text;
};
