/*
 * Swaps the offer view inside the screen whenever an OfferContentRequest arrives. The old view is
 * taken off first, then a new one is created, given its services and filled from the shop data, in
 * that order. Hiding the screen only stops the countdowns; the view stays until the next request.
 */
#include "game/offers/view/OffersScreen.h"

#include <string>

#include "engine/log/Log.h"

namespace {

engine::Node& AddContainer(engine::Node& content) {
  auto& container = content.AddChild("container");
  container.Stretch();
  return container;
}

}  // namespace

OffersScreen::OffersScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Offers, bus, loop), container(AddContainer(content)) {}

void OffersScreen::Construct(GameSettings& gameSettings, OffersController& offersController,
                             LoadedDataProvider& loadedDataProvider) {
  _gameSettings = &gameSettings;
  _offersController = &offersController;
  _loadedDataProvider = &loadedDataProvider;
  // Subscribed here and not in the constructor, because the handler uses the three pointers set
  // above.
  _subscriptions += _bus.Subscribe<OfferContentRequest>(
      [this](const OfferContentRequest& m) { OnOfferContent(m.offerContentType); });
}

void OffersScreen::OnOfferContent(OfferContentType offerContentType) {
  // Comes before the checks, so a request for None or for an offer the catalogue lacks leaves the
  // screen empty.
  RemoveView();
  const RemoteShopResponseData& shop = _loadedDataProvider->GetShopData();
  if (offerContentType == OfferContentType::WelcomeOffer && shop.conversion_offer) {
    welcomeOffer = std::make_unique<WelcomeOfferPrefab>(container, _bus, _loop);
    welcomeOffer->Construct(*_gameSettings, *_offersController);
    welcomeOffer->Init(*shop.conversion_offer);
  } else if (offerContentType == OfferContentType::ChainOffer && shop.step_offer) {
    chainOffer = std::make_unique<ChainOfferPrefab>(container, _bus, _loop);
    chainOffer->Construct(*_gameSettings, *_offersController);
    chainOffer->Init(*shop.step_offer);
  } else if (offerContentType != OfferContentType::None) {
    engine::Log::Warning("The catalogue has no " + std::string(ToString(offerContentType)));
  }
}

void OffersScreen::OnHide() {
  if (welcomeOffer) welcomeOffer->StopCountdown();
  if (chainOffer) chainOffer->StopCountdown();
}

void OffersScreen::RemoveView() {
  if (welcomeOffer) {
    welcomeOffer->StopCountdown();
    welcomeOffer->root.active = false;
    // The list holds shared_ptr<void>, which can keep either kind of view and still runs the right
    // destructor. The move leaves the member null.
    _removed.push_back(std::move(welcomeOffer));
  }
  if (chainOffer) {
    chainOffer->StopCountdown();
    chainOffer->root.active = false;
    _removed.push_back(std::move(chainOffer));
  }
  // Until then the view still hears the bus, but being inactive it ignores a reward burst or a
  // close.
  if (!_removed.empty()) _destroyRemoved = _loop.After(0, [this] { _removed.clear(); });
}
