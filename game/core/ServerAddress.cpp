/*
 * Trims the slashes where base and path meet, so "host//" and "/v1/time" join as "host/v1/time";
 * an empty path adds no slash.
 */
#include "game/core/ServerAddress.h"

std::string ServerAddress::Url(std::string_view pathOrUrl) const {
  if (pathOrUrl.starts_with("http://") || pathOrUrl.starts_with("https://")) return std::string(pathOrUrl);
  std::string_view base = baseUrl;
  while (base.ends_with('/')) base.remove_suffix(1);
  while (pathOrUrl.starts_with('/')) pathOrUrl.remove_prefix(1);
  std::string url(base);
  if (!pathOrUrl.empty()) url.append("/").append(pathOrUrl);
  return url;
}
