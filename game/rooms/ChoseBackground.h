#pragma once
// The background chooser: a row of buttons, one per background, the chosen one marked "Выбрано"
// and not tappable, the others "Выбрать". The choice is kept in the device preferences
// ("SaveSelectedButtonBackgroundIndex"); without one, the preference "IndexSecondGroup" (v)
// opens buttons 0 to v - 2.
//
//   massiveButtonsChose_<i>
//     imageButtonsChoseBackground   unactiveSprite when chosen, inactiveSprite when choosable
//     textButtonsChoseBackground

#include <cstddef>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/data/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"

class ChoseBackground {
 public:
  static constexpr const char* SaveSelectedButtonBackgroundIndex = "SaveSelectedButtonBackgroundIndex";
  static constexpr const char* IndexSecondGroup = "IndexSecondGroup";
  static constexpr const char* SelectedText = "Выбрано";
  static constexpr const char* SelectText = "Выбрать";

  // A panel of `count` buttons under `parent`, in the state the preferences give.
  ChoseBackground(engine::Node& parent, std::size_t count, engine::Preferences& preferences, engine::Bus& bus,
                  engine::FrameLoop& loop);
  ChoseBackground(const ChoseBackground&) = delete;
  ChoseBackground& operator=(const ChoseBackground&) = delete;

  // Marks button `index` chosen and remembers it; every other active button becomes choosable.
  void Select(int index);

  engine::Sprite unactiveSprite{"Art/Icons/Check.svg"};  // the chosen background's mark
  engine::Sprite inactiveSprite{};                       // a choosable one: the plain button
  engine::Node& panel;
  std::vector<ButtonScalable*> massiveButtonsChose;
  std::vector<engine::Image*> imageButtonsChoseBackground;
  std::vector<engine::Text*> textButtonsChoseBackground;

 private:
  void MakeChoosable(std::size_t index);

  engine::Preferences& _preferences;
  engine::DisposableBag _subscriptions;
};
