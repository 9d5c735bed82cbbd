/*
 * Turns a list of rewards into tween sequences on the frame loop and calls back when they are
 * over. PlayAnimation adds a handle to sequencesList for each burst, and a routine waits until
 * none of them is active. Construct must have run before a reward that bursts, and startPoints
 * must be set before the call. Picture copies go from inactiveResources into flight and return
 * there on landing.
 */
#include "game/offers/view/ExplodeOfferRewardAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "game/screens/Burst.h"

namespace {

bool Bursts(ResourceType type) {
  return type == ResourceType::Money || type == ResourceType::Energy || type == ResourceType::Crystals;
}

}  // namespace

const ExplodeOfferRewardAnimation::StartPoints& ExplodeOfferRewardAnimation::PickStartPoints(
    const std::array<StartPoints, 4>& lists, std::size_t count) {
  // A count of 0 is raised to 1 and picks lists[0]; 7 is lowered to 4 and picks lists[3].
  return lists[std::clamp<std::size_t>(count, 1, lists.size()) - 1];
}

ExplodeOfferRewardAnimation::ExplodeOfferRewardAnimation(engine::Node& container, engine::Node& target,
                                                         engine::FrameLoop& loop)
    : container(container), target(target), _loop(loop) {
  resourcePrefab.sizeDelta = {96, 96};
  resourcePrefab.raycastTarget = false;
}

void ExplodeOfferRewardAnimation::PlayAnimation(const std::vector<OfferRewardData>& rewards,
                                                std::function<void()> action) {
  // Only finished bursts are dropped. Those of an earlier play stay in the list, so the new action
  // waits for them as well.
  std::erase_if(sequencesList, [](const engine::TweenHandle& burst) { return !burst.Active(); });
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const OfferRewardData& reward = rewards[i];
    // With the default limit, 250 coins give 10 copies and 3 give 3; an amount of zero or less is
    // skipped.
    const int count = std::min(numberOfResources, reward.amount);
    if (!Bursts(reward.type) || count <= 0) continue;
    PlayBurst(_gameSettings->GetResourceSprite(reward.type), count, StartOf(i));
  }
  if (sequencesList.empty()) {
    if (action) action();
    return;
  }
  _time += _loop.Start(WaitForBursts(std::move(action)));
}

bool ExplodeOfferRewardAnimation::IsPlaying() const {
  return std::ranges::any_of(sequencesList, [](const engine::TweenHandle& burst) { return burst.Active(); });
}

void ExplodeOfferRewardAnimation::PlayBurst(const engine::Sprite& sprite, int count, engine::Vec2 start) {
  const engine::Vec2 end = burst::LocalCentre(container, target);
  burst::Flights flights;
  for (int i = 0; i < count; ++i) {
    engine::Image& copy = burst::TakePicture(inactiveResources, container, resourcePrefab);
    copy.sprite = sprite;
    copy.anchoredPosition = start;
    copy.active = true;
    flights.Add(copy, start, start + burst::RandomSphereOffset(_random, maxDistance), end, explosionMoveDuration,
                moveDuration, [this, &copy] {
                  // A copy joins the list only after landing, so one still in flight is not
                  // offered for reuse.
                  copy.active = false;
                  inactiveResources.push_back(&copy);
                });
  }
  engine::Sequence sequence;
  // The two waits add 1.2 seconds to the scatter and the flight, and IsPlaying counts them as part
  // of the burst.
  sequence.Append(std::move(flights.scatter))
      .AppendInterval(ExplodedWait)
      .Append(std::move(flights.flight))
      .AppendInterval(LandedWait);
  sequencesList.push_back(_loop.Play(std::move(sequence)));
}

// The action is taken by value so that it lives in the routine's own frame after PlayAnimation has
// returned.
engine::Routine ExplodeOfferRewardAnimation::WaitForBursts(std::function<void()> action) {
  co_await engine::WaitUntil([this] { return !IsPlaying(); });
  engine::Log::Info(FinishedLog);
  if (action) action();
}


engine::Vec2 ExplodeOfferRewardAnimation::StartOf(std::size_t index) const {
  // The empty case goes first because size() - 1 would wrap around. With two points, the rewards
  // at index 1 and above share the second one.
  if (startPoints.empty()) return container.Size() * 0.5f;
  return burst::LocalCentre(container, *startPoints[std::min(index, startPoints.size() - 1)]);
}
