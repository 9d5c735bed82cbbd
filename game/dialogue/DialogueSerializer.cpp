/*
 * Turns the text of one dialogue file into a record, all or nothing. Load parses the XML and
 * checks the root, then ReadNode reads each "node" and calls ReadAnswer for each answer inside it;
 * both take their words through ReadText. A failure at any depth is logged where it is found and
 * passed up as an empty optional, so a caller gets the complete dialogue or none.
 */
#include "game/dialogue/DialogueSerializer.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/Xml.h"
#include "engine/log/Log.h"

namespace {

// A 32-bit signed integer, all of the attribute's text; none otherwise.
std::optional<int> ParseInt(const char* text) {
  int value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  // The whole text must be consumed: "12" passes, while "12a" parses as 12 but stops before the
  // end and is refused. Empty text, a leading space or plus sign, and a number too large for int
  // are refused too.
  if (error != std::errc() || stop != end || stop == text) return std::nullopt;
  return value;
}

// The words of the child `name`; none (logged) when it holds elements, which an author meant as
// rich text: its tags are written escaped ("&lt;b&gt;").
std::optional<std::string> ReadText(const pugi::xml_node& parent, const char* name, std::string_view sourceName) {
  // A missing child gives a null pugixml node, which reads as an empty string, so an absent text
  // is accepted as empty and only nested elements are refused.
  const pugi::xml_node field = parent.child(name);
  const auto isElement = [](const pugi::xml_node& child) { return child.type() == pugi::node_element; };
  if (field.find_child(isElement)) {
    engine::Log::Error(std::string(sourceName) + ": " + field.path() + ": holds elements, not text");
    return std::nullopt;
  }
  return std::string(field.text().as_string());
}

std::optional<DialogueSerializer::Answer> ReadAnswer(const pugi::xml_node& answer, std::string_view sourceName) {
  // Both texts are read before either is tested, so one load logs the errors of both.
  std::optional<std::string> playerAnswer = ReadText(answer, "playerAnswer", sourceName);
  std::optional<std::string> girlAnswer = ReadText(answer, "girlAnswer", sourceName);
  if (!playerAnswer || !girlAnswer) return std::nullopt;
  return DialogueSerializer::Answer{.playerAnswer = std::move(*playerAnswer), .girlAnswer = std::move(*girlAnswer)};
}

std::optional<DialogueSerializer::Node> ReadNode(const pugi::xml_node& node, std::string_view sourceName) {
  // A missing attribute reads as "", which ParseInt refuses, so a node cannot be left without its
  // index.
  const std::optional<int> id = ParseInt(node.attribute("node_ID").as_string());
  if (!id) {
    engine::Log::Error(std::string(sourceName) + ": " + node.path() + ": 'node_ID' is not a whole number");
    return std::nullopt;
  }
  std::optional<std::string> girlText = ReadText(node, "girlText", sourceName);
  if (!girlText) return std::nullopt;
  DialogueSerializer::Node read{.node_ID = *id, .girlText = std::move(*girlText)};
  // Without an "answers" element the loop runs zero times, and the node is kept with an empty
  // list.
  for (const pugi::xml_node& answer : node.child("answers").children("answer")) {
    std::optional<DialogueSerializer::Answer> readAnswer = ReadAnswer(answer, sourceName);
    if (!readAnswer) return std::nullopt;
    read.answers.push_back(std::move(*readAnswer));
  }
  return read;
}

}  // namespace

std::optional<DialogueSerializer> DialogueSerializer::Load(std::string_view text, std::string_view sourceName) {
  pugi::xml_document document;
  try {
    document = engine::ParseXml(text, sourceName);
  } catch (const engine::DataError& error) {
    engine::Log::Error(error.what());
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), "Dialogue") != 0) {
    engine::Log::Error(std::string(sourceName) + ": the root element is '" + root.name() + "', not 'Dialogue'");
    return std::nullopt;
  }
  DialogueSerializer dialogue{.NpcId = root.attribute("npcId").as_string()};
  for (const pugi::xml_node& node : root.children("node")) {
    std::optional<Node> read = ReadNode(node, sourceName);
    // Skipping just the bad node would shift the later ones, and node i has to match content item
    // i.
    if (!read) return std::nullopt;
    dialogue.Nodes.push_back(std::move(*read));
  }
  return dialogue;
}
