/*
 * Builds the row of background buttons and puts it in the state the preferences describe. Buttons
 * start closed; a saved choice is restored through Select, and only without one does the group
 * preference decide which buttons open. If neither key exists, the whole row stays closed. A later
 * tap runs the same Select, which redraws the row and stores the index.
 */
#include "game/rooms/ChoseBackground.h"

#include <string>

#include "game/screens/Style.h"

namespace {

constexpr engine::Vec2 kButtonSize{300, 120};
constexpr float kGap = 24;
constexpr float kMarkSize = 72;

// An empty sprite leaves the button plain rather than drawing a blank square.
void SetMark(engine::Image& image, const engine::Sprite& sprite) {
  image.sprite = sprite;
  image.enabled = !sprite.IsEmpty();
}

}  // namespace

ChoseBackground::ChoseBackground(engine::Node& parent, std::size_t count, engine::Preferences& preferences,
                                 engine::Bus& bus, engine::FrameLoop& loop)
    : panel(parent.AddChild("ChoseBackground")), _preferences(preferences) {
  // There is no gap after the last button: three take 3 * 324 - 24 = 948.
  const float width = static_cast<float>(count) * (kButtonSize.x + kGap) - kGap;
  panel.Place({0.5f, 0.5f}, {0, 0}, {width, kButtonSize.y});
  for (std::size_t i = 0; i < count; ++i) {
    auto& button = style::AddButton(panel, "massiveButtonsChose_" + std::to_string(i), bus, loop, style::Teal);
    button.Place({0, 0.5f}, {static_cast<float>(i) * (kButtonSize.x + kGap), 0}, kButtonSize);
    button.interactable = false;  // until the preferences open it
    auto& image = button.AddChild<engine::Image>("imageButtonsChoseBackground");
    image.Place({0, 0.5f}, {16, 0}, {kMarkSize, kMarkSize});
    image.raycastTarget = false;
    image.enabled = false;
    auto& text = style::AddLabel(button, "textButtonsChoseBackground", style::BodyFont);
    massiveButtonsChose.push_back(&button);
    imageButtonsChoseBackground.push_back(&image);
    textButtonsChoseBackground.push_back(&text);
    _subscriptions += button.onClick.Add([this, i] { Select(static_cast<int>(i)); });
  }
  if (preferences.HasKey(SaveSelectedButtonBackgroundIndex)) {
    // The group preference is not read in this case, since Select opens the other active buttons
    // itself. It also writes the same index back.
    Select(preferences.GetInt(SaveSelectedButtonBackgroundIndex));
  } else if (preferences.HasKey(IndexSecondGroup)) {
    // A value of 3 opens buttons 0 and 1, a value of 1 or less opens none, and the loop's second
    // bound keeps a large value within the row.
    const int opened = preferences.GetInt(IndexSecondGroup) - 1;  // buttons 0 to v - 2
    for (int i = 0; i < opened && i < static_cast<int>(count); ++i) MakeChoosable(static_cast<std::size_t>(i));
  }
}

void ChoseBackground::Select(int index) {
  for (std::size_t i = 0; i < massiveButtonsChose.size(); ++i) {
    if (static_cast<int>(i) == index) {
      SetMark(*imageButtonsChoseBackground[i], unactiveSprite);
      textButtonsChoseBackground[i]->text = SelectedText;
      massiveButtonsChose[i]->interactable = false;
    } else if (massiveButtonsChose[i]->active) {
      // The test is on the node being active, not on interactable, so a button that was still
      // closed opens here too.
      MakeChoosable(i);
    }
  }
  _preferences.SetInt(SaveSelectedButtonBackgroundIndex, index);
  _preferences.Save();
}

void ChoseBackground::MakeChoosable(std::size_t index) {
  SetMark(*imageButtonsChoseBackground[index], inactiveSprite);
  textButtonsChoseBackground[index]->text = SelectText;
  massiveButtonsChose[index]->interactable = true;
}
