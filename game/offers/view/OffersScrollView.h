#pragma once
// The hub's offer buttons, one per offer type, in the hub's offersContent. A button shows while
// its offer is open for the current character: the slot of the type's first active window
// belongs to her and the window has not ended (checked on every refresh and again on a tap).
// It counts down every second and goes when the window ends; a tap opens the offer. The hub
// enables the strip with its main controls; a disabled strip shows nothing and counts nothing.
//
//   OffersScrollView            stacked from the top, shown buttons only
//     WelcomeOfferButton, ChainOfferButton     (MainScreenOfferButton.h)

#include <memory>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Node.h"
#include "game/characters/NpcController.h"
#include "game/offers/OffersController.h"
#include "game/offers/OffersDataProvider.h"
#include "game/offers/view/MainScreenOfferButton.h"

class OffersScrollView {
 public:
  static constexpr float ButtonSpacing = 20;

  // Fills `parent` (the hub's offersContent), every button hidden.
  OffersScrollView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  OffersScrollView(const OffersScrollView&) = delete;
  OffersScrollView& operator=(const OffersScrollView&) = delete;

  void Construct(OffersDataProvider& offersDataProvider, OffersController& offersController,
                 NpcController& npcController);

  // The hub shows or hides its main controls. Without its services the strip stays empty.
  void SetEnabled(bool enabled);
  void Refresh();

  engine::Node& root;
  std::vector<std::unique_ptr<MainScreenOfferButton>> buttons;

 private:
  bool IsShown(OfferContentType type) const;
  void OnClick(OfferContentType type);

  engine::Bus& _bus;
  bool _enabled = false;
  OffersDataProvider* _offersDataProvider = nullptr;
  OffersController* _offersController = nullptr;
  NpcController* _npcController = nullptr;
  engine::DisposableBag _subscriptions;
};
