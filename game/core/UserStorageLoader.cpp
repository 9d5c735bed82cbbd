#include "game/core/UserStorageLoader.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/net/Fetch.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorageJson.h"
#include "game/core/KestroTokenParser.h"
#include "game/core/StartupMessages.h"

namespace {

// The save record's text inside the server's answer {"state": "..."}; a missing or null state is
// a new player's empty record.
std::string StateText(const std::string& body) {
  const nlohmann::json answer = engine::ParseJson(body, "save answer");
  return engine::OptionalField<std::string>(answer, "state", "save answer", "{}");
}

}  // namespace

UserStorageLoader::UserStorageLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                                     const ServerAddress& server, const GameSettings& gameSettings)
    : _bus(bus), _loop(loop), _http(http), _url(server.Url(gameSettings.userStorageURL)) {
  _subscriptions += bus.Subscribe<HandshakeRequest>([this](const HandshakeRequest& m) { OnHandshakeRequest(m); });
  _subscriptions += bus.Subscribe<StorageRequest>([this](const StorageRequest&) { OnStorageRequest(); });
  _subscriptions += bus.Subscribe<ApplicationPauseMessage>([this](const ApplicationPauseMessage& m) {
    if (m.pause) UploadNow();
  });
  _subscriptions += bus.Subscribe<ApplicationQuitMessage>([this](const ApplicationQuitMessage&) { UploadNow(); });
  _subscriptions += bus.Subscribe<RestartSessionRequest>([this](const RestartSessionRequest&) { UploadNow(); });
}

void UserStorageLoader::OnHandshakeRequest(const HandshakeRequest& message) {
  accessToken = KestroTokenParser::ExtractToken(message.message);
  _download = _loop.Start(Download());
  ResumeUploads();
}

void UserStorageLoader::OnStorageLoaded(UserStorage data) {
  engine::Log::Info("Загрузка завершена!");
  UserStaticStorage::Replace(std::move(data));
  _saveLoaded = true;
  // The upload in flight carries the record just replaced; the server must end on this one.
  if (_uploading) QueueChange();
  _bus.Publish(ServerDataLoadedRequest{});
  ResumeUploads();
}

void UserStorageLoader::OnStorageRequest() {
  QueueChange();
  ResumeUploads();
}

void UserStorageLoader::UploadNow() {
  if (!CanUpload()) return;  // before the download the record is not the player's yet
  // The current record goes out even when no change was announced: the starting wallet, for one,
  // is seeded without a save request.
  if (_queuedSaves == 0) QueueChange();
  if (!isProcessingQueue || _waitingInterval) {
    StartQueue();  // no request in flight: cutting the pause short loses nothing
  } else {
    _uploadNow = true;  // the upload in flight goes on; the next one follows without the pause
  }
}

void UserStorageLoader::QueueChange() {
  ++_queuedSaves;
  ++_changes;
}

void UserStorageLoader::ResumeUploads() {
  if (!isProcessingQueue && _queuedSaves > 0 && CanUpload()) StartQueue();
}

void UserStorageLoader::StartQueue() {
  isProcessingQueue = true;
  _waitingInterval = false;
  _uploadNow = false;
  _uploads = _loop.Start(ProcessQueue());
}

engine::Routine UserStorageLoader::Download() {
  engine::HttpResponse response;
  for (;;) {
    engine::HttpRequest request;
    request.url = _url;
    request.headers = {{"Authorization", Authorization()}};
    request.timeoutSeconds = downloadTimeout;
    co_await engine::Fetch(_http, std::move(request), response);
    if (response.Succeeded()) break;
    engine::Log::Error("Ошибка загрузки: " + response.error);
    engine::Log::Error("Ответ сервера: " + response.body);
    co_await engine::WaitSeconds(RetryDelay);
  }
  UserStorage data;
  try {
    data = UserStorageFromJsonText(StateText(response.body));
  } catch (const std::exception& e) {
    engine::Log::Info("Ошибка при разборе состояния: " + std::string(e.what()));
    co_return;
  }
  engine::Log::Info("UserStorage загружен");
  OnStorageLoaded(std::move(data));
}

engine::Routine UserStorageLoader::ProcessQueue() {
  while (_queuedSaves > 0 && CanUpload()) {
    co_await UploadCurrentRecord();
    if (std::exchange(_uploadNow, false)) continue;
    _waitingInterval = true;
    co_await engine::WaitSeconds(saveInterval);
    _waitingInterval = false;
  }
  isProcessingQueue = false;
}

engine::Routine UserStorageLoader::UploadCurrentRecord() {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = _url;
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", Authorization()}};
  try {
    // Serialised now, not when queued: the upload carries the latest state.
    const nlohmann::json envelope = {{"state", ToJsonText(*UserStaticStorage::Current())}};
    request.body = envelope.dump();
  } catch (const SaveFormatError& e) {
    // Sending it again cannot help until the record changes, which queues a new upload.
    engine::Log::Error("Ошибка сохранения: " + std::string(e.what()));
    --_queuedSaves;
    co_return;
  }
  const std::uint64_t carried = _changes;
  engine::HttpResponse response;
  _uploading = true;
  co_await engine::Fetch(_http, std::move(request), response);
  _uploading = false;
  if (response.Succeeded()) {
    --_queuedSaves;
    _storedChanges = carried;
    co_return;
  }
  engine::Log::Error("Ошибка сохранения: " + response.error);
  engine::Log::Error("Ответ сервера: " + response.body);
}
