/*
 * Joins an accessor's fixed prefix and postfix around the caller's key.
 */
#include "game/core/PrefsBaseStorage.h"

#include <utility>

PrefsBaseStorage::PrefsBaseStorage(std::string prefix, std::string postfix)
    : _postfix(std::move(postfix)), _prefix(std::move(prefix)) {}

std::string PrefsBaseStorage::Key(std::string_view key) const {
  std::string result;
  // The 2 covers both underscores: "a", "b" and "c" need 5 characters for "a_b_c".
  result.reserve(_prefix.size() + key.size() + _postfix.size() + 2);
  result.append(_prefix).append("_").append(key).append("_").append(_postfix);
  return result;
}
