// The cache of live credentials in front of the store.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "server/Credentials.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"

namespace server {
namespace {

class CredentialCacheTest : public testing::Test {
 protected:
  CredentialCacheTest() : store(OpenStore("sqlite:" + (dir / "heartline.db").string())) { store->Migrate(); }

  engine::TempDir dir;
  std::unique_ptr<Store> store;
};

// Each step asks the same cache, in order: what it answers must be what the store would.
TEST_F(CredentialCacheTest, AnswersAsTheStoreWould) {
  CredentialCache tokens(*store, CredentialKind::GameToken, 2);
  store->AddCredential(CredentialKind::GameToken, "ann", "user-ann", 100);
  store->AddCredential(CredentialKind::PlatformSession, "session", "user-ann", 100);

  struct Step {
    const char* hash;
    UnixSeconds now;
    std::optional<std::string> user;
    const char* addedBefore = nullptr;  // a token issued just before this step
  };
  for (const Step& step : {
           Step{"ann", 10, "user-ann"},
           Step{"ann", 99, "user-ann"},
           Step{"ann", 100, std::nullopt},  // dead at its deadline, though seen live
           Step{"ann", 50, "user-ann"},     // the store still holds it
           Step{"session", 10, std::nullopt},  // another kind
           Step{"bob", 10, std::nullopt},
           Step{"bob", 10, "user-bob", "bob"},  // unknown a moment ago, issued since
           Step{"cid", 10, "user-cid", "cid"},  // past the cache's size
           Step{"ann", 10, "user-ann"},
           Step{"bob", 10, "user-bob"},
           Step{"cid", 10, "user-cid"},
       }) {
    if (step.addedBefore) {
      store->AddCredential(CredentialKind::GameToken, step.addedBefore, std::string("user-") + step.addedBefore, 100);
    }
    EXPECT_EQ(tokens.FindUser(step.hash, step.now), step.user) << step.hash << " at " << step.now;
  }
}

}  // namespace
}  // namespace server
