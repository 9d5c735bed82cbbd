#pragma once
// One step of the chain offer on its card: the step's number, its rewards and its claim button.
// A step still to come shows a lock in place of its button; the current one takes the claim; a claimed
// one shows the done mark, and after its burst its pictures fade out (fadeOutImages) before the
// column moves up. The chain view lays the cards out and moves them (SmoothlyMoveToTarget).
//
//   OfferRewardLabel_<step>          Size
//     background                     the card
//       stepText                     "Offers.Step": the step's number
//     rewardsContainer               OfferRewardPrefab_0, ...
//     animationStartPoints_1 .. _4   point_0, ...: where the burst starts, over the rows
//     claimButton/label
//     lockImage                      in the claim button's place while the step is still to come
//     completedImage                 the done mark
//     arrowImage                     down to the next step; hidden on the last

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/offers/view/ExplodeOfferRewardAnimation.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "protocol/ChainOfferData.h"

class OfferRewardLabel {
 public:
  static constexpr engine::Vec2 Size{840, 210};
  static constexpr double FadeDuration = 1.0;
  static constexpr const char* StepKey = "Offers.Step";
  static constexpr const char* ClaimKey = "Offers.Claim";

  // The card under `parent`, named `name`; the chain view places it.
  OfferRewardLabel(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  // Takes its card out of the tree.
  ~OfferRewardLabel();
  OfferRewardLabel(const OfferRewardLabel&) = delete;
  OfferRewardLabel& operator=(const OfferRewardLabel&) = delete;

  void Construct(const GameSettings& gameSettings) { _gameSettings = &gameSettings; }
  // Locked and not done, one row per reward; `number` is the step's place in the chain, from 1.
  void Init(const ChainOfferRewardData& step, int number);
  // The lock goes, and a tap on the claim button runs `claim`.
  void MakeClaimable(std::function<void()> claim);
  // The done mark shows; the claim button and the rewards go.
  void MarkDone();
  // Fades every picture of fadeOutImages at once, then runs `next` (at once when there are none).
  void FadeOut(std::function<void()> next);
  // Moves the card towards targetPosition every frame, transitionSpeed canvas units a second at
  // most, then runs `action`.
  void SmoothlyMoveToTarget(std::function<void()> action);
  // The burst's start points for this step's rewards.
  const ExplodeOfferRewardAnimation::StartPoints& StartPoints() const;

  engine::Node& root;  // the card's own rectangle, placed and moved by the chain view
  engine::Image& background;
  engine::Text& stepText;
  engine::Node& rewardsContainer;
  ButtonScalable& claimButton;
  engine::Image& lockImage;
  engine::Image& completedImage;
  engine::Image& arrowImage;
  std::array<ExplodeOfferRewardAnimation::StartPoints, 4> animationStartPoints;

  bool ignoreLayout = false;     // out of the column's layout while the cards move
  float transitionSpeed = 5.0f;  // canvas units a second
  std::vector<engine::Image*> fadeOutImages;
  engine::Vec2 targetPosition;   // where SmoothlyMoveToTarget goes; the origin until given
  ChainOfferRewardData offerData;

 private:
  engine::Routine MoveToTarget(std::function<void()> action);

  engine::FrameLoop& _loop;
  const GameSettings* _gameSettings = nullptr;
  LocalizedText _stepText;
  LocalizedText _claimLabel;
  engine::Subscription _claim;
  engine::TimeBag _time;
};
