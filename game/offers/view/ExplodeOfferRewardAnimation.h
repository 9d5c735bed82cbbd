#pragma once
// The burst of a claimed offer's rewards. For every Money, Energy or Crystals reward up to
// numberOfResources copies of its picture appear at the reward's start point, scatter to random
// points maxDistance around it (out-quad), wait, fly to the target (in-out-quart) and vanish
// there, and the burst waits a little more before it ends. Other rewards make no burst but still
// take their start point. When every burst has ended the action runs; a play that bursts nothing
// runs it at once, so whoever waits for it is never left waiting. Vanished copies are reused.
//
//   ExplodeOfferRewardAnimation animation(animationContainer, animationTarget, loop);
//   animation.Construct(gameSettings);
//   animation.startPoints = PickStartPoints(lists, rewards.size());   // one per reward, in order
//   animation.PlayAnimation(rewards, [this] { ... });
//
//   <container>
//     resource        the flying copies, hidden at rest

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/time/Tween.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/core/GameSettings.h"
#include "protocol/OfferRewardData.h"

class ExplodeOfferRewardAnimation {
 public:
  using StartPoints = std::vector<engine::Node*>;

  static constexpr double ExplodedWait = 0.5;  // scattered, before the flight
  static constexpr double LandedWait = 0.7;    // after the last copy landed
  static constexpr const char* FinishedLog = "Анимация награды оффера завершена!";

  // The start points for `count` rewards: the first list for one or none, the second for two, the
  // third for three, the fourth for more.
  static const StartPoints& PickStartPoints(const std::array<StartPoints, 4>& lists, std::size_t count);

  // The copies fly inside `container` to the centre of `target`.
  ExplodeOfferRewardAnimation(engine::Node& container, engine::Node& target, engine::FrameLoop& loop);
  ExplodeOfferRewardAnimation(const ExplodeOfferRewardAnimation&) = delete;
  ExplodeOfferRewardAnimation& operator=(const ExplodeOfferRewardAnimation&) = delete;

  void Construct(const GameSettings& gameSettings) { _gameSettings = &gameSettings; }

  // Reward i bursts from startPoints[i] (the last point when there are fewer, the container's
  // centre when there are none); `action` runs once every burst has ended.
  void PlayAnimation(const std::vector<OfferRewardData>& rewards, std::function<void()> action);
  bool IsPlaying() const;

  engine::Image resourcePrefab{"resource"};  // what a copy looks like; never in the tree
  int numberOfResources = 10;                // most copies per reward
  float moveDuration = 1.0f;                 // flight to the target
  float maxDistance = 5.0f;                  // scatter radius, in canvas units
  float explosionMoveDuration = 1.0f;        // scatter
  engine::Node& container;
  engine::Node& target;
  StartPoints startPoints;
  std::vector<engine::TweenHandle> sequencesList;  // the bursts still running
  std::deque<engine::Image*> inactiveResources;

 private:
  void PlayBurst(const engine::Sprite& sprite, int count, engine::Vec2 start);
  engine::Routine WaitForBursts(std::function<void()> action);
  engine::Vec2 StartOf(std::size_t index) const;

  engine::FrameLoop& _loop;
  const GameSettings* _gameSettings = nullptr;
  std::mt19937 _random{std::random_device{}()};
  engine::TimeBag _time;
};
