#pragma once
// The chain offer: a column of steps claimed one after another while the window lasts, the steps
// claimed earlier in this window left out. Only the first card takes a claim, and only while the
// window is open (an ended one closes the view instead). A claim covers the view (blockScreen)
// while it plays: the step is marked done, its rewards burst to the top of the screen, its card
// fades out, and the cards below move up one place, the next one becoming claimable; the last
// step closes the view instead. A claim that bursts nothing, or a card with nothing to fade, goes
// on at once, so the cover never stays. The view closes itself when the window ends.
//
//   ChainOfferPrefab
//     background                       dims and covers what lies beneath
//     panel
//       ribbon/title
//       message
//       countdownText                  "Offers.EndsIn"
//       labelsContainer                clips the column
//         OfferRewardLabel_<step>      one card per step left, from 0; the first is the current
//                                      one, so Offers//claimButton is its claim button
//       backButton/label
//     animationContainer               the burst's copies
//     animationTarget
//     blockScreen                      takes every tap while a claim plays

#include <memory>
#include <string>
#include <vector>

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
#include "game/offers/view/OfferRewardLabel.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "protocol/ChainOfferData.h"

class ChainOfferPrefab {
 public:
  static constexpr float LabelSpacing = 44;  // between two cards, where the arrow sits
  // A card moves up by its height and the spacing in about 0.4 s.
  static constexpr float TransitionSpeed = 630;

  // The view fills `parent`, which must outlive it.
  ChainOfferPrefab(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  // Takes the view out of the tree.
  ~ChainOfferPrefab();
  ChainOfferPrefab(const ChainOfferPrefab&) = delete;
  ChainOfferPrefab& operator=(const ChainOfferPrefab&) = delete;

  void Construct(const GameSettings& gameSettings, OffersController& offersController);
  // Shows the steps from the stored chain position on and starts listening and counting down.
  void Init(const ChainOfferData& chain);
  void StopCountdown() { countdown.Stop(); }

  engine::Node& root;
  engine::Image& background;
  engine::Image& panel;
  engine::Text& title;
  engine::Text& message;
  engine::Text& countdownText;
  engine::Node& labelsContainer;
  ButtonScalable& backButton;
  engine::Node& animationContainer;
  engine::Node& animationTarget;
  engine::Image& blockScreen;
  ExplodeOfferRewardAnimation animation;
  std::vector<std::unique_ptr<OfferRewardLabel>> rewardLabels;  // the first is the current step
  ChainOfferData offerData;

 private:
  void MakeClaimable(OfferRewardLabel& label);
  void OnClaim(const OfferRewardLabel& label);
  void OnShowOfferAnimationReward();
  void AfterBurst();
  // Moves the column up one place (or, with the last step claimed, closes the view).
  void ModeLabels();
  void OnLabelsArrived();
  // The cards in the layout, one under another from the container's top.
  void LayoutLabels();
  void Close();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  LocalizedText _title;
  LocalizedText _message;
  LocalizedText _countdownText;
  LocalizedText _backLabel;
  OfferCountdown countdown;
  const GameSettings* _gameSettings = nullptr;
  OffersController* _offersController = nullptr;
  std::size_t _moving = 0;  // cards still on their way
  engine::DisposableBag _subscriptions;
};
