#pragma once
// The privacy popup of the first start: the privacy policy and the terms of service, each opened
// in the system browser, and the accept button that stores the acceptance and releases the game.
// It is part of the loading view and goes away with it.
//
//   PrivacyPoliticsPopup popup(loadCanvasRoot, bus, loop);
//   registry.Inject(popup, &PrivacyPoliticsPopup::Construct);  // shown on ShowPrivacyPolicyPopup

#include <string>

#include "engine/bus/Bus.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/core/TypedStorage.h"
#include "game/screens/ButtonScalable.h"
#include "game/core/GameSettings.h"
#include "game/startup/LocalizedLabel.h"
#include "game/core/ServerAddress.h"

class PrivacyPoliticsPopup {
 public:
  // The view, hidden, as the last child of `parent` (so above the rest of it).
  PrivacyPoliticsPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  PrivacyPoliticsPopup(const PrivacyPoliticsPopup&) = delete;
  PrivacyPoliticsPopup& operator=(const PrivacyPoliticsPopup&) = delete;

  // Shows the popup on ShowPrivacyPolicyPopup and wires its buttons. The pages' addresses are
  // paths on the game server (or whole addresses, kept as they are).
  void Construct(const GameSettings& gameSettings, const ServerAddress& server, engine::BrowserOpener& browser);

  engine::Node& root;
  engine::Image& background;  // dims the loading view behind the popup
  engine::Image& content;
  ButtonScalable& privacyPolicyButton;
  ButtonScalable& termsOfServiceButton;
  ButtonScalable& acceptButton;

 private:
  void Open(const std::string& pathOrUrl);
  void Accept();

  engine::Bus& _bus;
  IntStorage<std::string> _status;
  const GameSettings* _gameSettings = nullptr;
  const ServerAddress* _server = nullptr;
  engine::BrowserOpener* _browser = nullptr;
  LocalizedLabel _title;
  LocalizedLabel _message;
  LocalizedLabel _privacyPolicyLabel;
  LocalizedLabel _termsOfServiceLabel;
  LocalizedLabel _acceptLabel;
  engine::DisposableBag _subscriptions;
};
