/*
 * Plays the flight of a collected reward from its start point to the matching counter. OnExplosion
 * takes pictures, sets them at the start and plays one sequence for them; each picture ends in
 * Land, which puts it back into inactiveResources. Construct must supply the settings before the
 * first burst, as the sprites come from there.
 */
#include "game/achievements/ExplosionAchievementAnimation.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/screens/Burst.h"

ExplosionAchievementAnimation::ExplosionAchievementAnimation(engine::Node& container, engine::Node& moneyTarget,
                                                             engine::Node& crystalsTarget, engine::Node& energyTarget,
                                                             engine::Bus& bus, engine::FrameLoop& loop)
    : container(container),
      moneyTarget(moneyTarget),
      crystalsTarget(crystalsTarget),
      energyTarget(energyTarget),
      _loop(loop) {
  resourcePrefab.sizeDelta = {84, 84};
  resourcePrefab.raycastTarget = false;
  _subscriptions += bus.Subscribe<AchievementExplosionRewardMessage>(
      [this](const AchievementExplosionRewardMessage& m) { OnExplosion(m); });
}

void ExplosionAchievementAnimation::OnExplosion(const AchievementExplosionRewardMessage& message) {
  engine::Node* target = TargetOf(message.type);
  if (!target) return;
  // A reward of 3 sends 3 pictures, one of 500 sends the full 10.
  const int count = std::min(numberOfResources, message.rewardCount);
  if (count <= 0) {
    if (message.action) message.action();
    return;
  }
  // Shared by the landing callbacks of all the burst's pictures, so it lives until the last of
  // them is gone, long after the message.
  auto landing = std::make_shared<Landing>(Landing{.count = count, .action = message.action, .target = target});
  const engine::Sprite& sprite = _gameSettings->GetResourceSprite(message.type);
  const engine::Vec2 start =
      message.startPoint ? burst::LocalCentre(container, *message.startPoint) : container.Size() * 0.5f;
  const engine::Vec2 end = burst::LocalCentre(container, *target);
  burst::Flights flights;
  for (int i = 0; i < count; ++i) {
    engine::Image& picture = burst::TakePicture(inactiveResources, container, resourcePrefab);
    picture.sprite = sprite;
    picture.anchoredPosition = start;
    picture.active = true;
    flights.Add(picture, start, start + burst::RandomSphereOffset(_random, maxDistance), end, explosionMoveDuration,
                moveDuration, [this, &picture, landing] { Land(picture, *landing); });
  }
  engine::Sequence sequence;
  // With the default durations the pictures arrive about 1 + 0.5 + 1 = 2.5 seconds after the
  // message.
  sequence.Append(std::move(flights.scatter)).AppendInterval(ExplodedWait).Append(std::move(flights.flight));
  // Added beside the earlier ones, so the bursts of several rewards collected at once can fly
  // together.
  _bursts += _loop.Play(std::move(sequence));
}

engine::Node* ExplosionAchievementAnimation::TargetOf(ResourceType type) const {
  switch (type) {
    case ResourceType::Money:
      return &moneyTarget;
    case ResourceType::Energy:
      return &energyTarget;
    case ResourceType::Crystals:
      return &crystalsTarget;
    default:
      return nullptr;
  }
}

// The first picture down brings the reward with it; the last leaves the counter at its own size.
void ExplosionAchievementAnimation::Land(engine::Image& picture, Landing& landing) {
  // In a burst of a single picture, this one is both the first and the last.
  if (++landing.landed == 1) {
    if (landing.action) landing.action();
    Pulse(*landing.target);
  }
  picture.active = false;
  inactiveResources.push_back(&picture);
  if (landing.landed == landing.count) landing.target->scale = 1;
}

void ExplosionAchievementAnimation::Pulse(engine::Node& target) {
  const auto scale = [&target](float s) { target.scale = s; };
  engine::Sequence pulse;
  // Starting from the present scale lets a pulse that replaces an unfinished one go on without a
  // jump.
  pulse.Append(engine::ScaleTween(target.scale, PulseScale, PulseDuration, scale).SetEase(engine::Ease::OutBack))
      .Append(engine::ScaleTween(PulseScale, 1, PulseDuration, scale).SetEase(engine::Ease::InOutQuad));
  _pulses[&target] = _loop.Play(std::move(pulse));
}

