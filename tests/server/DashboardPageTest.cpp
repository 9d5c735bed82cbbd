// The dashboard's page in a real browser: headless Chromium opens it on the fixture's events and
// must draw every chart, with no console message and no error caught by the page. Skipped, saying
// so, where Chromium is not installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "server/Server.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/DashboardFixture.h"

namespace server {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char AdminKey[] = "admin-key-of-the-page-test";
// Funnel, retention, loading, spins, money, crystals, bank items, offers.
constexpr int ChartsOnThePage = 8;

std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The body's data-NAME attribute in the dumped page; "" when it has none.
std::string BodyAttribute(const std::string& dom, const std::string& name) {
  std::smatch match;
  const std::regex body("<body([^>]*)>");
  if (!std::regex_search(dom, match, body)) return "";
  const std::string attributes = match[1];
  const std::regex attribute("data-" + name + "=\"([^\"]*)\"");
  return std::regex_search(attributes, match, attribute) ? std::string(match[1]) : "";
}

class DashboardPageTest : public testing::Test {
 protected:
  struct Visit {
    std::string dom;
    std::string log;  // Chromium's stderr
  };

  // Opens the page with the key in its address, as the studio would, and lets it run.
  Visit Open(const std::filesystem::path& chartScript) {
    const std::string db = "sqlite:" + (dir / "heartline.db").string();
    {
      const auto store = OpenStore(db);
      store->Migrate();
      store->AddAnalyticsEvents(DashboardFixtureEvents());
    }
    Server server({.db = db, .content = HEARTLINE_CONTENT_DIR, .adminKey = AdminKey, .chartScript = chartScript});
    server.Start();
    const auto dom = dir / "dom.html";
    const auto log = dir / "chromium.log";
    const std::string command = "timeout 120 " + Chromium() +
                                " --headless=new --no-sandbox --disable-gpu --no-first-run --user-data-dir=" +
                                (dir / "profile").string() +
                                " --enable-logging=stderr --v=0 --virtual-time-budget=10000 --dump-dom '" +
                                server.BaseUrl() + "/admin/#key=" + AdminKey + "' >" + dom.string() + " 2>" +
                                log.string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command << "\n" << FileText(log);
    return {FileText(dom), FileText(log)};
  }

  // Lines where the page's console said something, which it never should.
  static std::vector<std::string> ConsoleLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.find("CONSOLE") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  void SetUp() override {
    if (Chromium().empty()) GTEST_SKIP() << "Chromium is not installed (Debian's chromium, scripts/setup)";
  }

  engine::TempDir dir;
};

TEST_F(DashboardPageTest, DrawsEveryChartWithoutAnError) {
  const std::filesystem::path chartScript = "/usr/share/javascript/chart.js/chart.min.js";
  if (!std::filesystem::exists(chartScript)) {
    GTEST_SKIP() << "the chart library is not installed (Debian's libjs-chart.js, scripts/setup)";
  }
  const Visit visit = Open(chartScript);
  EXPECT_EQ(BodyAttribute(visit.dom, "state"), "ready") << visit.dom;
  EXPECT_EQ(BodyAttribute(visit.dom, "charts"), std::to_string(ChartsOnThePage));
  EXPECT_EQ(BodyAttribute(visit.dom, "error"), "");
  EXPECT_THAT(ConsoleLines(visit.log), testing::IsEmpty());
  // The figures are in the tables too, and the key left the address.
  EXPECT_THAT(visit.dom, HasSubstr("<td>chain_step_1</td><td>2</td>"));
  EXPECT_THAT(visit.dom, Not(HasSubstr(AdminKey)));
}

TEST_F(DashboardPageTest, WithoutTheChartLibraryItShowsTablesAndSaysSo) {
  const Visit visit = Open(dir / "not-installed" / "chart.min.js");
  EXPECT_EQ(BodyAttribute(visit.dom, "state"), "ready") << visit.dom;
  EXPECT_EQ(BodyAttribute(visit.dom, "charts"), "0");
  EXPECT_EQ(BodyAttribute(visit.dom, "error"), "");
  EXPECT_THAT(ConsoleLines(visit.log), testing::IsEmpty());
  EXPECT_THAT(visit.dom, HasSubstr("<div id=\"charts-note\">Charts are unavailable"));
  EXPECT_THAT(visit.dom, HasSubstr("<td>chain_step_1</td><td>2</td>"));
}

}  // namespace
}  // namespace server
