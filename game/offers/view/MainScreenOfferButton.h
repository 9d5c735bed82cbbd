#pragma once
// One offer's button on the hub: the offer's card with its countdown under it. OffersScrollView
// decides when it shows and what a tap does.
//
//   <type>Button          WelcomeOfferButton, ChainOfferButton
//     icon
//     timerBackground
//       countdownText     "hh:mm:ss" left in the window

#include <functional>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/offers/OfferContentType.h"
#include "game/offers/view/OfferCountdown.h"
#include "game/screens/ButtonScalable.h"

class MainScreenOfferButton {
 public:
  static constexpr engine::Vec2 Size{150, 190};

  // Hidden under `parent`; `onEnded` runs when the countdown finds the window over.
  MainScreenOfferButton(engine::Node& parent, OfferContentType offerContentType, engine::Bus& bus,
                        engine::FrameLoop& loop, std::function<void()> onEnded);
  MainScreenOfferButton(const MainScreenOfferButton&) = delete;
  MainScreenOfferButton& operator=(const MainScreenOfferButton&) = delete;

  // Shows the button counting down to `end` (a countdown still running starts over).
  void Show(engine::DateTime end);
  void Hide();

  const OfferContentType offerContentType;
  ButtonScalable& button;
  engine::Image& icon;
  engine::Image& timerBackground;
  engine::Text& countdownText;
  OfferCountdown countdown;
};
