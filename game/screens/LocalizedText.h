#pragma once
// A localised text that hands each rendering to a setter: the view binds it to its text node.
//
//   LocalizedText title("titleText", [&node](const std::string& text) { node.SetText(text); });
//   title.SetLocalizationKey("SettingsScreen.Title");

#include <functional>
#include <string>
#include <utility>

#include "game/screens/LocalizedTextBase.h"

class LocalizedText final : public LocalizedTextBase {
 public:
  using TextSetter = std::function<void(const std::string&)>;

  LocalizedText(std::string objectName, TextSetter setText)
      : LocalizedTextBase(std::move(objectName)), _setText(std::move(setText)) {}

 protected:
  void SetText(const std::string& content) override { _setText(content); }

 private:
  TextSetter _setText;
};
