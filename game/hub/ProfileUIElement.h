#pragma once
// The wallet strip of the main screen: the Money, Crystals and Energy counters. Tapping the money
// or crystals counter (or its plus) opens the bank for that currency.
//
//   profileUIElements
//     dollarsButton/counter/{image,text}    dollarsButton/dollarsPlusButton
//     crystalsButton/counter/{image,text}   crystalsButton/crystalsPlusButton
//     energyCounter/counter/{image,text}

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "game/hub/TextSprite.h"

class ProfileUIElement : public engine::Node {
 public:
  static constexpr int BankSourceId = 1;  // the bank opened from the main screen, for analytics

  ProfileUIElement(std::string name, engine::Bus& bus, engine::FrameLoop& loop);

  // From now on every button of a counter fills the bank for its currency (ShowBankOffersMessage)
  // and opens it.
  void Start();

  TextSprite& dollars;
  TextSprite& crystals;
  TextSprite& energy;
  std::vector<engine::Button*> dollarsButton;   // the views of the money counter that open the bank
  std::vector<engine::Button*> crystalsButton;  // the same for crystals

 private:
  engine::Bus& _bus;
  engine::DisposableBag _subscriptions;
};
