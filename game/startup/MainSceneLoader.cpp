/*
 * Publishes either the game's release or the popup request, depending on the stored acceptance,
 * and then reports analytics step 5.
 */
#include "game/startup/MainSceneLoader.h"

#include "game/core/AnalyticEventMessage.h"
#include "game/core/StartupMessages.h"

MainSceneLoader::MainSceneLoader(engine::Bus& bus) : _bus(bus), privacyPolicyStatus(bus, "") {}

void MainSceneLoader::Start() {
  // Only a stored 1 counts as acceptance.
  if (privacyPolicyStatus.Get(PrivacyPolicyStatusKey) == 1) {
    _bus.Publish(LoadMainSceneMessage{});
  } else {
    _bus.Publish(ShowPrivacyPolicyPopup{});
  }
  _bus.Publish(AnalyticEventMessage{.analyticEventType = AnalyticEventType::LoadingGameComplete, .step_id = 5});
}
