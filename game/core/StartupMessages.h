#pragma once
// Bus messages of start-up and the server link: loading progress, sign-in, server time,
// application events and the hand-over of loaded content and the shop catalogue.

#include <functional>
#include <string>

#include "protocol/RemoteShopResponseData.h"
#include "game/core/LoadedContentData.h"

// Fills the loading bar to value (0 to 1) over duration seconds.
struct LoadGameProgressMessage {
  float value = 0.0f;
  float duration = 0.0f;
};

// The game proper begins.
struct LoadMainSceneMessage {};

struct ShowPrivacyPolicyPopup {};

// The game server's handshake payload: JSON with "token" and "user_id".
struct HandshakeRequest {
  std::string message{};
};

// One fetch of the server time ended; only a success counts for loading.
struct DateTimeLoaderMessage {
  bool isSucces = false;
};

struct ApplicationFocusMessage {
  bool focus = false;  // gained (true) or lost (false)
};

struct ApplicationPauseMessage {
  bool pause = false;
};

// The application is quitting.
struct ApplicationQuitMessage {};

// A key of the keyboard went down, named as the platform names it ("F12", "Escape", "A").
struct KeyPressedMessage {
  std::string key;
};

// The session starts again from the boot sequence once the current record and the analytics
// events are on the server (after a progress reset, so nothing reads a half-wiped record).
struct RestartSessionRequest {};

// action runs only when the connection check succeeds.
struct CheckInternetConnectionMessage {
  std::function<void()> action{};
};

struct MainLoadedContentRequest {
  MainLoadedContentData dataRequest{};
};

struct MainLoadedBackgroundRequest {
  MainLoadedBackgroundData dataRequest{};
};

struct AnimatedLoadedContentRequest {
  AnimatedLoadedContentData dataRequest{};
};

struct DefaultLoadedContentRequest {
  DefaultLoadedContentData dataRequest{};
};

struct DefaultLoadedBackgroundRequest {
  DefaultLoadedBackgroundData dataRequest{};
};

// The downloaded shop catalogue, for the content store.
struct RemoteShopLoadRequest {
  RemoteShopResponseData loadedShop{};
};

// The shop catalogue is available.
struct ShopItemsLoadedRequest {};
