#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string_view>

namespace engine {

// Parse errors throw DataError "<sourceName>: XML error at line L, column C: <reason>".
pugi::xml_document ParseXml(std::string_view text, std::string_view sourceName);
pugi::xml_document LoadXmlFile(const std::filesystem::path& file);

// Throws DataError "<sourceName>: <node path>: missing attribute '<name>'".
pugi::xml_attribute RequireAttribute(const pugi::xml_node& node, const char* name, std::string_view sourceName);

}  // namespace engine
