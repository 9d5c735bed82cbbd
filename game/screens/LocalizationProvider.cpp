/*
 * Keeps the translation tables and the current language in one process-wide State and answers
 * lookups by key. The files are handed over first; Initialize then opens the save storage, parses
 * the files and applies the stored language. ParseFile turns a header into table positions, which
 * AddEntry uses to send the cells of later lines to the right language. Language changes go
 * through Apply, which notifies the listeners.
 */
#include "game/screens/LocalizationProvider.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/data/Format.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "game/core/TypedStorage.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct LanguageTable {
  GameLanguage language;
  Table texts;
};

struct LocalizationChanged {};

struct State {
  std::vector<LocalizationFile> files;
  std::vector<LanguageTable> localizations;  // in the order the languages were first met
  std::optional<StringStorage<std::string>> langStorage;  // from Initialize on
  GameLanguage language = GameLanguage::English;
  engine::Bus onLocalizationChanged;  // carries LocalizationChanged only
};

// Made anew by Reset, so no field can be left behind.
std::unique_ptr<State>& StateHolder() {
  // Built on first use, so code that runs during static initialisation can already call the
  // provider.
  static auto state = std::make_unique<State>();
  return state;
}

State& TheState() { return *StateHolder(); }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The parts are views into `text`, which must outlive them. Empty parts are kept, so columns stay
// aligned: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // After the last separator `end` is npos, and substr cuts the oversized count down to the rest
    // of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Authors write a line break inside a text as backslash, n.
std::string WithLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds check lets a lone backslash at the end through as it is. A backslash cannot
    // itself be escaped: two of them before an n give one backslash and a line break.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The pointer is good only until a table is added, as growing the vector can move the tables.
LanguageTable* FindTable(GameLanguage language) {
  auto& tables = TheState().localizations;
  const auto found = std::ranges::find(tables, language, &LanguageTable::language);
  return found == tables.end() ? nullptr : &*found;
}

// The table's position, made when the language is new.
std::size_t TableIndex(GameLanguage language) {
  auto& tables = TheState().localizations;
  if (const LanguageTable* table = FindTable(language)) return static_cast<std::size_t>(table - tables.data());
  tables.push_back({language, {}});
  // Callers keep positions, not pointers, because later header cells may add tables and move the
  // earlier ones.
  return tables.size() - 1;
}

// The table a header cell's column fills; none for a cell naming no language. An empty cell, as
// a trailing separator leaves, is skipped quietly; an unknown name is logged and skipped too, so
// its texts never land in (and overwrite) another language's table.
std::optional<std::size_t> HeaderColumn(std::string_view cell, const std::string& source) {
  const std::string_view name = Trim(cell);
  if (name.empty()) return std::nullopt;
  if (const auto language = EnumFromName<GameLanguage>(name)) return TableIndex(*language);
  engine::Log::Warning("Unknown language name \"" + std::string(name) + "\" in " + source + ": the column is skipped");
  return std::nullopt;
}

// Per header column (after the key column), the table it fills.
std::vector<std::optional<std::size_t>> HeaderColumns(std::string_view header, const std::string& source) {
  const std::vector<std::string_view> cells = Split(header, LocalizationProvider::separator);
  std::vector<std::optional<std::size_t>> columns;
  // Skipped cells still take a place in the list, so columns[k - 1] always belongs to cell k of a
  // line.
  for (std::size_t k = 1; k < cells.size(); ++k) columns.push_back(HeaderColumn(cells[k], source));
  return columns;
}

void AddEntry(const std::vector<std::string_view>& cells, const std::vector<std::optional<std::size_t>>& columns) {
  const std::string key(cells[0]);
  // The caller guarantees at least two cells, so the subtraction cannot wrap. A key with three
  // texts under a header of two languages gives min(3, 2) = 2, and the third text is dropped.
  const std::size_t count = std::min(cells.size() - 1, columns.size());
  for (std::size_t k = 0; k < count; ++k) {
    if (!columns[k]) continue;
    Table& texts = TheState().localizations[*columns[k]].texts;
    // The new text is already stored when this reports a duplicate: `second` is false when the key
    // was there before. Tables are shared by the files, so a repeat in another file is caught too.
    if (!texts.insert_or_assign(key, WithLineBreaks(cells[k + 1])).second) {
      engine::Log::Error("Duplicate localization key:" + key + "    (" +
                         std::string(LocalizationProvider::localizationsPath) + ")");
    }
  }
}

void ParseFile(const LocalizationFile& file) {
  const std::string source = std::string(LocalizationProvider::localizationsPath) + "/" + file.name;
  std::vector<std::optional<std::size_t>> columns;
  bool header = true;
  for (std::string_view line : Split(file.text, LocalizationProvider::lineBreak)) {
    // Left in place, the carriage return would become part of the line's last text.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::exchange(header, false)) {
      columns = HeaderColumns(line, source);
      continue;
    }
    const std::vector<std::string_view> cells = Split(line, LocalizationProvider::separator);
    if (cells.size() >= 2) AddEntry(cells, columns);
  }
}

void Apply(GameLanguage language) {
  State& state = TheState();
  // Set before publishing, so a listener that asks for its text again gets the new language.
  state.language = language;
  state.onLocalizationChanged.Publish(LocalizationChanged{});
}

}  // namespace

std::vector<LocalizationFile> LocalizationProvider::ReadLocalizationFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".csv") paths.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order. Sorting makes it repeatable which duplicate text wins
  // and in which order the languages are first met.
  std::ranges::sort(paths);
  std::vector<LocalizationFile> files;
  files.reserve(paths.size());
  for (const auto& path : paths) files.push_back({path.filename().string(), engine::ReadTextFile(path)});
  return files;
}

void LocalizationProvider::SetLocalizationFiles(std::vector<LocalizationFile> files) {
  TheState().files = std::move(files);
}

void LocalizationProvider::Initialize(engine::Bus& bus) {
  // The storage must exist before SetDefaultLanguage reads it, and the tables must be filled
  // before that call notifies listeners, who may look up texts at once.
  TheState().langStorage.emplace(bus, "");
  ParseLocalizations();
  SetDefaultLanguage();
}

void LocalizationProvider::Reset() { StateHolder() = std::make_unique<State>(); }

void LocalizationProvider::ParseLocalizations() {
  // Without this, parsing a second time would report the existing keys as duplicates and keep
  // languages the new files no longer have.
  TheState().localizations.clear();
  for (const LocalizationFile& file : TheState().files) ParseFile(file);
}

void LocalizationProvider::SetDefaultLanguage() {
  const auto& storage = TheState().langStorage;
  // Before Initialize there is no storage, which reads the same as an empty save and gives
  // English.
  const std::string stored = storage ? storage->Get(std::string(langStorageKey)) : std::string();
  Apply(stored.empty() ? GameLanguage::English
                       : GameLanguageFromName(stored, "the save (" + std::string(langStorageKey) + ")"));
}

GameLanguage LocalizationProvider::Language() { return TheState().language; }

void LocalizationProvider::SetLanguage(GameLanguage language) {
  // Before Initialize the change is applied but not saved.
  if (auto& storage = TheState().langStorage) {
    storage->Set(std::string(langStorageKey), std::string(ToString(language)));
  }
  Apply(language);
}

engine::Subscription LocalizationProvider::OnLocalizationChanged(std::function<void()> callback) {
  return TheState().onLocalizationChanged.Subscribe<LocalizationChanged>(
      [callback = std::move(callback)](const LocalizationChanged&) { callback(); });
}

std::vector<GameLanguage> LocalizationProvider::GetAvaliableLanguages() {
  std::vector<GameLanguage> languages;
  for (const LanguageTable& table : TheState().localizations) languages.push_back(table.language);
  return languages;
}

std::string LocalizationProvider::GetText(std::string_view localizationKey, GameLanguage lang) {
  if (localizationKey.empty()) return {};
  const LanguageTable* table = FindTable(lang);
  if (table == nullptr) {
    engine::Log::Warning(engine::Format("Language key not found: {0}", ToString(lang)));
    return std::string(localizationKey);
  }
  // The table's std::less<> comparator lets a string_view be looked up without building a string.
  const auto found = table->texts.find(localizationKey);
  if (found == table->texts.end()) {
    engine::Log::Warning(engine::Format("Translation not found: {0} {1}", ToString(lang), localizationKey));
    return std::string(localizationKey);
  }
  // An entry can exist with no text: the line "Title;Settings;" under two languages stores "" for
  // the second, which then shows the key.
  if (found->second.empty()) {
    engine::Log::Warning(engine::Format("Translation text is empty: {0} {1}", ToString(lang), localizationKey));
    return std::string(localizationKey);
  }
  return found->second;
}

std::string LocalizationProvider::GetText(std::string_view localizationKey) {
  return GetText(localizationKey, Language());
}
