#pragma once
// The developer cheat menu (CheatMenu): fixed grants and takes of every resource with one tap, the
// progress reset and the way to the slot machine. Made only in development runs. Every show
// empties the buttons container and fills it again, in this order: close, delete progress, slot
// machine, then for each resource of resorucesValues one grant per entry of values and one take
// per entry. The buttons sit in a grid, a resource to a pair of rows (grants above takes) with the
// amounts across, in a scroll view for canvases too short to hold it.
//
//   CheatMenu
//     background                 dims and covers what lies beneath
//     panel
//       title
//       buttonsView/Content
//         resourceLabels         Crystals_Label, Energy_Label, Money_Label, EventValue_Label
//         buttonsContainer       closeButton, deleteProgressButton, slotMachineButton,
//                                Crystals_Earn_1 ... Crystals_Spend_1000000, Energy_..., Money_...,
//                                EventValue_...  (each with its "label")

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatButtonTemplate.h"
#include "game/cheats/CheatResourceButton.h"
#include "game/core/ResourceManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "protocol/ResourceType.h"

class CheatMenuScreen : public BaseScreen {
 public:
  static constexpr const char* SlotsScene = "Slots";

  CheatMenuScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(UserData& userData, ResourceManager& resourceManager, SceneLoader& sceneLoader);

  const std::array<int, 7> values{1, 10, 100, 1000, 10000, 100000, 1000000};
  const std::array<ResourceType, 4> resorucesValues{ResourceType::Crystals, ResourceType::Energy,
                                                    ResourceType::Money, ResourceType::EventValue};

  CheatButtonTemplate closeButtonTemplate;
  CheatButtonTemplate deleteProgressButtonTemplate;
  CheatButtonTemplate slotMachineButtonTemplate;
  CheatButtonTemplate earnButtonTemplate;
  CheatButtonTemplate spendButtonTemplate;

  engine::Image& background;
  engine::Image& panel;
  engine::Text& title;
  engine::ScrollView& buttonsView;
  engine::Node& resourceLabels;
  engine::Node& buttonsContainer;

  // Made again on every show; null before the first.
  ButtonScalable* closeButton = nullptr;
  ButtonScalable* deleteProgressButton = nullptr;
  ButtonScalable* slotMachineButton = nullptr;
  std::vector<std::unique_ptr<CheatResourceButton>> resourceButtons;  // in container order

 protected:
  void OnShow() override;

 private:
  void ClearButtons();
  // One of the three buttons of the first row, `column` from the left.
  ButtonScalable& AddMenuButton(std::string name, const CheatButtonTemplate& look, const char* key, int column);
  void AddResourceButtons();
  void Layout();

  void Close();
  void DeleteProgress();
  void OpenSlotMachine();
  void Spend(ResourceType type, int count);
  // What the buttons of `type` change: the wallet's amount (every write counting for
  // achievements), but for event points the event bar's own value, which lives outside the wallet.
  double Held(ResourceType type) const;
  void Change(ResourceType type, int delta);
  void Empty(ResourceType type);

  UserData* _userData = nullptr;
  ResourceManager* _resourceManager = nullptr;
  SceneLoader* _sceneLoader = nullptr;
  LocalizedText _title;
  // The first row's texts and clicks, made with its buttons.
  std::vector<std::unique_ptr<LocalizedText>> _labels;
  engine::DisposableBag _clicks;
  engine::RoutineHandle _sceneLoading;
};
