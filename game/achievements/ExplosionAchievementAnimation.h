#pragma once
// The burst of one collected reward (AchievementExplosionRewardMessage): up to numberOfResources
// pictures of its resource appear at the start point, scatter to random points maxDistance around
// it (out-quad), wait, and fly to the counter of their resource (in-out-quart). The first to land
// runs the message's action (the counter's count-up) and pulses the counter; each is hidden and
// kept for the next burst. A reward of another resource (the jackpot) has no counter and no burst;
// a reward of nothing has no pictures and runs its action at once, so its count-up is not left
// waiting for a picture that never comes.
//
//   <container>
//     resource        the flying pictures, hidden at rest

#include <deque>
#include <functional>
#include <map>
#include <random>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimeBag.h"
#include "engine/time/Tween.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/achievements/AchievementMessages.h"
#include "game/core/GameSettings.h"
#include "protocol/ResourceType.h"

class ExplosionAchievementAnimation {
 public:
  static constexpr double ExplodedWait = 0.5;  // scattered, before the flight
  static constexpr float PulseScale = 1.08f;
  static constexpr double PulseDuration = 0.5;  // each way

  // The pictures fly inside `container` to the centres of the three counters' targets.
  ExplosionAchievementAnimation(engine::Node& container, engine::Node& moneyTarget, engine::Node& crystalsTarget,
                                engine::Node& energyTarget, engine::Bus& bus, engine::FrameLoop& loop);
  ExplosionAchievementAnimation(const ExplosionAchievementAnimation&) = delete;
  ExplosionAchievementAnimation& operator=(const ExplosionAchievementAnimation&) = delete;

  void Construct(const GameSettings& gameSettings) { _gameSettings = &gameSettings; }

  engine::Image resourcePrefab{"resource"};  // what a picture looks like; never in the tree
  int numberOfResources = 10;                // most pictures per reward
  float moveDuration = 1.0f;                 // flight to the counter
  float maxDistance = 5.0f;                  // scatter radius, in canvas units
  float explosionMoveDuration = 1.0f;        // scatter
  engine::Node& container;
  engine::Node& moneyTarget;
  engine::Node& crystalsTarget;
  engine::Node& energyTarget;
  std::deque<engine::Image*> inactiveResources;

 private:
  // What one burst's pictures share while they land.
  struct Landing {
    int count = 0;
    int landed = 0;
    std::function<void()> action;
    engine::Node* target = nullptr;
  };

  void OnExplosion(const AchievementExplosionRewardMessage& message);
  engine::Node* TargetOf(ResourceType type) const;
  void Land(engine::Image& picture, Landing& landing);
  void Pulse(engine::Node& target);

  engine::FrameLoop& _loop;
  const GameSettings* _gameSettings = nullptr;
  std::mt19937 _random{std::random_device{}()};
  std::map<engine::Node*, engine::TweenHandle> _pulses;  // one per counter: a new one replaces it
  engine::DisposableBag _subscriptions;
  engine::TimeBag _bursts;
};
