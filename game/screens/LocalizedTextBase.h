#pragma once
// A text on screen that shows a localisation key in the current language, optionally filled with
// "{0}"-style parameters, and renders itself again after every language change for as long as it
// lives. Kinds differ only in where the text goes (SetText).

#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"

class LocalizedTextBase {
 public:
  using Params = std::optional<std::vector<std::string>>;  // none: the text is not formatted

  // `objectName` names the text in log lines. Listens for language changes from now on.
  explicit LocalizedTextBase(std::string objectName);
  LocalizedTextBase(const LocalizedTextBase&) = delete;
  LocalizedTextBase& operator=(const LocalizedTextBase&) = delete;
  virtual ~LocalizedTextBase() = default;

  // The first render, once the text is in place.
  void Start() { Localize(); }

  const std::string& LocalizationKey() const { return localizationKey; }
  void SetLocalizationKey(std::string key);
  void SetParams(Params stringParams);
  // Both at once with one render, so a key is never formatted with the previous key's parameters.
  void LocalizeWithKeyAndParams(std::string key, Params stringParams);

 protected:
  virtual void SetText(const std::string& content) = 0;

 private:
  // Text for the key; when parameters are set and do not fit it, logs why and shows it unfilled.
  void Localize();

  std::string _objectName;
  std::string localizationKey;
  Params _stringParams;
  engine::Subscription _languageChanged;
};
