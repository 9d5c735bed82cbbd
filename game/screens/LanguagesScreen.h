#pragma once
// The language list: one row per language of the translation tables, the current one marked.
// A tap on a row switches the game's language at once; the back button returns to the settings.
// The rows are made again each time the screen opens.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/LanguageButton.h"
#include "game/screens/LocalizedText.h"

class LanguagesScreen : public BaseScreen {
 public:
  LanguagesScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

 private:
  engine::Image& _panel;  // made before the controls on it

 public:
  engine::Node& buttonsContainer;
  engine::Button& backButton;
  std::vector<std::unique_ptr<LanguageButton>> languageButtons;

 protected:
  void OnShow() override;

 private:
  void Select(LanguageButton& selected);
  // The panel grows with the list; a long list gets shorter rows.
  void Layout(std::size_t rows);

  LocalizedText _title;
  LocalizedText _backLabel;
};
