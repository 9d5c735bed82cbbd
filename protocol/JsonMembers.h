#pragma once
// Reading the members of a JSON document checked against a schema, with errors that name the
// member's path in the document ("parameters[3].combinations").
//
//   const json& symbols = RequiredMember(entry, IndexedPath("parameters", 3), "combinations", source);

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// "items[2]": the path of an array's element.
std::string IndexedPath(std::string_view path, std::size_t index);

// `object`'s member `field`, where `object` sits at `path` (empty: the document itself). Throws
// engine::DataError naming the source and the path when `object` is not an object or the member is
// missing or null.
const nlohmann::json& RequiredMember(const nlohmann::json& object, std::string_view path, std::string_view field,
                                     std::string_view source);
