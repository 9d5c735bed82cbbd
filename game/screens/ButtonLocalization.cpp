/*
 * Routes a button's clicks to LocalizationProvider::SetLanguage, reading langSystem at click time.
 */
#include "game/screens/ButtonLocalization.h"

#include "game/screens/LocalizationProvider.h"

void ButtonLocalization::Start() {
  _click = buttonChangeLanguage.onClick.Add([this] { LocalizationProvider::SetLanguage(langSystem); });
}
