/*
 * Turns the tutorial settings file into TutorialSettings records. Read passes the file's root
 * object to a callback, which maps each element of tutorialDatas through ReadTutorialData; that
 * takes plain fields straight from the SettingsObject and sends vectors and step lists through two
 * helpers. The helpers report a bad value through Fail under its field name and count on Fail not
 * returning.
 */
#include "game/tutorial/TutorialSettingsReader.h"

#include <optional>
#include <string>
#include <vector>

#include "game/core/SettingsObject.h"

namespace {

engine::Vec2 ReadVec2(const SettingsObject& from, std::string_view field) {
  const auto vector = from.Get<nlohmann::json>(field);
  const auto coordinate = [&](const char* axis) {
    // The order matters: operator[] on a const json needs an object that already holds the key, so
    // both are checked before the number test.
    if (!vector.is_object() || !vector.contains(axis) || !vector[axis].is_number()) {
      from.Fail(field, "expected {\"x\": number, \"y\": number}");
    }
    return vector[axis].get<float>();
  };
  return {coordinate("x"), coordinate("y")};
}

// An array of step names.
std::vector<TutorialType> ReadSteps(const SettingsObject& from, std::string_view field) {
  const auto names = from.Get<nlohmann::json>(field);
  if (!names.is_array()) from.Fail(field, "expected array");
  std::vector<TutorialType> steps;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Names the element for the error, so a bad third entry of completeTutorials is reported as
    // completeTutorials[2].
    const std::string element = std::string(field) + "[" + std::to_string(i) + "]";
    const auto step = names[i].is_string() ? EnumFromName<TutorialType>(names[i].get<std::string>()) : std::nullopt;
    if (!step) from.Fail(element, "expected the name of a tutorial step, got " + names[i].dump());
    steps.push_back(*step);
  }
  return steps;
}

TutorialData ReadTutorialData(const SettingsObject& from) {
  return {
      .tutorialType = from.Get<TutorialType>("tutorialType"),
      .tutorialKey = from.Get<std::string>("tutorialKey"),
      .dialaogueWindowPosition = ReadVec2(from, "dialaogueWindowPosition"),
      .maskWindowPosition = ReadVec2(from, "maskWindowPosition"),
      .maskSize = ReadVec2(from, "maskSize"),
      .nextTutorialType = from.Get<TutorialType>("nextTutorialType"),
      .completeTutorials = ReadSteps(from, "completeTutorials"),
      .parentKey = from.Get<std::string>("parentKey"),
      .childKey = from.Get<std::string>("childKey"),
      .isDialogueWindowActive = from.Get<bool>("isDialogueWindowActive"),
      .isMaskActive = from.Get<bool>("isMaskActive"),
      .isBackgroundActive = from.Get<bool>("isBackgroundActive"),
  };
}

}  // namespace

TutorialSettings TutorialSettingsReader::Read(const std::filesystem::path& file) {
  return ReadSettingsFile(file, [](const SettingsObject& from) {
    return TutorialSettings{.tutorialDatas = from.GetArray("tutorialDatas", ReadTutorialData)};
  });
}
