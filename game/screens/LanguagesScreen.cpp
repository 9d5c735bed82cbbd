/*
 * Fills a panel with a row per available language and sizes the panel to fit them. OnShow rebuilds
 * the rows and lays them out; a tap goes through Select, which moves the mark and passes the
 * language to LocalizationProvider.
 */
#include "game/screens/LanguagesScreen.h"

#include <algorithm>

#include "game/screens/LocalizationProvider.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr float kMaxListHeight = 1200;
constexpr float kBackHeight = 140;
constexpr float kBackGap = 60;

}  // namespace

LanguagesScreen::LanguagesScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Languages, bus, loop),
      _panel(menu::AddPanel(content, {menu::PanelWidth, 0})),
      buttonsContainer(_panel.AddChild("buttonsContainer")),
      backButton(style::AddButton(_panel, "backButton", bus, loop)),
      _title(menu::AddTitle(_panel)),
      _backLabel(menu::AddBackLook(backButton)) {
  _panel.SetChildOrder({&buttonsContainer, &backButton, _panel.Find("title")});
  _title.SetLocalizationKey("LanguageScreen.Title");
  _backLabel.SetLocalizationKey("LanguageScreen.Back");
  _subscriptions += backButton.onClick.Add([this] {
    _bus.Publish(ChangeScreenMessage{ScreenId::Languages, false});
    _bus.Publish(ChangeScreenMessage{ScreenId::Settings, true});
  });
  // Without rows the list has no height, so this puts the back button and the panel's size in
  // place before the first OnShow.
  Layout(0);
}

void LanguagesScreen::OnShow() {
  // The rows go before their nodes: a row's text must not outlive the node it writes to.
  languageButtons.clear();
  TransformExtensions::ClearChildren(buttonsContainer);
  const GameLanguage current = LocalizationProvider::Language();
  for (const GameLanguage language : LocalizationProvider::GetAvaliableLanguages()) {
    // The click action keeps a reference to the row. Each row has its own heap object, so the
    // reference stays good when the vector grows.
    auto& button = *languageButtons.emplace_back(std::make_unique<LanguageButton>(buttonsContainer, _bus, _loop));
    button.Init(language == current, language, [this, &button] { Select(button); });
  }
  Layout(languageButtons.size());
}

void LanguagesScreen::Select(LanguageButton& selected) {
  // Unmarks the whole list first, so the old choice need not be remembered and one row ends up
  // marked.
  for (const auto& button : languageButtons) button->SelectButton(false);
  selected.SelectButton(true);
  LocalizationProvider::SetLanguage(selected.GetLanguage());
}

void LanguagesScreen::Layout(std::size_t rows) {
  const auto count = static_cast<float>(rows);
  const float gaps = count > 0 ? (count - 1) * menu::RowGap : 0;
  // Rows shrink once they and their gaps would pass the limit: with a gap of 20, ten rows have 180
  // of gaps and get at most (1200 - 180) / 10 = 102 each. The check for zero rows avoids dividing
  // by zero.
  const float rowHeight = count > 0 ? std::min(menu::RowHeight, (kMaxListHeight - gaps) / count) : 0;
  const float listHeight = count * rowHeight + gaps;
  for (std::size_t i = 0; i < rows; ++i) {
    menu::PlaceRow(languageButtons[i]->button, static_cast<float>(i) * (rowHeight + menu::RowGap),
                   {menu::RowWidth, rowHeight});
  }
  menu::PlaceRow(buttonsContainer, menu::FirstRowTop, {menu::RowWidth, listHeight});
  const float backTop = menu::FirstRowTop + listHeight + kBackGap;
  menu::PlaceRow(backButton, backTop, {menu::RowWidth, kBackHeight});
  _panel.sizeDelta.y = backTop + kBackHeight + menu::BottomMargin;
}
