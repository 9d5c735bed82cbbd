#pragma once
// Where the server keeps what must survive it: devices of the platform stand-in, sessions and
// game tokens (as hashes only), saves, and analytics events. The server itself keeps no state,
// so several processes can share one PostgreSQL store.
//
// Every call is atomic (saves of several players may share one transaction): when it returns,
// what it wrote is durable. Calls may come from several request threads at once; an
// implementation is safe to share between them.
// Failures of the database itself throw StoreError.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Seconds since the Unix epoch, on the server's (possibly offset) clock.
using UnixSeconds = std::int64_t;

struct Device {
  std::string deviceId;
  std::string secretHash;  // SHA-256 of the device secret, hex
  std::string userId;
};

enum class CredentialKind { PlatformSession, GameToken };

struct Credential {
  std::string userId;
  UnixSeconds expiresAt = 0;  // dead from then on
};

struct AnalyticsEvent {
  std::string userId;
  std::string eventType;
  std::string eventJson;  // the event as received, one JSON object
  UnixSeconds receivedAt = 0;
};

// An event as read back, with its place in the order the events were stored.
struct StoredAnalyticsEvent {
  std::int64_t id = 0;  // larger for a later batch, and for a later event within one
  AnalyticsEvent event;
};

// A value bound to a query's placeholder, and a row read back: each cell as text, none for NULL.
using QueryValue = std::variant<std::int64_t, std::string>;
using QueryRow = std::vector<std::optional<std::string>>;

class Store {
 public:
  virtual ~Store() = default;

  // Creates the tables when they are missing, and the columns a database made by an older server
  // lacks (filling them in for the events it holds); safe to call on every start.
  virtual void Migrate() = 0;

  virtual std::optional<Device> FindDevice(const std::string& deviceId) = 0;
  // False when the device id is taken (a concurrent first sign-in won): nothing is changed.
  virtual bool AddDevice(const Device& device) = 0;

  virtual void AddCredential(CredentialKind kind, const std::string& hash, const std::string& userId,
                             UnixSeconds expiresAt) = 0;
  // The credential, when it exists, is of that kind and has not expired at `now`.
  virtual std::optional<Credential> FindCredential(CredentialKind kind, const std::string& hash, UnixSeconds now) = 0;
  // The user of that credential, as above.
  std::optional<std::string> FindCredentialUser(CredentialKind kind, const std::string& hash, UnixSeconds now);

  // Deletes up to `limit` credentials that are dead at `now`; returns how many it deleted (fewer
  // than `limit`: none are left). In small steps, so requests are not held up behind a long delete.
  virtual std::int64_t DeleteExpiredCredentials(UnixSeconds now, std::int64_t limit) = 0;

  // The last stored save text of a user, or none for a new player.
  virtual std::optional<std::string> LoadSave(const std::string& userId) = 0;
  // Replaces the user's save (insert or update) and returns once it is durable.
  virtual void StoreSave(const std::string& userId, const std::string& state, UnixSeconds now) = 0;

  // Appends a batch atomically: all events or none.
  virtual void AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) = 0;
  virtual std::int64_t CountAnalyticsEvents() = 0;
  // Deletes up to `limit` events received before `cutoff`; returns how many, as above.
  virtual std::int64_t DeleteAnalyticsEventsBefore(UnixSeconds cutoff, std::int64_t limit) = 0;
  // The events stored after the one with id `afterId` (0: from the first), in the order they were
  // stored, at most `limit` of them; page on with the last id read. (With several servers writing
  // at once, PostgreSQL may show a batch only after a later one with larger ids: read back once
  // the writers are done.)
  virtual std::vector<StoredAnalyticsEvent> ReadAnalyticsEvents(std::int64_t afterId, std::int64_t limit) = 0;

  // A read-only query in the SQL both stores speak, its values bound to its "?" placeholders in
  // order (never written into the text). The analytics events' table has, beside the columns of
  // AnalyticsEvent, those of EventFacts (store/EventFacts.h): day, amount and item.
  virtual std::vector<QueryRow> Query(std::string_view sql, const std::vector<QueryValue>& values) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); throws StoreError for anything else
// or when the database cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& uri);

}  // namespace server
