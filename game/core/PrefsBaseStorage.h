#pragma once
// Base of the typed save accessors: builds the stored key from a prefix and a caller key.

#include <string>
#include <string_view>

class PrefsBaseStorage {
 public:
  virtual ~PrefsBaseStorage() = default;

  // Whether Key(key) is present in this accessor's dictionary; `key` is used as it is.
  virtual bool HasKey(const std::string& key) const = 0;

 protected:
  PrefsBaseStorage(std::string prefix, std::string postfix);

  // prefix + "_" + key + "_" + postfix
  std::string Key(std::string_view key) const;

 private:
  const std::string _postfix;
  const std::string _prefix;
};
