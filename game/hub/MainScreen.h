#pragma once
// The hub (Main), drawn over the character's room (the rooms lie beneath every screen, so the hub
// has no background of its own). This base keeps the wallet counters: it fills their three texts
// from the wallet on every show and on each ResourceChanged.
//
//   Main
//     profileUIElements     the counters: dollarsButton, crystalsButton, energyCounter

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/hub/ProfileUIElement.h"
#include "game/screens/ResourceCounters.h"

class MainScreen : public BaseScreen {
 public:
  MainScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(UserData& userData);

  void Start() override;

  ProfileUIElement& profileUIElements;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;

 protected:
  void OnShow() override;

  UserData* _userData = nullptr;

 private:
  ResourceCounters _counters{dollarsText, crystalsText, energyText};
};
