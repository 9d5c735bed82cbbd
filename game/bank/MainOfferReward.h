#pragma once
// One reward of the bank's main item: the resource's picture over the amount it gives.
//
//   <name>
//     picture
//     countText            "+" and the short amount ("+2.5M")

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class MainOfferReward {
 public:
  // The column under `parent`, named `name`, placed by the main item.
  MainOfferReward(engine::Node& parent, std::string name);
  MainOfferReward(const MainOfferReward&) = delete;
  MainOfferReward& operator=(const MainOfferReward&) = delete;

  void Init(const engine::Sprite& icon, const std::string& text);

  engine::Node& root;
  engine::Image& picture;
  engine::Text& countText;
};
