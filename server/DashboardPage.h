#pragma once
// The dashboard's page and script (server/admin/), built into the server.

#include <string_view>

namespace server {

extern const std::string_view DashboardHtml;
extern const std::string_view DashboardScript;

}  // namespace server
