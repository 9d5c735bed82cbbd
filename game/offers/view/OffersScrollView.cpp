/*
 * Keeps the hub's offer buttons in step with the offers that are open. Every change, whether a
 * message, a switch of the strip or a call from a button, leads to Refresh, which decides about
 * each button afresh and restacks the shown ones. A tap checks the offer again and then opens the
 * screen.
 */
#include "game/offers/view/OffersScrollView.h"

#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"

namespace {

engine::Node& AddRoot(engine::Node& parent) {
  auto& root = parent.AddChild("OffersScrollView");
  root.Stretch();
  return root;
}

}  // namespace

OffersScrollView::OffersScrollView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(AddRoot(parent)), _bus(bus) {
  for (OfferContentType type : {OfferContentType::WelcomeOffer, OfferContentType::ChainOffer}) {
    auto& button = *buttons.emplace_back(
        std::make_unique<MainScreenOfferButton>(root, type, bus, loop, [this] { Refresh(); }));
    // `type` is captured by value, since the loop variable is gone by the time of a tap.
    _subscriptions += button.button.onClick.Add([this, type] { OnClick(type); });
  }
}

void OffersScrollView::Construct(OffersDataProvider& offersDataProvider, OffersController& offersController,
                                 NpcController& npcController) {
  _offersDataProvider = &offersDataProvider;
  _offersController = &offersController;
  _npcController = &npcController;
  _subscriptions += _bus.Subscribe<OfferContentRequest>([this](const OfferContentRequest&) { Refresh(); });
  _subscriptions += _bus.Subscribe<OfferBackButtomMessage>([this](const OfferBackButtomMessage&) { Refresh(); });
  _subscriptions += _bus.Subscribe<DisableOfferRequest>([this](const DisableOfferRequest&) { Refresh(); });
}

void OffersScrollView::SetEnabled(bool enabled) {
  _enabled = enabled;
  Refresh();
}

void OffersScrollView::Refresh() {
  float top = 0;
  for (const auto& button : buttons) {
    // The controller check lets SetEnabled be called before Construct; IsShown uses the services
    // without checking them.
    if (!_enabled || !_offersController || !IsShown(button->offerContentType)) {
      button->Hide();
      continue;
    }
    button->button.Place({0.5f, 0}, {0, top}, MainScreenOfferButton::Size);
    button->Show(_offersController->GetEndDateTime(button->offerContentType));
    // Moves on for shown buttons only, so a hidden one leaves no gap.
    top += MainScreenOfferButton::Size.y + ButtonSpacing;
  }
}

bool OffersScrollView::IsShown(OfferContentType type) const {
  const int index = _offersController->GetActiveOfferIndex(type);
  return _offersDataProvider->GetOfferStatus(type, _npcController->GetCurrentCharacterId(), index) ==
             OfferStatusType::Active &&
         _offersController->IsOfferActive(type);
}

void OffersScrollView::OnClick(OfferContentType type) {
  // The window may have ended since the last refresh.
  if (!IsShown(type)) {
    Refresh();
    return;
  }
  // The screen is enabled before the content is asked for, since the view built in answer fits
  // itself to the screen's size.
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Offers, .enabled = true});
  _bus.Publish(OfferContentRequest{.offerContentType = type});
}
