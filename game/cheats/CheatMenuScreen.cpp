/*
 * Builds a scrolling grid of buttons that change the player's resources, reset the progress or
 * load the slot machine scene. The frame and the resource names are made once in the constructor,
 * while the buttons are thrown away and rebuilt on each show. A tap on a resource button carries a
 * signed amount, which goes to Change when positive and to Spend when negative. Held, Change and
 * Empty hide from the rest that event points are stored apart from the wallet. Construct has to
 * run before a resource or slot machine button is tapped, since those handlers use the pointers it
 * stores.
 */
#include "game/cheats/CheatMenuScreen.h"

#include <cstddef>
#include <utility>

#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

// The panel runs down the whole screen at a fixed width; the grid scrolls inside it.
constexpr float kPanelWidth = 1064;
constexpr float kPanelMargin = 40;
constexpr float kTitleTop = 30;
constexpr float kTitleHeight = 110;
constexpr float kViewTop = 170;
constexpr float kViewBottomMargin = 30;
// Both kinds of row must fit this width: three menu buttons take 3 * 340 + 2 * 10 = 1040, and
// seven amounts take 7 * 144 + 6 * 5 = 1038.
constexpr float kGridWidth = 1040;
// The first row: close, delete progress, slot machine.
constexpr engine::Vec2 kMenuButton{340, 120};
constexpr float kMenuButtonGap = 10;
constexpr float kFirstSectionTop = kMenuButton.y + 40;
// A resource's section: its name, then a row of grants and a row of takes, an amount to a column.
constexpr float kLabelHeight = 56;
constexpr engine::Vec2 kResourceButton{144, 116};
constexpr float kColumnGap = 5;
constexpr float kRowGap = 12;
constexpr float kSectionGap = 30;
// 56 + 2 * 116 + 12 + 30 = 330, with the gap to the next section included.
constexpr float kSectionHeight = kLabelHeight + 2 * kResourceButton.y + kRowGap + kSectionGap;
constexpr float kResourceFont = 22;
constexpr float kLabelFont = 40;

engine::Node& AddStretched(engine::Node& parent, std::string name) {
  auto& node = parent.AddChild(std::move(name));
  node.Stretch();
  return node;
}

// Sections start at 160, 490, 820 and 1150. Passing the number of resources gives the end of the
// last section, 1480, which Layout uses for the content height.
float SectionTop(std::size_t resource) { return kFirstSectionTop + static_cast<float>(resource) * kSectionHeight; }

}  // namespace

CheatMenuScreen::CheatMenuScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::CheatMenu, bus, loop),
      closeButtonTemplate{kMenuButton, style::Lilac},
      deleteProgressButtonTemplate{kMenuButton, style::Rose},
      slotMachineButtonTemplate{kMenuButton, style::Night},
      earnButtonTemplate{kResourceButton, style::Teal, kResourceFont, false},
      spendButtonTemplate{kResourceButton, style::Lilac, kResourceFont, false},
      background(style::AddDimmedBackground(content)),
      panel(style::AddPanel(content, "panel")),
      title(menu::AddTitle(panel)),
      buttonsView(panel.AddChild<engine::ScrollView>("buttonsView")),
      resourceLabels(AddStretched(buttonsView.Content(), "resourceLabels")),
      buttonsContainer(AddStretched(buttonsView.Content(), "buttonsContainer")),
      _title(title) {
  content.SetChildOrder({&background, &panel});
  panel.SetChildOrder({&title, &buttonsView});
  buttonsView.horizontal = false;
  // The names depend on the fixed resource list alone, so they sit in a container of their own
  // that ClearButtons doesn't touch.
  for (std::size_t i = 0; i < resorucesValues.size(); ++i) {
    auto& label = style::AddLabel(resourceLabels, std::string(ToString(resorucesValues[i])) + "_Label", kLabelFont,
                                  style::Mist);
    label.bold = true;
    label.align = engine::TextAlign::Left;
    label.text = std::string(ToString(resorucesValues[i]));
    menu::PlaceAt(label, {0, SectionTop(i)}, {kGridWidth, kLabelHeight});
  }
  _title.SetLocalizationKey("CheatMenu.Title");
  Layout();
}

// Only the addresses are kept, so the three objects must outlive the screen's use of them.
void CheatMenuScreen::Construct(UserData& userData, ResourceManager& resourceManager, SceneLoader& sceneLoader) {
  _userData = &userData;
  _resourceManager = &resourceManager;
  _sceneLoader = &sceneLoader;
}

void CheatMenuScreen::OnShow() {
  // The previous show's buttons have to go first, or each show would stack another full set on top
  // of them.
  ClearButtons();
  closeButton = &AddMenuButton("closeButton", closeButtonTemplate, "CheatMenu.Close", 0);
  _clicks += closeButton->onClick.Add([this] { Close(); });
  deleteProgressButton =
      &AddMenuButton("deleteProgressButton", deleteProgressButtonTemplate, "CheatMenu.DeleteProgress", 1);
  _clicks += deleteProgressButton->onClick.Add([this] { DeleteProgress(); });
  slotMachineButton = &AddMenuButton("slotMachineButton", slotMachineButtonTemplate, "CheatMenu.SlotMachine", 2);
  _clicks += slotMachineButton->onClick.Add([this] { OpenSlotMachine(); });
  AddResourceButtons();
}

// The texts and buttons go before their nodes: nothing may outlive the node it writes to.
void CheatMenuScreen::ClearButtons() {
  resourceButtons.clear();
  _labels.clear();
  _clicks.Dispose();
  // These point into the container emptied next, so they are nulled rather than left dangling.
  closeButton = deleteProgressButton = slotMachineButton = nullptr;
  TransformExtensions::ClearChildren(buttonsContainer);
}

ButtonScalable& CheatMenuScreen::AddMenuButton(std::string name, const CheatButtonTemplate& look, const char* key,
                                               int column) {
  auto& button = cheats::AddButton(buttonsContainer, std::move(name), look, _bus, _loop);
  menu::PlaceAt(button, {static_cast<float>(column) * (kMenuButton.x + kMenuButtonGap), 0}, kMenuButton);
  // The lookup relies on the child name "label" that cheats::AddButton gives; the two must change
  // together.
  _labels.push_back(std::make_unique<LocalizedText>(*button.Find<engine::Text>("label")));
  _labels.back()->SetLocalizationKey(key);
  return button;
}

void CheatMenuScreen::AddResourceButtons() {
  for (std::size_t resource = 0; resource < resorucesValues.size(); ++resource) {
    const ResourceType type = resorucesValues[resource];
    for (const bool earn : {true, false}) {
      // For the second resource the grants sit at 490 + 56 = 546 and the takes at 546 + 116 + 12 =
      // 674.
      const float top = SectionTop(resource) + kLabelHeight + (earn ? 0 : kResourceButton.y + kRowGap);
      for (std::size_t column = 0; column < values.size(); ++column) {
        // The sign carries the direction from here on: it picks the button's name and label as
        // well as the branch its tap takes.
        const int count = earn ? values[column] : -values[column];
        auto& view = *resourceButtons.emplace_back(std::make_unique<CheatResourceButton>(
            buttonsContainer, type, count, earn ? earnButtonTemplate : spendButtonTemplate, _bus, _loop));
        menu::PlaceAt(view.button, {static_cast<float>(column) * (kResourceButton.x + kColumnGap), top},
                      kResourceButton);
        // The type and count are captured by value because the loop's variables are gone by the
        // time of a tap.
        view.Init([this, type, count] {
          if (count > 0) {
            Change(type, count);
          } else {
            // Spend expects a positive amount, so a button of -100 passes 100.
            Spend(type, -count);
          }
        });
      }
    }
  }
}

void CheatMenuScreen::Layout() {
  panel.anchorMin = {0.5f, 0};
  panel.anchorMax = {0.5f, 1};
  panel.pivot = {0.5f, 0.5f};
  panel.anchoredPosition = {0, 0};
  // The vertical anchors span the parent, so the height is the parent's less 80; the horizontal
  // ones meet in the middle, so the width is a plain 1064.
  panel.sizeDelta = {kPanelWidth, -2 * kPanelMargin};
  menu::PlaceRow(title, kTitleTop, {menu::RowWidth, kTitleHeight});
  // (1064 - 1040) / 2 = 12 on either side centres the grid in the panel.
  const float side = (kPanelWidth - kGridWidth) / 2;
  buttonsView.Stretch({side, kViewTop}, {-side, -kViewBottomMargin});
  // The last section has nothing below it, so its trailing gap is cut: 1480 - 30 = 1450.
  const float height = SectionTop(resorucesValues.size()) - kSectionGap;
  buttonsView.SetContentSize({kGridWidth, height});
  buttonsView.SetVerticalNormalizedPosition(1);
}

// The menu may have been opened over any screen; the hub takes the player back.
void CheatMenuScreen::Close() {
  _bus.Publish(ChangeScreenMessage{ScreenId::CheatMenu, false});
  _bus.Publish(EnableMainUIMessage{});
}

// The new empty record goes to the server, then the session starts again from the boot, so no
// part of the running game keeps reading what it held of the old one. Nothing of this screen is
// touched after the restart is asked for.
void CheatMenuScreen::DeleteProgress() {
  // The record is swapped before the upload is requested: the request carries no data, so what
  // gets saved is whatever record is current.
  UserStaticStorage::Replace(UserStorage{});
  _bus.Publish(StorageRequest{});
  _bus.Publish(RestartSessionRequest{});
}

void CheatMenuScreen::OpenSlotMachine() {
  _bus.Publish(ChangeScreenMessage{ScreenId::CheatMenu, false});
  // Loading runs as a routine on the frame loop, and its handle is kept in the screen rather than
  // in this call.
  _sceneLoading = _loop.Start(_sceneLoader->LoadSceneAsync(SlotsScene));
}

// A take stops at zero: with 50 held, taking 100 empties the resource, while with exactly 100 held
// it goes through Change and also ends at 0.
void CheatMenuScreen::Spend(ResourceType type, int count) {
  if (Held(type) >= count) {
    Change(type, -count);
    return;
  }
  Empty(type);
  engine::Log::Info("type: " + std::string(ToString(type)) + "  value: 0");  // the amount just stored
}

// A double holds every int exactly, so the comparison in Spend stays right for large wallets,
// where a float would start rounding above 16,777,216.
double CheatMenuScreen::Held(ResourceType type) const {
  if (type == ResourceType::EventValue) return _resourceManager->EventValue();
  return _userData->Resources.Get(type, false);
}

void CheatMenuScreen::Change(ResourceType type, int delta) {
  if (type == ResourceType::EventValue) {
    // There is no add for event points here, so the value is read, shifted and written back; a
    // take arrives with a negative delta.
    _resourceManager->SetEventValue(_resourceManager->EventValue() + static_cast<float>(delta));
  } else {
    _resourceManager->Add(type, delta);  // saturates at the int range
  }
}

// Writes zero outright instead of subtracting what is held, so the result doesn't depend on the
// amount read earlier.
void CheatMenuScreen::Empty(ResourceType type) {
  if (type == ResourceType::EventValue) {
    _resourceManager->SetEventValue(0);
  } else {
    _userData->Resources.Set(type, true, 0);
  }
}
