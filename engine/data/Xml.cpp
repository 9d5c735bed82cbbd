/*
 * Wraps pugixml so that failures become DataErrors naming the source. LoadXmlFile reads the file
 * and hands its text to ParseXml; RequireAttribute then serves code that walks the parsed
 * document.
 */
#include "engine/data/Xml.h"

#include <algorithm>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/TextFile.h"
#include "engine/data/Utf8.h"

namespace engine {
namespace {

// pugixml reports a byte offset; people look for a line and a column.
std::string DescribeOffset(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const auto lineStart = before.rfind('\n');
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  const auto column = Utf8Length(lineStart == std::string_view::npos ? before : before.substr(lineStart + 1)) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

pugi::xml_document ParseXml(std::string_view text, std::string_view sourceName) {
  pugi::xml_document document;
  // load_buffer copies the text, so the document may outlive it.
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result) {
    throw DataError(std::string(sourceName) + ": XML error at " +
                    DescribeOffset(text, static_cast<std::size_t>(result.offset)) + ": " + result.description());
  }
  return document;
}

pugi::xml_document LoadXmlFile(const std::filesystem::path& file) {
  return ParseXml(ReadTextFile(file), file.string());
}

pugi::xml_attribute RequireAttribute(const pugi::xml_node& node, const char* name, std::string_view sourceName) {
  const pugi::xml_attribute attribute = node.attribute(name);
  // Tests for presence only; an attribute with an empty value passes. The returned handle is valid
  // only while its document lives.
  if (!attribute) {
    throw DataError(std::string(sourceName) + ": " + node.path() + ": missing attribute '" + name + "'");
  }
  return attribute;
}

}  // namespace engine
