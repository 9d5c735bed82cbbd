/*
 * Builds the no-connection screen once, a dimmed background under a centred panel, and leaves
 * opening and closing to BaseScreen.
 */
#include "game/startup/InternetConnectionPopup.h"

#include "game/screens/Style.h"

InternetConnectionPopup::InternetConnectionPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::InternetConnection, bus, loop),
      background(content.AddChild<engine::Image>("background")),
      panel(style::AddPanel(content, "panel")),
      _title(panel, "title", style::TitleFont, "InternetConnection.Title"),
      _message(panel, "message", style::BodyFont, "InternetConnection.Message", style::Mist) {
  content.SetChildOrder({&background, &panel});  // the dim beneath the panel
  panel.SetChildOrder({&_title.text, &_message.text});
  background.Stretch();
  background.color = style::Dim;
  panel.Place({0.5f, 0.5f}, {0, 0}, {900, 640});
  _title.text.Place({0.5f, 0}, {0, 70}, {820, 100});
  // The title ends at 70 + 100 = 170, so the message starts 30 below it and ends at 580 of the
  // panel's 640.
  _message.text.Place({0.5f, 0}, {0, 200}, {820, 380});
}
