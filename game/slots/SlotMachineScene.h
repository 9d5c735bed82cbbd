#pragma once
// The scene "Slots": the slot machine over the whole canvas, above the game it was opened from.
// It shares only the wallet with the rest of the game. Its back button (once the reels have
// stopped) claims what waits and unloads the scene, so the hub beneath carries on as it was.
//
//   SlotMachine                     the scene's root, opaque, taking every tap
//     backButton, header/creditsCounter, header/crystalsCounter
//     energyIcon, energyBar/fill, energyBar/energyText, timerText, jackpotIcon, jackpotLabel,
//     jackpotBar/fill, jackpotBar/jackpotElementsText
//     machine/Reel1..Reel3/<symbol>  (Bucks, ManyBucks, Jackpot, Robbery, Disguise, Energy)
//     resultText, betButton, multiplierText, betText, spinButton
//     winPanel/winImage, winPanel/winAmountText, winPanel/claimButton
//
//   auto scene = std::make_unique<SlotMachineScene>(registry);   // on the canvas, on top
//   scene->Start();                                              // fetches the table, binds the buttons

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "engine/di/Registry.h"
#include "engine/ui/Image.h"
#include "game/screens/LocalizedText.h"
#include "game/slots/BetHandler.h"
#include "game/slots/DemoSM.h"
#include "game/slots/ReelSlots.h"
#include "game/slots/SlotMachine.h"

class SlotMachineScene {
 public:
  static constexpr const char* Name = "Slots";

  // `seed` makes the draws repeat (tests, tours); none: a new sequence each time.
  explicit SlotMachineScene(engine::Registry& registry, std::optional<std::uint32_t> seed = std::nullopt);
  SlotMachineScene(const SlotMachineScene&) = delete;
  SlotMachineScene& operator=(const SlotMachineScene&) = delete;
  ~SlotMachineScene();

  void Start();

  SlotMachine& Machine() { return *_machine; }

 private:
  struct View;
  // The root on the canvas, taken off it last, after everything that holds its nodes.
  struct Root {
    engine::Image& node;
    ~Root();
  };

  Root _root;

 public:
  engine::Image& root;

 private:

  // Claims what waits, then leaves for the hub; nothing while the reels spin.
  void Back();

  std::unique_ptr<View> _view;
  std::mt19937 _random;
  std::array<std::unique_ptr<ReelSlots>, 3> _reels;
  DemoSM _table;
  std::unique_ptr<SlotMachine> _machine;
  BetHandler _betHandler;
  engine::Subscription _back;
};
