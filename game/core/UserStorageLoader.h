#pragma once
// Keeps the save on the game server. Downloads it on every handshake answer (with the bearer
// token the answer carries), installs it as the current record, and from then on uploads the
// whole record after every change: one upload at a time, 5 seconds apart.
//
// What it guarantees beyond "the last upload wins":
// - the newest record is kept in the data folder (LocalSave) before each upload and at pause and
//   quit, and marked once the server acknowledged it. The next start uploads a record the server
//   never acknowledged before it downloads, and uses it over the downloaded one if that upload
//   failed too; a server that answers "no save" for a player whose acknowledged record the device
//   kept gets that record back. A kept record is only ever used for the player it belongs to;
// - a failed download (an error status, no connection, a time-out) is tried again, 2 seconds
//   later and then ever later up to a minute, until one succeeds, so the boot waiting for the
//   save goes on;
// - nothing is uploaded before a downloaded save has been installed and a token is known: a
//   record from before the download would overwrite the player's save on the server. Changes made
//   meanwhile stay queued;
// - each queued change uploads the record current at upload time, so the server never gets a
//   record older than one it already had from this game;
// - a failed upload is not dropped: it is tried again after the pause, or after the retry delay
//   once that has grown past it, until it succeeds;
// - pause, quit and a session restart upload the current record at once, without the pause, even
//   when no change was announced.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/net/Backoff.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "game/core/GameSettings.h"
#include "game/core/LocalSave.h"
#include "game/core/UserStorage.h"
#include "game/core/ServerAddress.h"

struct HandshakeRequest;

class UserStorageLoader {
 public:
  static constexpr double RetryDelay = 2.0;      // seconds before a failed request is first tried again
  static constexpr double MaxRetryDelay = 60.0;  // the delay doubles after each failure up to this

  // Listens for handshake answers, save changes, pause and quit at once.
  UserStorageLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http, const ServerAddress& server,
                    const GameSettings& gameSettings, const LocalSave& localSave);
  UserStorageLoader(const UserStorageLoader&) = delete;
  UserStorageLoader& operator=(const UserStorageLoader&) = delete;

  // Takes the token and downloads the save again (a running download gives way).
  void OnHandshakeRequest(const HandshakeRequest& message);
  // Makes `data` the current record and announces it.
  void OnStorageLoaded(UserStorage data);
  // Queues one upload of the record.
  void OnStorageRequest();
  // Keeps the current record on the device and uploads it now, without waiting out the pause.
  void UploadNow();

  // True while changes wait for an upload that can go out.
  bool HasPendingUploads() const { return CanUpload() && _queuedSaves > 0; }
  // True while the newest change is not on the server yet but can get there; the uploads still
  // queued behind it would only repeat it (quit waits for this, within a bound).
  bool HasUnsavedChanges() const { return CanUpload() && _storedChanges < _changes; }

  float saveInterval = 5;                  // pause after each upload, in seconds
  double downloadTimeout = 30;             // seconds a download may take, connecting included
  std::optional<std::string> accessToken;  // none until a handshake answer carried one
  bool isProcessingQueue = false;          // the upload routine runs

 private:
  bool CanUpload() const { return _saveLoaded && accessToken.has_value(); }
  std::string Authorization() const { return "Bearer " + accessToken.value_or(""); }
  engine::HttpRequest Upload(const std::string& stateText) const;
  void QueueChange();
  void ResumeUploads();
  void StartQueue();
  // The current record's text; none (logged) when it cannot be written.
  std::optional<std::string> CurrentRecordText() const;
  // Keeps the record on the device for this player, writing only what the file does not hold yet.
  void Keep(const std::string& stateText, bool acknowledged);
  void InstallKeptRecord(UserStorage record, const char* why);
  engine::Routine Download();
  engine::Routine UploadKeptRecord(std::string stateText, bool& acknowledged);
  engine::Routine ProcessQueue();
  engine::Routine UploadCurrentRecord();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::HttpClient& _http;
  const std::string _url;
  const LocalSave _localSave;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _download;
  engine::RoutineHandle _uploads;
  // One per change not yet on the server. Each uploads the record current when it goes out, so an
  // entry needs no record of its own; a failed one stays at the front.
  std::size_t _queuedSaves = 0;
  // Changes queued so far, and how many of them the latest successful upload carried.
  std::uint64_t _changes = 0;
  std::uint64_t _storedChanges = 0;
  bool _saveLoaded = false;
  std::string _userId;  // the player the handshake named; records are kept for them only
  // What the kept file holds, as this run last wrote it.
  std::string _keptText;
  bool _keptAcknowledged = false;
  engine::Backoff _downloadRetry{RetryDelay, MaxRetryDelay};
  engine::Backoff _uploadRetry{RetryDelay, MaxRetryDelay};
  double _pause = 0;  // before the next upload: the save interval, or longer after failures
  bool _uploading = false;        // a POST is in flight
  bool _waitingInterval = false;  // the routine sits in the pause after an upload
  bool _uploadNow = false;        // skip the next pause
};
