#include "server/http/Message.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace server {
namespace {

const Header* FindHeader(const std::vector<Header>& headers, std::string_view name) {
  const auto found = std::ranges::find_if(headers, [name](const Header& h) { return EqualNoCase(h.name, name); });
  return found == headers.end() ? nullptr : &*found;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string Request::HeaderValue(std::string_view name) const {
  const Header* header = FindHeader(headers, name);
  return header == nullptr ? std::string() : header->value;
}

bool Request::HasHeader(std::string_view name) const { return FindHeader(headers, name) != nullptr; }

void Response::SetContent(std::string content, std::string type) {
  body = std::move(content);
  contentType = std::move(type);
}

void Response::SetHeader(std::string name, std::string value) {
  std::erase_if(headers, [&name](const Header& h) { return EqualNoCase(h.name, name); });
  headers.push_back({std::move(name), std::move(value)});
}

}  // namespace server
