/*
 * Builds the consent panel hidden, shows it on request and turns its three buttons into two page
 * openings and one acceptance. The constructor only creates and lays out nodes; Construct supplies
 * the settings, server and browser and connects the events, so until it has run the popup neither
 * appears nor reacts. Accepting writes the status that MainSceneLoader reads at its start and then
 * publishes the same release message it would have sent itself.
 */
#include "game/startup/PrivacyPoliticsPopup.h"

#include "game/screens/Style.h"
#include "game/startup/MainSceneLoader.h"
#include "game/core/StartupMessages.h"

namespace {

constexpr engine::Vec2 kPanelSize{920, 1300};
constexpr engine::Vec2 kButtonSize{720, 130};

}  // namespace

// Initialisers follow the declaration order in the class: the panel comes before its buttons, and
// the buttons before the labels placed inside them.
PrivacyPoliticsPopup::PrivacyPoliticsPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(parent.AddChild("PrivacyPoliticsPopup")),
      background(root.AddChild<engine::Image>("background")),
      content(style::AddPanel(root, "content")),
      privacyPolicyButton(style::AddButton(content, "privacyPolicyButton", bus, loop, style::Lilac)),
      termsOfServiceButton(style::AddButton(content, "termsOfServiceButton", bus, loop, style::Lilac)),
      acceptButton(style::AddButton(content, "acceptButton", bus, loop)),
      _bus(bus),
      _status(bus, ""),
      _title(content, "title", style::TitleFont, "PrivacyPopup.Title"),
      _message(content, "message", style::BodyFont, "PrivacyPopup.Message", style::Mist),
      _privacyPolicyLabel(privacyPolicyButton, "label", style::ButtonFont, "PrivacyPopup.PrivacyPolicyButton"),
      _termsOfServiceLabel(termsOfServiceButton, "label", style::ButtonFont, "PrivacyPopup.TermsOfServiceButton"),
      _acceptLabel(acceptButton, "label", style::ButtonFont, "PrivacyPopup.AcceptButton") {
  root.SetChildOrder({&background, &content});  // the dim beneath the panel
  content.SetChildOrder({&privacyPolicyButton, &termsOfServiceButton, &acceptButton, &_title.text, &_message.text});
  root.Stretch();
  // Hidden until ShowPrivacyPolicyPopup.
  background.active = false;
  // Only the dim and the panel are switched off; root itself stays active, so showing the popup
  // means enabling these two.
  content.active = false;
  background.Stretch();
  background.color = style::Dim;
  content.Place({0.5f, 0.5f}, {0, 0}, kPanelSize);
  // Offsets run inward from the anchored edge: positive from the top (anchor y 0), negative from
  // the bottom (anchor y 1).
  _title.text.Place({0.5f, 0}, {0, 70}, {820, 100});
  _message.text.Place({0.5f, 0}, {0, 200}, {820, 500});
  // The two page buttons are 150 apart and 130 high, which leaves a gap of 20; the accept button
  // is 200 further on, with a gap of 70 that sets it apart.
  privacyPolicyButton.Place({0.5f, 1}, {0, -440}, kButtonSize);
  termsOfServiceButton.Place({0.5f, 1}, {0, -290}, kButtonSize);
  acceptButton.Place({0.5f, 1}, {0, -90}, kButtonSize);
}

void PrivacyPoliticsPopup::Construct(const GameSettings& gameSettings, const ServerAddress& server,
                                     engine::BrowserOpener& browser) {
  // Kept by address and used on later clicks, so these objects must outlive the popup.
  _gameSettings = &gameSettings;
  _server = &server;
  _browser = &browser;
  _subscriptions += _bus.Subscribe<ShowPrivacyPolicyPopup>([this](const ShowPrivacyPolicyPopup&) {
    content.active = true;
    background.active = true;
  });
  // The address is looked up at the click, not copied here.
  _subscriptions += privacyPolicyButton.onClick.Add([this] { Open(_gameSettings->privacyPolicyURL); });
  _subscriptions += termsOfServiceButton.onClick.Add([this] { Open(_gameSettings->termsOfServiceURL); });
  _subscriptions += acceptButton.onClick.Add([this] { Accept(); });
}

// Url turns a server path into a full address and leaves a whole address as it is.
void PrivacyPoliticsPopup::Open(const std::string& pathOrUrl) { _browser->Open(_server->Url(pathOrUrl)); }

// Releasing the game takes the loading view away, this popup with it: nothing here may run after
// the publish.
void PrivacyPoliticsPopup::Accept() {
  // Key and value must match the check in MainSceneLoader::Start, or the popup would come up
  // again.
  _status.Set(MainSceneLoader::PrivacyPolicyStatusKey, 1);
  _bus.Publish(LoadMainSceneMessage{});
}
