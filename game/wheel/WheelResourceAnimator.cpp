/*
 * Plays short prize animations on two overlaid skeleton views. A coin play sets one animation and
 * hides its view at the end. A skinned play queues two animation names and lets each completion
 * start the next, until the empty queue hides the view. Both go through Watch, whose coroutine
 * keeps the count that IsPlaying reads.
 */
#include "game/wheel/WheelResourceAnimator.h"

#include <utility>

namespace {

engine::SkeletonAnimation& AddView(engine::Node& parent, std::string name, engine::FrameLoop& loop) {
  auto& view = parent.AddChild<engine::SkeletonAnimation>(std::move(name), loop);
  view.Stretch();
  view.active = false;
  return view;
}

}  // namespace

WheelResourceAnimator::WheelResourceAnimator(engine::Node& parent, engine::FrameLoop& loop)
    : root(parent.AddChild("WheelResourceAnimator")),
      money(AddView(root, "money", loop)),
      resources(AddView(root, "resources", loop)),
      _loop(loop) {
  // Bottom to top: a skinned prize shows over the coins.
  root.SetChildOrder({&money, &resources});
  root.Stretch();
}

void WheelResourceAnimator::Construct(const AnimationSettings& animationSettings) {
  money.SetSkeletonData(animationSettings.moneySkeleton);
  resources.SetSkeletonData(animationSettings.resourcesSkeleton);
}

void WheelResourceAnimator::PlayMoney() { PlayMoneyAnimation(WinAnimation); }

void WheelResourceAnimator::PlayJackpot() { PlayMoneyAnimation(JackpotAnimation); }

void WheelResourceAnimator::PlayPrize(RouletteRewardType type) {
  if (const auto skin = actionTypeSkinName.find(type); skin != actionTypeSkinName.end()) PlaySkin(skin->second);
}

void WheelResourceAnimator::PlayResource(ResourceType type) {
  if (const auto skin = resourceTypeSkinName.find(type); skin != resourceTypeSkinName.end()) PlaySkin(skin->second);
}

void WheelResourceAnimator::PlayMoneyAnimation(std::string_view name) {
  money.active = true;  // a hidden figure does not animate
  // A win cut off by a newer one does not hide the view, which the newer one is still using.
  Watch(money.SetAnimation(0, name, false), [this] { money.active = false; });
}

void WheelResourceAnimator::PlaySkin(const std::string& skinName) {
  resources.SetSkin(skinName);
  resources.SetSlotsToSetupPose();
  ResourceAnimationQueue.emplace_back(StartAnimation);
  ResourceAnimationQueue.emplace_back(CollectAnimation);
  PlayNextResourceAnimation();
}

void WheelResourceAnimator::PlayNextResourceAnimation() {
  if (ResourceAnimationQueue.empty()) {
    resources.active = false;
    return;
  }
  resources.active = true;
  // Moved out before the pop, which destroys the queue's element; SetAnimation gets a view of this
  // local.
  const std::string name = std::move(ResourceAnimationQueue.front());
  ResourceAnimationQueue.pop_front();
  Watch(resources.SetAnimation(0, name, false), [this] { PlayNextResourceAnimation(); });
}

void WheelResourceAnimator::Watch(engine::TrackEntry entry, std::function<void()> onComplete) {
  _watches += _loop.Start(WatchCo(std::move(entry), std::move(onComplete)));
}

// Both parameters are taken by value, so they live in the coroutine across the wait.
engine::Routine WheelResourceAnimator::WatchCo(engine::TrackEntry entry, std::function<void()> onComplete) {
  ++playCount;
  co_await engine::WaitForComplete(entry);
  // Lowered before the check, so an animation that was replaced stops counting too.
  --playCount;
  if (entry.IsComplete()) onComplete();
}
