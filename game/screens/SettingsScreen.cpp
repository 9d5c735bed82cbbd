/*
 * Builds the settings panel and wires its controls in three stages. The constructor lays out the
 * rows and ties their captions to localisation keys, Construct stores the services and connects
 * the language, back and page buttons, and OnShow brings the changing parts up to date and sets
 * the two switches' actions. Construct has to run before the first show, because OnShow reads the
 * audio provider through a pointer that is null until then.
 */
#include "game/screens/SettingsScreen.h"

#include <utility>

#include "game/screens/LanguageButton.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/Style.h"

namespace {

constexpr float kPanelHeight = 1320;
constexpr float kLinkHeight = 120;
constexpr float kBackHeight = 140;
// Tops are measured down from the panel's top edge, each from the row above. The three
// switch-sized rows are 180 apart, at 210, 390 and 570, so a change to one moves those below it.
constexpr float kSoundsTop = menu::FirstRowTop;
constexpr float kMusicTop = kSoundsTop + menu::RowHeight + menu::RowGap;
constexpr float kLanguageTop = kMusicTop + menu::RowHeight + menu::RowGap;
// A wider gap sets the page links apart from the rows above: 570 + 150 + 60 + 10 puts this one at
// 790, and the next at 940.
constexpr float kPrivacyTop = kLanguageTop + menu::RowHeight + 2 * menu::RowGap + 10;
constexpr float kTermsTop = kPrivacyTop + kLinkHeight + menu::RowGap;
// Counted from the panel's bottom instead, 1320 - 50 - 140 = 1130. The links end at 1060, so 70
// stays free; rows added above must fit in that or the panel must grow.
constexpr float kBackTop = kPanelHeight - menu::BottomMargin - kBackHeight;
constexpr float kIconSize = 104;
constexpr float kIconLeft = 36;
// The icon ends at 36 + 104 = 140, which leaves 30 before the text.
constexpr float kTextLeft = 170;  // right of the icon
constexpr float kTextRight = 40;

constexpr engine::Vec2 kRow{menu::RowWidth, menu::RowHeight};
constexpr engine::Vec2 kLink{menu::RowWidth, kLinkHeight};

void PlaceIcon(engine::Image& icon) {
  icon.Place({0, 0.5f}, {kIconLeft, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;  // the row takes the taps
}

// A row's caption, left of the row beside its icon.
engine::Text& AddCaption(engine::Node& row) {
  auto& caption = style::AddLabel(row, "label", style::BodyFont);
  caption.Stretch({kTextLeft, 0}, {-kTextRight, 0});
  caption.align = engine::TextAlign::Left;
  return caption;
}

// Fills the same strip as the row's caption but is aligned to the right, so the caption and the
// language name share one row from opposite ends.
engine::Text& AddSelectedLanguage(engine::Node& languageButton) {
  auto& text = style::AddLabel(languageButton, "selectedLanguageText", style::BodyFont, style::Gold);
  text.Stretch({kTextLeft, 0}, {-kTextRight, 0});
  text.align = engine::TextAlign::Right;
  text.bold = true;
  return text;
}

}  // namespace

SettingsScreen::SettingsScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Settings, bus, loop),
      _panel(menu::AddPanel(content, {menu::PanelWidth, kPanelHeight})),
      soundsButton(_panel, "soundsButton", bus, loop),
      musicButton(_panel, "musicButton", bus, loop),
      languageButton(style::AddButton(_panel, "languageButton", bus, loop, style::Lilac)),
      privacyPolicyButton(style::AddButton(_panel, "privacyPolicyButton", bus, loop, style::Teal)),
      termsOfServiceButton(style::AddButton(_panel, "termsOfServiceButton", bus, loop, style::Teal)),
      backButton(style::AddButton(_panel, "backButton", bus, loop)),
      selectedLanguageText(AddSelectedLanguage(languageButton)) {
  engine::Text& title = menu::AddTitle(_panel);
  Localize(title, "SettingsScreen.Title");
  // States the order of the panel's children outright, the buttons from top to bottom and then the
  // title, so that it does not hang on the order in which they were created.
  _panel.SetChildOrder({&soundsButton.button, &musicButton.button, &languageButton, &privacyPolicyButton,
                        &termsOfServiceButton, &backButton, &title});

  menu::PlaceRow(soundsButton.button, kSoundsTop, kRow);
  PlaceIcon(soundsButton.icon);
  Localize(AddCaption(soundsButton.button), "SettingsScreen.Sounds");

  menu::PlaceRow(musicButton.button, kMusicTop, kRow);
  PlaceIcon(musicButton.icon);
  Localize(AddCaption(musicButton.button), "SettingsScreen.Music");

  menu::PlaceRow(languageButton, kLanguageTop, kRow);
  PlaceIcon(languageButton.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Language.svg"}));
  Localize(AddCaption(languageButton), "SettingsScreen.Language");

  menu::PlaceRow(privacyPolicyButton, kPrivacyTop, kLink);
  Localize(style::AddLabel(privacyPolicyButton, "label", style::BodyFont), "SettingsScreen.PrivacyPolicy");
  menu::PlaceRow(termsOfServiceButton, kTermsTop, kLink);
  Localize(style::AddLabel(termsOfServiceButton, "label", style::BodyFont), "SettingsScreen.TermsOfService");

  menu::PlaceRow(backButton, kBackTop, {menu::RowWidth, kBackHeight});
  Localize(menu::AddBackLook(backButton), "SettingsScreen.Back");
}

// Only the addresses are kept, so all four services must outlive the screen. The click handlers
// are added to those already there, not swapped as SettingsButton::Init does, so call this once.
void SettingsScreen::Construct(AudioDataProvider& audioDataProvider, GameSettings& gameSettings,
                               engine::BrowserOpener& browser, const ServerAddress& serverAddress) {
  _audioDataProvider = &audioDataProvider;
  _gameSettings = &gameSettings;
  _browser = &browser;
  _serverAddress = &serverAddress;
  _subscriptions += languageButton.onClick.Add([this] {
    _bus.Publish(ChangeScreenMessage{ScreenId::Languages, true});
  });
  _subscriptions += backButton.onClick.Add([this] {
    ReturnToMain();
    _bus.Publish(EnableMainUIMessage{});
  });
  // The address is read at the click, not here, so a value put into the settings after this call
  // is still used.
  _subscriptions += privacyPolicyButton.onClick.Add([this] { OpenPage(_gameSettings->privacyPolicyURL); });
  _subscriptions += termsOfServiceButton.onClick.Add([this] { OpenPage(_gameSettings->termsOfServiceURL); });
}

// The language name's key depends on the current language, so it is chosen anew at each show,
// while the other captions keep the key they were given in the constructor.
void SettingsScreen::OnShow() {
  selectedLanguageText.SetLocalizationKey(LanguageButton::LocalizationKey(LocalizationProvider::Language()));
  RefreshSoundsIcon();
  RefreshMusicIcon();
  // The order matters: the status changes first, so that the icon is drawn from the new value and
  // whoever handles the message finds it already stored.
  soundsButton.Init([this] {
    _audioDataProvider->UpdateSoundsStatus();
    RefreshSoundsIcon();
    _bus.Publish(SoundButtonMessage{});
  });
  musicButton.Init([this] {
    _audioDataProvider->UpdateMusicStatus();
    RefreshMusicIcon();
    _bus.Publish(MusicButtonMessage{});  // the music starts or stops at once
  });
}

// Each LocalizedText lives on the heap because its language handler holds its address and it
// cannot be copied; when the vector grows, only the pointers move. The entries are kept as long as
// the screen, so the captions go on following the language.
void SettingsScreen::Localize(engine::Text& text, std::string key) {
  _texts.emplace_back(std::make_unique<LocalizedText>(text))
      ->SetLocalizationKey(std::move(key));
}

// Any stored number but 0 plays, so it shows as on too.
void SettingsScreen::RefreshSoundsIcon() {
  soundsButton.UpdateSprite(_audioDataProvider->GetSoundsStatus() != 0 ? activeSoundsSprite : disableSoundsSprite);
}

void SettingsScreen::RefreshMusicIcon() {
  musicButton.UpdateSprite(_audioDataProvider->GetMusicStatus() != 0 ? activeMusicSprite : disableMusicSprite);
}

void SettingsScreen::OpenPage(const std::string& pathOrUrl) { _browser->Open(_serverAddress->Url(pathOrUrl)); }
