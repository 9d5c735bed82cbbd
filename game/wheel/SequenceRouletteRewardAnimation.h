#pragma once
// The presentation of one wheel prize (RouletteRewardMessage). The prize icon and its "+amount" pop
// in over light rays and an effect picture, sparks play, then up to ten copies of the icon fly one
// after another along an arc to the prize's counter on the progress panel, and the icon follows
// them. The prize's action runs when the first copy lands (when the icon lands, if no copy flew),
// so the counter rolls while the other copies still fly; the icon's landing ends the presentation
// with EndedRouletteAnimationRewardMessage. A jackpot has its own sequence: the icon pulses, both
// particle effects burst, and the icon alone flies to the money counter; its landing runs the
// action and then ends. A prize of a type that cannot be presented still runs its action and ends,
// on the next frame, so the wheel is never left waiting.
//
//   SequenceRouletteRewardAnimation   fills its parent, draws nothing at rest and takes no taps
//     animationBackground
//     rays
//     fx
//     sparksParticles
//     jackpotParticles
//     rewardImage
//     rewardCountText
//     container                       the flying copies

#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/time/Tween.h"
#include "engine/time/Vec2.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/wheel/AnimationSettings.h"
#include "game/wheel/WheelMessages.h"
#include "protocol/ResourceType.h"

class SequenceRouletteRewardAnimation {
 public:
  // The side of the flight to which the arc bulges.
  enum class FlyDirection { Left = 0, Right = 1 };

  // The progress panel's counters, one per prize kind: where the copies land.
  struct Targets {
    engine::Node& dollarsTarget;
    engine::Node& crystalsTarget;
    engine::Node& energyTarget;
    engine::Node& strawberryTarget;  // the event points
  };

  // A reference direction in space, the canvas lying in x and y (y down) and z pointing into it.
  struct Direction {
    float x = 0;
    float y = 0;
    float z = 0;
  };

  // The backdrop's clips: the default one plays for every prize but the jackpot.
  static constexpr std::string_view RewardClip = "Reward_Animation";
  static constexpr std::string_view JackpotClip = "Jackpot_Reward_Animation";

  // Fills `parent`, hidden until a prize is presented.
  SequenceRouletteRewardAnimation(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop, Targets targets);
  SequenceRouletteRewardAnimation(const SequenceRouletteRewardAnimation&) = delete;
  SequenceRouletteRewardAnimation& operator=(const SequenceRouletteRewardAnimation&) = delete;

  // Presents every RouletteRewardMessage from now on, for as long as the component lives.
  void Construct(const GameSettings& gameSettings, const AnimationSettings& animationSettings);

  // `start`, `segments` points along the arc, then `end` (so the last two coincide). The arc
  // bulges by `heightFactor` of the distance at its middle, to the side `direction` names.
  std::vector<engine::Vec2> CreateArcPath(engine::Vec2 start, engine::Vec2 end, FlyDirection direction, int segments,
                                          float heightFactor) const;

  engine::Node& root;
  engine::ClipAnimation anim;
  engine::Image& rewardImage;
  engine::Text& rewardCountText;
  engine::Node& container;
  engine::Node& dollarsTarget;
  engine::Node& crystalsTarget;
  engine::Node& energyTarget;
  engine::Node& strawberryTarget;
  engine::Image& animationBackground;
  engine::ParticleEffect& sparksParticles;
  engine::ParticleEffect& jackpotParticles;
  engine::Image rewardPrefab{"rewardPrefab"};  // what a copy looks like; never in the tree
  engine::Image& rays;
  engine::Image& fx;

  int rewardResourcesCount = 10;       // most copies flown per prize
  int segments = 20;                   // inner points of a flight arc
  float moveDuration = 1.0f;           // flight of one copy, and of the icon
  float delayBetweenAnimations = 0.25f;  // between copies; also the jackpot's pause
  float arcHeightFactor = 0.5f;        // arc height as a share of the flight distance
  Direction leftDirection{0, 0, 1};    // across an upward flight: bulges left
  Direction rightDirection{0, 0, -1};
  std::deque<engine::Image*> objectPool;  // hidden copies, first in first out

 private:
  // One prize on its way: what it shows and where it flies.
  struct Prize {
    engine::Sprite icon;
    int count = 0;
    std::function<void()> action;
    engine::Node& target;
    FlyDirection direction;
  };
  // The one scale tween a node runs, and the scale it comes back to.
  struct ScaleAnimation {
    engine::TweenHandle tween;
    float restScale = 1;
  };

  void OnPlayAnimation(const RouletteRewardMessage& message);
  engine::Routine DefaultRoutine(Prize prize);
  engine::Routine Flight(Prize prize);
  engine::Routine JackpotRoutine(Prize prize);
  engine::Routine EndUnshown(std::function<void()> action);
  // Hides what the presentation showed and puts the icon back at `iconHome`.
  void ClearStage(engine::Vec2 iconHome);
  void End();
  void AddClips();

  // Shows the target and scales it up from nothing.
  void AnimateScale(engine::Node& target);
  // A pulse from the target's resting scale s to s x scale and back, `duration` each way.
  void AnimateRewardScale(engine::Node& target, float duration, float scale);
  // Shows the target, grows it a quarter and keeps it pulsing until its tweens are stopped.
  void AnimateRewardImage(engine::Node& target);
  void PlayScale(engine::Node& target, engine::Sequence sequence, float restScale);
  void StopScale(engine::Node& target);
  engine::Tween FlyAlong(engine::Node& node, std::vector<engine::Vec2> path, double duration);

  engine::Image& GetPooledObject();
  void ReturnToPool(engine::Image& image);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  const GameSettings* _gameSettings = nullptr;
  const AnimationSettings* _animationSettings = nullptr;
  int _copiesMade = 0;
  std::map<const engine::Node*, ScaleAnimation> _scales;
  engine::TimeBag _time;
  engine::DisposableBag _subscriptions;
};
