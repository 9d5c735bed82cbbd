#pragma once
// Shared fixture of the core-state tests: a fresh current save for every test and a recorder of
// the core messages in the order they were published.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"
#include "game/startup/ProcessState.h"

class MessageRecorder {
 public:
  explicit MessageRecorder(engine::Bus& bus) {
    _subscriptions += bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage& m) {
      _messages.push_back("Earned " + Name(m.type) + " " + std::to_string(m.count));
    });
    _subscriptions += bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage& m) {
      _messages.push_back("Wasted " + Name(m.type) + " " + std::to_string(m.count));
    });
    _subscriptions += bus.Subscribe<ResourceChanged>([this](const ResourceChanged& m) {
      _messages.push_back("Changed " + std::to_string(m.NewValue) + " " + Name(m.ResourceType));
    });
    _subscriptions += bus.Subscribe<StorageRequest>(
        [this](const StorageRequest&) { _messages.push_back("StorageRequest"); });
  }

  const std::vector<std::string>& Messages() const { return _messages; }
  void Clear() { _messages.clear(); }

 private:
  static std::string Name(ResourceType type) { return std::string(ToString(type)); }

  std::vector<std::string> _messages;
  engine::DisposableBag _subscriptions;
};

class CoreStateTest : public ::testing::Test {
 protected:
  // The current save is process-wide: no test may see another's.
  void SetUp() override { ProcessState::Reset(); }
  void TearDown() override { ProcessState::Reset(); }
  static void ResetSave() { UserStaticStorage::Replace(); }

  static UserStorage& Save() { return *UserStaticStorage::Current(); }

  engine::Bus bus;
  MessageRecorder recorder{bus};
};

template <class Param>
class CoreStateTestWithParam : public CoreStateTest, public ::testing::WithParamInterface<Param> {};
