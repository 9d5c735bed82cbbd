#pragma once
// The welcome offer: a one-time gift with its rewards, the time left and the claim button. A
// claim is let through only while the window is open (an ended one closes the view instead); once
// the claim is in, the rewards burst to the top of the screen and the claim button and the
// countdown go, and the view stays until the player closes it. It closes itself when the window
// ends.
//
//   WelcomeOfferPrefab
//     background                   dims and covers what lies beneath
//     panel
//       ribbon/title
//       card                       the gift
//       message
//       rewardsContainer           OfferRewardPrefab_0, ...
//       animationStartPoints_1 .. _4   point_0, ...: where the burst starts, over the rows
//       countdownText              "Offers.EndsIn"
//       claimButton/label
//       backButton/label
//     animationContainer           the burst's copies
//     animationTarget

#include <array>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/offers/OfferMessages.h"
#include "game/offers/OffersController.h"
#include "game/offers/view/ExplodeOfferRewardAnimation.h"
#include "game/offers/view/OfferCountdown.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "protocol/WelcomeOfferData.h"

class WelcomeOfferPrefab {
 public:
  // The view fills `parent`, which must outlive it.
  WelcomeOfferPrefab(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  // Takes the view out of the tree.
  ~WelcomeOfferPrefab();
  WelcomeOfferPrefab(const WelcomeOfferPrefab&) = delete;
  WelcomeOfferPrefab& operator=(const WelcomeOfferPrefab&) = delete;

  void Construct(const GameSettings& gameSettings, OffersController& offersController);
  // Shows the offer and starts listening and counting down.
  void Init(const WelcomeOfferData& offer);
  void StopCountdown() { countdown.Stop(); }

  engine::Node& root;
  engine::Image& background;
  engine::Image& panel;
  engine::Image& card;
  engine::Text& title;
  engine::Text& message;
  engine::Node& rewardsContainer;
  engine::Text& countdownText;
  ButtonScalable& claimButton;
  ButtonScalable& backButton;
  engine::Node& animationContainer;
  engine::Node& animationTarget;
  std::array<ExplodeOfferRewardAnimation::StartPoints, 4> animationStartPoints;
  ExplodeOfferRewardAnimation animation;
  WelcomeOfferData offerData;

 private:
  void OnClaim();
  void OnShowOfferAnimationReward();
  // Closes the screen, if the view is still the one on it.
  void Close();

  engine::Bus& _bus;
  LocalizedText _title;
  LocalizedText _message;
  LocalizedText _countdownText;
  LocalizedText _claimLabel;
  LocalizedText _backLabel;
  OfferCountdown countdown;
  const GameSettings* _gameSettings = nullptr;
  OffersController* _offersController = nullptr;
  engine::DisposableBag _subscriptions;
};
