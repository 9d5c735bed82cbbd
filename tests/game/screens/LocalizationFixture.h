#pragma once
// A clean localisation for each test: an empty save, no tables, English; the provider is reset
// again afterwards so nothing leaks into the next test. Counts the save requests and captures the
// log from the start.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/LocalizationProvider.h"
#include "game/startup/ProcessState.h"

class LocalizationFixture : public ::testing::Test {
 protected:
  LocalizationFixture() { ProcessState::Reset(); }
  ~LocalizationFixture() override { ProcessState::Reset(); }

  // Hands the files over and initialises, as composition and loading do.
  void Load(std::vector<LocalizationFile> files) {
    LocalizationProvider::SetLocalizationFiles(std::move(files));
    LocalizationProvider::Initialize(bus);
  }

  // The save's "current.language" entry as stored (prefix "", so "_current.language_"); none when absent.
  static std::optional<std::string> StoredLanguage() {
    const auto& values = UserStaticStorage::Current()->stringValues;
    const auto found = values.find(kLanguageKey);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  static void StoreLanguage(std::string name) { UserStaticStorage::Current()->stringValues[kLanguageKey] = name; }

  static constexpr const char* kLanguageKey = "_current.language_";

  engine::Bus bus;
  int storageRequests = 0;
  engine::Subscription counting =
      bus.Subscribe<StorageRequest>([this](const StorageRequest&) { ++storageRequests; });
  engine::LogCapture log;
};
