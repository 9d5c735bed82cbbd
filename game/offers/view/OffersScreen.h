#pragma once
// The offers screen (Offers): one offer at a time, built anew on every OfferContentRequest from
// the catalogue's record of that offer, over whatever the screen opened on. The view closes the
// screen itself (WelcomeOfferPrefab.h, ChainOfferPrefab.h).
//
//   Offers
//     container          WelcomeOfferPrefab or ChainOfferPrefab, or nothing
//
// A view taken off the screen goes at the next frame, since it may be the one whose tap, burst
// or move is running (its closing asks for the next offer); meanwhile it is hidden.

#include <memory>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Node.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/offers/OfferMessages.h"
#include "game/offers/OffersController.h"
#include "game/offers/view/ChainOfferPrefab.h"
#include "game/offers/view/WelcomeOfferPrefab.h"
#include "game/screens/BaseScreen.h"

class OffersScreen : public BaseScreen {
 public:
  OffersScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(GameSettings& gameSettings, OffersController& offersController,
                 LoadedDataProvider& loadedDataProvider);

  engine::Node& container;
  std::unique_ptr<WelcomeOfferPrefab> welcomeOffer;  // at most one of the two
  std::unique_ptr<ChainOfferPrefab> chainOffer;

 protected:
  void OnHide() override;

 private:
  void OnOfferContent(OfferContentType offerContentType);
  void RemoveView();

  const GameSettings* _gameSettings = nullptr;
  OffersController* _offersController = nullptr;
  const LoadedDataProvider* _loadedDataProvider = nullptr;
  std::vector<std::shared_ptr<void>> _removed;
  engine::TimerHandle _destroyRemoved;
};
