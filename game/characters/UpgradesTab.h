#pragma once
// One tab of the upgrades screen: a button with the group's icon; a tap selects the group.
//
//   <Type>            (Beauty, Flat, Education) the tab's button
//     background
//     icon

#include <functional>
#include <memory>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/characters/IUpgradeGroup.h"
#include "game/characters/UpgradeType.h"
#include "game/screens/ButtonScalable.h"

class UpgradesTab {
 public:
  UpgradesTab(engine::Node& parent, const IUpgradeGroup& settings, engine::Bus& bus, engine::FrameLoop& loop);
  UpgradesTab(const UpgradesTab&) = delete;
  UpgradesTab& operator=(const UpgradesTab&) = delete;

  // A new tab under `parent` showing the group's icon; a tap calls OnClick with the group's type.
  static std::unique_ptr<UpgradesTab> Instantiate(engine::Node& parent, const IUpgradeGroup& settings,
                                                  std::function<void(UpgradeType)> OnClick, engine::Bus& bus,
                                                  engine::FrameLoop& loop);

  // The selected tab cannot be tapped and is drawn in the main colour.
  void SetSelected(bool selected);

  ButtonScalable& button;
  engine::Image& icon;

 private:
  engine::Image& _background;
  engine::Subscription _click;
};
