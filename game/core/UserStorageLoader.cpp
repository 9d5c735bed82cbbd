#include "game/core/UserStorageLoader.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "engine/log/ClipForLog.h"
#include "engine/log/Log.h"
#include "engine/net/Fetch.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorageJson.h"
#include "game/core/KestroTokenParser.h"
#include "game/core/StartupMessages.h"

namespace {

// The save record inside the server's answer {"state": "..."}; none when the state is missing or
// null: the server has no record of this player.
std::optional<UserStorage> ServedRecord(const std::string& body) {
  const nlohmann::json answer = engine::ParseJson(body, "save answer");
  if (answer.is_object() && answer.value("state", nlohmann::json()).is_null()) return std::nullopt;
  return UserStorageFromJsonText(engine::RequireField<std::string>(answer, "state", "save answer"));
}

void LogFailure(const std::string& what, const engine::HttpResponse& response) {
  engine::Log::Error(what + response.error);
  engine::Log::Error("Ответ сервера: " + engine::ClipForLog(response.body));
}

}  // namespace

UserStorageLoader::UserStorageLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                                     const ServerAddress& server, const GameSettings& gameSettings,
                                     const LocalSave& localSave)
    : _bus(bus), _loop(loop), _http(http), _url(server.Url(gameSettings.userStorageURL)), _localSave(localSave) {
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
  _userId = KestroTokenParser::ExtractUserId(message.message);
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
  if (!_saveLoaded) return;  // before the download the record is not the player's yet
  // At once: the process may end before the upload gets through.
  if (const auto text = CurrentRecordText()) Keep(*text, false);
  if (!CanUpload()) return;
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

std::optional<std::string> UserStorageLoader::CurrentRecordText() const {
  try {
    return ToJsonText(*UserStaticStorage::Current());
  } catch (const SaveFormatError& e) {
    engine::Log::Error("Ошибка сохранения: " + std::string(e.what()));
    return std::nullopt;
  }
}

void UserStorageLoader::Keep(const std::string& stateText, bool acknowledged) {
  if (_userId.empty()) return;  // nobody to keep it for
  // The server already has exactly this record, or the file holds it as asked.
  if (stateText == _keptText && (_keptAcknowledged || !acknowledged)) return;
  _localSave.Write(_userId, stateText, acknowledged);
  _keptText = stateText;
  _keptAcknowledged = acknowledged;
}

engine::HttpRequest UserStorageLoader::Upload(const std::string& stateText) const {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = _url;
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", Authorization()}};
  request.body = nlohmann::json{{"state", stateText}}.dump();
  return request;
}

// The kept record is newer than the server's, or the server lost the player's: it becomes the
// current record and goes to the server.
void UserStorageLoader::InstallKeptRecord(UserStorage record, const char* why) {
  engine::Log::Warning(std::string(why) + ": the record kept on this device is used and uploaded");
  OnStorageLoaded(std::move(record));
  OnStorageRequest();
}

engine::Routine UserStorageLoader::Download() {
  // Only for the run's first save: from then on the record in memory is the newest there is.
  std::optional<LocalRecord> kept = _saveLoaded ? std::nullopt : _localSave.Read(_userId);
  // Before anything replaces it: what the server never acknowledged goes up first.
  if (kept && !kept->acknowledged && accessToken) {
    co_await UploadKeptRecord(ToJsonText(kept->record), kept->acknowledged);
  }
  engine::HttpResponse response;
  for (;;) {
    engine::HttpRequest request;
    request.url = _url;
    request.headers = {{"Authorization", Authorization()}};
    request.timeoutSeconds = downloadTimeout;
    co_await engine::Fetch(_http, std::move(request), response);
    if (response.Succeeded()) break;
    LogFailure("Ошибка загрузки: ", response);
    co_await engine::WaitSeconds(_downloadRetry.Next());
  }
  _downloadRetry.Reset();
  std::optional<UserStorage> served;
  std::string servedText;
  try {
    served = ServedRecord(response.body);
    if (served) servedText = ToJsonText(*served);
  } catch (const std::exception& e) {
    engine::Log::Info("Ошибка при разборе состояния: " + engine::ClipForLog(e.what()));  // may quote the answer
    co_return;
  }
  engine::Log::Info("UserStorage загружен");
  if (kept && !kept->acknowledged) {
    InstallKeptRecord(std::move(kept->record), "The server did not take the newest record");
  } else if (kept && !served) {
    InstallKeptRecord(std::move(kept->record), "The server has no save for this player");
  } else {
    if (served) Keep(servedText, true);  // before services change it on the announcement
    OnStorageLoaded(served.value_or(UserStorage{}));
  }
}

engine::Routine UserStorageLoader::UploadKeptRecord(std::string stateText, bool& acknowledged) {
  engine::HttpRequest request = Upload(stateText);
  engine::HttpResponse response;
  co_await engine::Fetch(_http, std::move(request), response);
  if (!response.Succeeded()) {
    LogFailure("Ошибка сохранения: ", response);
    co_return;
  }
  acknowledged = true;
  Keep(stateText, true);
}

engine::Routine UserStorageLoader::ProcessQueue() {
  while (_queuedSaves > 0 && CanUpload()) {
    co_await UploadCurrentRecord();
    if (std::exchange(_uploadNow, false)) continue;
    _waitingInterval = true;
    co_await engine::WaitSeconds(_pause);
    _waitingInterval = false;
  }
  isProcessingQueue = false;
}

engine::Routine UserStorageLoader::UploadCurrentRecord() {
  _pause = saveInterval;
  // Serialised now, not when queued: the upload carries the latest state.
  const std::optional<std::string> stateText = CurrentRecordText();
  if (!stateText) {
    // Sending it again cannot help until the record changes, which queues a new upload.
    --_queuedSaves;
    co_return;
  }
  Keep(*stateText, false);  // a failed upload or a quit must not lose it
  const std::uint64_t carried = _changes;
  engine::HttpRequest request = Upload(*stateText);
  engine::HttpResponse response;
  _uploading = true;
  co_await engine::Fetch(_http, std::move(request), response);
  _uploading = false;
  if (response.Succeeded()) {
    --_queuedSaves;
    _storedChanges = carried;
    _uploadRetry.Reset();
    if (*stateText == _keptText) Keep(*stateText, true);  // unless a newer one was kept meanwhile
    co_return;
  }
  LogFailure("Ошибка сохранения: ", response);
  _pause = std::max<double>(saveInterval, _uploadRetry.Next());
}
