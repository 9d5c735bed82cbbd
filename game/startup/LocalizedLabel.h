#pragma once
// A label of the boot views: a centred text node under `parent` that shows a translation key in
// the current language and follows every language change for as long as this object lives.
//
//   LocalizedLabel title(panel, "title", style::TitleFont, "SignIn.Title");
//   title.text.Place({0.5f, 0}, {0, 60}, {800, 90});

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/Style.h"

class LocalizedLabel {
 public:
  // The node is stretched over `parent` until placed otherwise.
  LocalizedLabel(engine::Node& parent, std::string name, float fontSize, std::string key,
                 engine::Color color = style::Ink);

  engine::Text& text;

 private:
  LocalizedText _localized;
};
