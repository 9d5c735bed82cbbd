#pragma once
// Rules for the text a client sends, whatever the endpoint.

#include <string_view>

namespace server {

// Whether JSON text holds a NUL character, raw or written as the escape \u0000 (SQLite would keep
// it while PostgreSQL refuses it, so no store is given one). Only meaningful for valid JSON, where
// a backslash always starts an escape.
bool HoldsNul(std::string_view json);

}  // namespace server
