#pragma once
// The panel of one day: its title ("Day 3") on a ribbon, its reward lines, and the mark of a day
// already claimed; the whole panel is one button. A panel shows one of three states:
//
//   claimed (DeactiveState)   plain ribbon, the mark shown, the card faded (alpha 100 of 255)
//   current (ActiveState)     the bright ribbon, no mark, opaque: the day to claim now
//   future (FutureState)      plain ribbon, no mark, opaque: still to come, or not unlocked yet
//
//   Day_<n>
//     offerButton
//       offerBackground
//       tittleBackground/localizationTittleText
//       rewardContainer/DailyRewardPrefab_<i>    the day's rewards, in order
//       completeImage

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyRewardPrefab.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class DailyRewardOffer {
 public:
  static constexpr const char* TittleKey = "DailyBonus.Day";

  // What makes a regular day's panel or the big last day's: its size, its card and how its
  // reward lines are laid out.
  struct Template {
    engine::Vec2 size;
    engine::Sprite background;
    engine::Vec2 tittleSize;
    float tittleFont = 0;
    DailyRewardPrefab::Arrangement rewardArrangement = DailyRewardPrefab::Arrangement::SideBySide;
  };
  static const Template RegularDay;
  static const Template LastDay;

  // Named "Day_<day>" under `parent`; the holder places `root`.
  DailyRewardOffer(engine::Node& parent, int day, const Template& look, engine::Bus& bus, engine::FrameLoop& loop);
  // Takes the panel out of the tree.
  ~DailyRewardOffer();
  DailyRewardOffer(const DailyRewardOffer&) = delete;
  DailyRewardOffer& operator=(const DailyRewardOffer&) = delete;

  // The title with the day's number, one line per reward, and the click.
  void Init(int day, const std::vector<DailyRewardData>& rewards, std::function<void()> onClick);

  void DeactiveState();
  void ActiveState();
  void FutureState();
  // The card's and the ribbon's opacity, 0..255.
  void SetAlpha(float alpha);

  static std::string FormatNumber(int number);

  engine::Sprite defaultStateSprite{"Art/Daily/TittleDefault.svg"};
  engine::Sprite activeStateSprite{"Art/Daily/TittleActive.svg"};

  engine::Node& root;
  ButtonScalable& offerButton;
  engine::Image& offerBackground;
  engine::Image& tittleBackground;
  engine::Text& tittleText;
  engine::Node& rewardContainer;
  engine::Image& completeImage;
  std::vector<std::unique_ptr<DailyRewardPrefab>> rewards;

 private:
  void ShowState(const engine::Sprite& tittle, bool complete, float alpha);
  void LayoutRewards();

  const DailyRewardPrefab::Arrangement _rewardArrangement;
  LocalizedText localizationTittleText;
  engine::Subscription _click;
};
