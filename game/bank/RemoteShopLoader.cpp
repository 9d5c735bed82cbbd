/*
 * Runs one routine that fetches the catalogue, parses it and publishes it, looping until that
 * works once. Transport and parse failures share the same log line and the same wait.
 */
#include "game/bank/RemoteShopLoader.h"

#include <exception>
#include <optional>
#include <utility>

#include "engine/log/ClipForLog.h"
#include "engine/log/Log.h"
#include "engine/net/Fetch.h"
#include "protocol/RemoteShopJson.h"
#include "game/core/StartupMessages.h"

RemoteShopLoader::RemoteShopLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                                   const ServerAddress& server)
    : shopUrl(server.Url("/v1/shop")), _bus(bus), _loop(loop), _http(http) {}

void RemoteShopLoader::Start() { _download = _loop.Start(Download()); }

engine::Routine RemoteShopLoader::Download() {
  for (;;) {
    // Built anew on each pass, since Fetch is handed the request by move.
    engine::HttpRequest request;
    request.url = shopUrl;
    engine::HttpResponse response;
    co_await engine::Fetch(_http, std::move(request), response);
    // The message is carried out of the catch block because C++ allows no co_await inside a
    // handler; the wait has to come after it.
    std::string error = response.error;
    std::optional<RemoteShopResponseData> catalogue;
    if (response.Succeeded()) {
      try {
        catalogue = ParseRemoteShopResponse(response.body);
      } catch (const std::exception& e) {
        // A broken catalogue is a failed download: the loading screen waits for a good one.
        error = e.what();
      }
    }
    if (catalogue) {
      engine::Log::Info("Получены данные магазина:");
      // The catalogue goes out before the message that says the items are loaded, so whoever acts
      // on the second can count on the first having been published.
      _bus.Publish(RemoteShopLoadRequest{std::move(*catalogue)});
      _bus.Publish(ShopItemsLoadedRequest{});
      co_return;
    }
    engine::Log::Error("Ошибка загрузки данных: " + engine::ClipForLog(error));  // may quote the answer
    co_await engine::WaitSeconds(RetryDelay);
  }
}
