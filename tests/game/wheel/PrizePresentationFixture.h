#pragma once
// The prize presentation on its own canvas: four stand-in counters in a row above it, where the
// progress panel keeps them, the settings it reads, and a record of when each prize's action ran
// and when each presentation ended, in game seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameSettings.h"
#include "game/wheel/AnimationSettings.h"
#include "game/wheel/SequenceRouletteRewardAnimation.h"
#include "game/wheel/WheelMessages.h"

inline constexpr ResourceType kPresentedTypes[] = {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy,
                                                   ResourceType::EventValue, ResourceType::Jackpot};

inline engine::Vec2 CentreOf(const engine::Node& node) {
  const engine::Rect rect = node.WorldRect();
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class PrizePresentationTest : public ::testing::Test {
 protected:
  PrizePresentationTest() {
    for (const ResourceType type : kPresentedTypes) {
      const std::string name(ToString(type));
      gameSettings.resourcesRewardData.push_back({type, engine::Sprite{"Art/Icons/" + name + ".svg"}});
      animationSettings.raysAnimationData.push_back({type, engine::Sprite{"Art/Wheel/Prize/" + name + "Rays.svg"}});
      animationSettings.fXAnimationDatas.push_back({type, engine::Sprite{"Art/Wheel/Prize/" + name + "FX.svg"}});
    }
    presentation = std::make_unique<SequenceRouletteRewardAnimation>(
        canvas, bus, loop,
        SequenceRouletteRewardAnimation::Targets{
            .dollarsTarget = AddCounter("dollars", {200, 300}),
            .crystalsTarget = AddCounter("crystals", {880, 300}),
            .energyTarget = AddCounter("energy", {420, 300}),
            .strawberryTarget = AddCounter("strawberry", {660, 300}),
        });
    presentation->Construct(gameSettings, animationSettings);
    ends = bus.Subscribe<EndedRouletteAnimationRewardMessage>([this](const EndedRouletteAnimationRewardMessage&) {
      endedAt.push_back(loop.Time());
      events.push_back("end");
    });
  }

  // Presents the prize; its action notes the time it ran, then calls `onAction`.
  void Present(ResourceType type, int count, std::function<void()> onAction = {}) {
    bus.Publish(RouletteRewardMessage{type, count, [this, onAction] {
                                        actionAt.push_back(loop.Time());
                                        events.push_back("action");
                                        if (onAction) onAction();
                                      }});
  }

  // Runs frames until the presentation ended, or `limit` seconds passed.
  void RunToEnd(double limit = 10) {
    const double until = loop.Time() + limit;
    const std::size_t ended = endedAt.size();
    while (endedAt.size() == ended && loop.Time() < until) loop.Advance(engine::kDefaultFrameStep);
  }

  SequenceRouletteRewardAnimation& Presentation() { return *presentation; }
  engine::Node& Counter(const std::string& name) { return *canvas.Find(name); }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Bus bus;
  engine::Canvas canvas;
  GameSettings gameSettings;
  AnimationSettings animationSettings;
  std::vector<double> actionAt;
  std::vector<double> endedAt;
  std::vector<std::string> events;  // "action" and "end", in the order they happened

 private:
  engine::Node& AddCounter(const std::string& name, engine::Vec2 centre) {
    auto& counter = canvas.AddChild(name);
    counter.Place({0, 0}, centre - engine::Vec2{60, 40}, {120, 80});
    return counter;
  }

  engine::Subscription ends;
  std::unique_ptr<SequenceRouletteRewardAnimation> presentation;
};
