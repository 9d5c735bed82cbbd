#include "game/core/LocalSave.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "game/core/UserStorageJson.h"

std::optional<LocalRecord> LocalSave::Read(std::string_view userId) const {
  std::error_code error;
  if (_file.empty() || userId.empty() || !std::filesystem::exists(_file, error)) return std::nullopt;
  std::string owner;
  LocalRecord kept;
  try {
    const nlohmann::json file = engine::ParseJson(engine::ReadTextFile(_file), _file.string());
    if (!file.is_object()) throw engine::DataError("not a JSON object");
    owner = file.at("user_id").get<std::string>();
    kept.record = UserStorageFromJsonText(file.at("state").get<std::string>());
    kept.acknowledged = file.at("acknowledged").get<bool>();
  } catch (const std::exception& e) {
    MoveAside(e.what());
    return std::nullopt;
  }
  if (owner != userId) {
    engine::Log::Info("The record kept on this device is another player's: not used");
    return std::nullopt;
  }
  return kept;
}

void LocalSave::Write(std::string_view userId, std::string_view stateText, bool acknowledged) const {
  if (_file.empty()) return;
  const nlohmann::json file = {{"user_id", userId}, {"state", stateText}, {"acknowledged", acknowledged}};
  try {
    engine::WriteFileAtomically(_file, file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } catch (const engine::DataError& e) {
    engine::Log::Error(std::string("The record was not kept on this device: ") + e.what());
  }
}

void LocalSave::MoveAside(const std::string& reason) const {
  try {
    const std::filesystem::path aside = engine::MoveAsideCorrupt(_file);
    engine::Log::Warning("The record kept on this device is unreadable (" + reason + "); moved aside to " +
                         aside.string());
  } catch (const engine::DataError& e) {
    engine::Log::Error("The record kept on this device is unreadable (" + reason + ") and " + e.what());
  }
}
