#pragma once
// A localised text that hands each rendering to a setter: the view binds it to its text node.
//
//   LocalizedText title(titleNode);  // into the words of an engine::Text
//   LocalizedText count("countText", [&](const std::string& text) { ... });  // or anywhere else
//   title.SetLocalizationKey("SettingsScreen.Title");

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "game/screens/LocalizedTextBase.h"

class LocalizedText final : public LocalizedTextBase {
 public:
  using TextSetter = std::function<void(const std::string&)>;

  LocalizedText(std::string objectName, TextSetter setText)
      : LocalizedTextBase(std::move(objectName)), _setText(std::move(setText)) {}
  // Writes into `node`'s words and is named after it; `node` must outlive this object.
  explicit LocalizedText(engine::Text& node)
      : LocalizedText(node.name, [&node](const std::string& text) { node.text = text; }) {}

 protected:
  void SetText(const std::string& content) override { _setText(content); }

 private:
  TextSetter _setText;
};
