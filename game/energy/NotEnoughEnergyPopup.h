#pragma once
// The not-enough-energy popup (NotEnoughEnergy), opened over the wheel when a spin costs more
// energy than the player has: the energy and its countdown, and the energy packs sold for
// crystals, one button each. A pack the crystals cannot pay opens the bank on crystals (the popup
// stays underneath); a bought one closes the popup.
//
//   NotEnoughEnergy
//     background                 dims and covers what lies beneath
//     panel
//       icon, title, message
//       energyRecoveryTimerWidget
//       viewsContainer           EnergyItemView_0, EnergyItemView_1, ... in table order
//       closeButton/label

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/RouletteEnergyPurchaseData.h"
#include "game/core/UserData.h"
#include "game/energy/EnergyItemView.h"
#include "game/energy/EnergyRecoveryProvider.h"
#include "game/energy/EnergyRecoveryTimerWidget.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class NotEnoughEnergyPopup : public BaseScreen {
 public:
  static constexpr int BankSourceId = 2;  // the bank opened from here, for analytics

  NotEnoughEnergyPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(const GameSettings& gameSettings, UserData& userData, EnergyRecoveryProvider& energyRecoveryProvider);

  engine::Image& background;
  engine::Image& panel;
  engine::Image& icon;
  EnergyRecoveryTimerWidget& energyRecoveryTimerWidget;
  engine::Node& viewsContainer;
  ButtonScalable& closeButton;
  engine::Text& title;
  engine::Text& message;
  std::vector<std::unique_ptr<EnergyItemView>> views;  // the packs, made anew on every show

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void Layout(std::size_t packs);
  void OnPackClick(RouletteEnergyPurchaseData pack);

  LocalizedText _title;
  LocalizedText _message;
  LocalizedText _closeLabel;
  const GameSettings* _gameSettings = nullptr;
  UserData* _userData = nullptr;
};
