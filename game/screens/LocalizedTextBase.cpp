/*
 * Turns a localisation key and optional parameters into finished text. Each setter stores its part
 * and then runs Localize, which looks the key up, fills in the parameters and hands the result to
 * the derived class through SetText. A language change takes the same path, which is why key and
 * parameters are kept between renders.
 */
#include "game/screens/LocalizedTextBase.h"

#include <utility>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/screens/LocalizationProvider.h"

namespace {

std::string GetDump(const LocalizedTextBase::Params& params) {
  if (!params) return "string array is null";
  std::string dump = "array length = " + std::to_string(params->size()) + ": [";
  for (const std::string& param : *params) dump += "\"" + param + "\", ";
  return dump + "]";
}

}  // namespace

// Nothing is rendered here: SetText belongs to the derived class, which is not built yet. The
// first render comes from Start or a setter.
LocalizedTextBase::LocalizedTextBase(std::string objectName)
    : _objectName(std::move(objectName)),
      _languageChanged(LocalizationProvider::OnLocalizationChanged([this] { Localize(); })) {}

void LocalizedTextBase::SetLocalizationKey(std::string key) {
  localizationKey = std::move(key);
  Localize();
}

void LocalizedTextBase::SetParams(Params stringParams) {
  _stringParams = std::move(stringParams);
  Localize();
}

void LocalizedTextBase::LocalizeWithKeyAndParams(std::string key, Params stringParams) {
  localizationKey = std::move(key);
  _stringParams = std::move(stringParams);
  Localize();
}

void LocalizedTextBase::Localize() {
  std::string text = LocalizationProvider::GetText(localizationKey);
  // A list that is set but empty is still formatted; only an absent one skips this step.
  if (_stringParams) {
    const std::vector<engine::FormatArg> args(_stringParams->begin(), _stringParams->end());
    try {
      // When this throws, the assignment never happens, so `text` still holds the unfilled wording
      // for the log and for SetText.
      text = engine::FormatComposite(text, args);
    } catch (const engine::FormatError&) {
      engine::Log::Error("FormatException LocalizationKey = " + localizationKey + " _stringParams = " +
                         GetDump(_stringParams) + " content = " + text + " object = " + _objectName);
      engine::Log::Error(
          "Try Use SetLocalizationKeyWithParams instead separately set key and param to avoid call Localize twice "
          "(with incompatible key and params) ");
    }
  }
  SetText(text);
}
