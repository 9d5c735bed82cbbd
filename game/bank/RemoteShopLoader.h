#pragma once
// Downloads the shop catalogue from the game server at start and hands it to the content store
// (RemoteShopLoadRequest), then tells the loading routine (ShopItemsLoadedRequest). A failed
// download, or an answer that is not a readable catalogue, is logged and tried again 2 seconds
// later, for as long as it takes.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "game/core/ServerAddress.h"

class RemoteShopLoader {
 public:
  static constexpr double RetryDelay = 2.0;  // seconds

  RemoteShopLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http, const ServerAddress& server);
  RemoteShopLoader(const RemoteShopLoader&) = delete;
  RemoteShopLoader& operator=(const RemoteShopLoader&) = delete;

  // Starts the download (again, when called again).
  void Start();

  const std::string shopUrl;

 private:
  engine::Routine Download();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::HttpClient& _http;
  engine::RoutineHandle _download;
};
