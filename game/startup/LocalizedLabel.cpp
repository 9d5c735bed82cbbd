/*
 * Creates the text node, then ties the translation to it; this relies on text being declared
 * before _localized.
 */
#include "game/startup/LocalizedLabel.h"

#include <utility>

LocalizedLabel::LocalizedLabel(engine::Node& parent, std::string name, float fontSize, std::string key,
                               engine::Color color)
    : text(style::AddLabel(parent, name, fontSize, color)),
      _localized(text) {
  _localized.SetLocalizationKey(std::move(key));
}
