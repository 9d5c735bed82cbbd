#pragma once
// Text by key in the current language, from the translation tables shipped under
// content/Localization/ (one or more ';'-separated files, read in file-name order):
//
//   key;English;Russian                   header: the first cell is ignored, then language names
//   SettingsScreen.Title;Settings;Настройки
//   PrivacyPopup.Message;Line one\nLine two   "\n" (backslash, n) is a line break
//
// Lines end with a line feed (a carriage return before it is dropped); there is no quoting, so a
// text cannot hold ';'. Lines with fewer than two cells are skipped; an entry fills only the
// languages it has cells for; cells past the header's languages are ignored. A column whose
// header cell is empty or no GameLanguage name (logged) is skipped. A byte order mark lands in
// the header's first cell, which is ignored anyway.
//
// Static, as the interface is used from everywhere: the game hands the files over at composition
// (SetLocalizationFiles), the loading routine calls Initialize once the save is installed, and the
// language screen calls SetLanguage.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/screens/GameLanguage.h"

// One translation file as shipped: its name (for log lines) and its whole text.
struct LocalizationFile {
  std::string name;
  std::string text;
};

class LocalizationProvider {
 public:
  static constexpr std::string_view localizationsPath = "Localization";
  static constexpr char separator = ';';
  static constexpr char lineBreak = '\n';
  static constexpr std::string_view langStorageKey = "current.language";

  // Every ".csv" file of `folder`, in file-name order; none when the folder is missing. Throws
  // engine::DataError naming a file that cannot be read.
  static std::vector<LocalizationFile> ReadLocalizationFiles(const std::filesystem::path& folder);

  // The files Initialize parses; kept until replaced.
  static void SetLocalizationFiles(std::vector<LocalizationFile> files);

  // ParseLocalizations, then SetDefaultLanguage. From now on a language change is saved through
  // `bus`, which must outlive the next Initialize or ProcessState::Reset.
  static void Initialize(engine::Bus& bus);

  // Rebuilds the tables from the files. A key met again for a language logs an error and the later
  // text wins.
  static void ParseLocalizations();
  // Applies the stored language ("" reads as English). The stored value is only read: a player
  // who never chose keeps an untouched save.
  static void SetDefaultLanguage();

  static GameLanguage Language();
  // Saves the member name under "current.language" (one StorageRequest once initialised), then
  // tells every listener.
  static void SetLanguage(GameLanguage language);

  // Runs `callback` after every language change until the subscription ends.
  [[nodiscard]] static engine::Subscription OnLocalizationChanged(std::function<void()> callback);

  // The languages of the tables, in the order they were first met.
  static std::vector<GameLanguage> GetAvaliableLanguages();

  // The text, or (logged as a warning) the key itself when the language, the key or its text is
  // missing; "" for an empty key.
  static std::string GetText(std::string_view localizationKey, GameLanguage lang);
  static std::string GetText(std::string_view localizationKey);

 private:
  friend class ProcessState;  // puts the language back with the rest of the process's state
  // As a new process has it: no files, no tables, English, nothing saved, no listeners.
  static void Reset();
};
