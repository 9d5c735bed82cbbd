#pragma once
// The wheel's prize flourishes on two skeleton-animated views: `money` plays a coin win or a
// jackpot; `resources` wears the skin of a prize (energy, crystals, a dialogue, a flirt, event
// points) and plays "start" then "collect". Both views are hidden while they play nothing.
//
//   WheelResourceAnimator
//     money
//     resources

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Node.h"
#include "game/wheel/AnimationSettings.h"
#include "game/wheel/RouletteRewardType.h"
#include "protocol/ResourceType.h"

class WheelResourceAnimator {
 public:
  // The animations the skeletons must have (the settings reader checks them).
  static constexpr std::string_view WinAnimation = "win";          // money
  static constexpr std::string_view JackpotAnimation = "jackpot";  // money
  static constexpr std::string_view StartAnimation = "start";      // resources
  static constexpr std::string_view CollectAnimation = "collect";  // resources
  // The resources view's skin for each prize that has one.
  static inline const std::map<ResourceType, std::string> ResourceSkins{
      {ResourceType::Energy, "Energy"}, {ResourceType::Crystals, "Cristall"}};
  static inline const std::map<RouletteRewardType, std::string> ActionSkins{
      {RouletteRewardType::Dialoge, "Dialoge"},
      {RouletteRewardType::Flirt, "Heart"},
      {RouletteRewardType::EventValue, "Strawberry"}};

  // The views fill `parent`, hidden.
  WheelResourceAnimator(engine::Node& parent, engine::FrameLoop& loop);
  WheelResourceAnimator(const WheelResourceAnimator&) = delete;
  WheelResourceAnimator& operator=(const WheelResourceAnimator&) = delete;

  void Construct(const AnimationSettings& animationSettings);

  void PlayMoney();
  void PlayJackpot();
  void Jackpot() { PlayJackpot(); }
  // A type without a skin does nothing.
  void PlayPrize(RouletteRewardType type);
  void PlayResource(ResourceType type);

  bool IsPlaying() const { return playCount > 0; }
  int PlayCount() const { return playCount; }

  std::map<ResourceType, std::string> resourceTypeSkinName = ResourceSkins;
  std::map<RouletteRewardType, std::string> actionTypeSkinName = ActionSkins;
  engine::Node& root;
  engine::SkeletonAnimation& money;
  engine::SkeletonAnimation& resources;

 private:
  void PlayMoneyAnimation(std::string_view name);
  void PlaySkin(const std::string& skinName);
  void PlayNextResourceAnimation();
  // Counts the animation while it plays; `onComplete` runs only if it played to its end (one
  // replaced by another never completes).
  void Watch(engine::TrackEntry entry, std::function<void()> onComplete);
  engine::Routine WatchCo(engine::TrackEntry entry, std::function<void()> onComplete);

  engine::FrameLoop& _loop;
  int playCount = 0;
  std::deque<std::string> ResourceAnimationQueue;
  engine::TimeBag _watches;
};
