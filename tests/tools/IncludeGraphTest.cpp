/*
 * Checks the include graph on small source trees written to disk for each test. A tree is read
 * into counts of includes from folder to folder, and the searches for cycles and for forbidden
 * layers then work on that graph alone. Folders below "game" are nodes of their own, while
 * everything under "engine", "protocol" or "server" falls together into one.
 */
#include "tools/include-graph/IncludeGraph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using include_graph::FindCycle;
using include_graph::LayerViolations;
using include_graph::Read;

// A throwaway source tree: each file is (path, the project headers it includes).
class Tree {
 public:
  // The folder is named after the random seed and the running test, so a tree can only be made
  // inside a test. What an earlier run left there is removed first, as stray files would add to
  // the counts.
  explicit Tree(const std::vector<std::pair<std::string, std::vector<std::string>>>& files)
      : root_(fs::temp_directory_path() / ("include-graph-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    for (const auto& [path, includes] : files) {
      fs::create_directories((root_ / path).parent_path());
      std::ofstream out(root_ / path);
      out << "#pragma once\n#include <string>\n";
      for (const std::string& include : includes) out << "#include \"" << include << "\"\n";
    }
  }
  ~Tree() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(IncludeGraphTest, CountsIncludesBetweenFoldersWithSubfoldersInTheirSubsystem) {
  const Tree tree({{"game/characters/view/CharacterView.h", {"game/core/UserData.h", "engine/ui/Node.h"}},
                   {"game/characters/NpcController.cpp", {"game/core/UserData.h", "game/characters/view/CharacterView.h"}},
                   {"game/core/UserData.h", {"protocol/ResourceType.h"}},
                   {"engine/ui/Node.h", {"engine/bus/Bus.h"}}});
  const include_graph::Graph graph = Read(tree.root());
  // Two files include UserData.h, one of them in the subfolder "view", which counts as part of
  // game/characters.
  EXPECT_EQ(graph.at("game/characters").at("game/core"), 2);
  EXPECT_EQ(graph.at("game/characters").at("engine"), 1);
  // NpcController.cpp includes a header of its own folder, and such an include makes no edge.
  EXPECT_FALSE(graph.at("game/characters").contains("game/characters"));
  EXPECT_EQ(graph.at("game/core").at("protocol"), 1);
  // The include from engine/ui to engine/bus stays within "engine". The folder must still be in
  // the graph, with no edges, or at() would throw.
  EXPECT_TRUE(graph.at("engine").empty());
}

struct CycleCase {
  std::string name;
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  // A cycle ends with the folder it began with. The comparison is exact, so the starting folder
  // matters: in "TwoFolders" it is game/characters, although game/core is listed first.
  std::vector<std::string> cycle;  // empty: none expected
};

class CycleTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleTest, FindsTheCycleAmongTheGamesFolders) {
  const Tree tree(GetParam().files);
  EXPECT_EQ(FindCycle(Read(tree.root())), GetParam().cycle);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, CycleTest,
    ::testing::Values(
        CycleCase{"Layered",
                  {{"game/hub/Main.h", {"game/characters/Npc.h", "game/core/Data.h"}},
                   {"game/characters/Npc.h", {"game/core/Data.h"}},
                   {"game/core/Data.h", {}}},
                  {}},
        CycleCase{"TwoFolders",
                  {{"game/core/Data.h", {"game/characters/Npc.h"}}, {"game/characters/Npc.h", {"game/core/Data.h"}}},
                  {"game/characters", "game/core", "game/characters"}},
        CycleCase{"ThreeFoldersThroughASubfolder",
                  {{"game/a/A.h", {"game/b/B.h"}}, {"game/b/B.h", {"game/c/x/C.h"}}, {"game/c/x/C.h", {"game/a/A.h"}}},
                  {"game/a", "game/b", "game/c", "game/a"}},
        // Only the game's folders form the graph that must be free of cycles.
        CycleCase{"OutsideTheGame", {{"server/S.h", {"engine/E.h"}}, {"engine/E.h", {"server/S.h"}}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(IncludeGraphTest, TheEngineAndTheProtocolIncludeNothingAboveThem) {
  const Tree tree({{"engine/ui/Node.h", {"game/core/UserData.h", "engine/bus/Bus.h"}},
                   {"protocol/Shop.h", {"engine/data/Json.h", "server/Store.h"}},
                   {"game/app/Game.cpp", {"server/Server.h"}}});
  // The includes from "protocol" to "engine" and from "game/app" to "server" are allowed and must
  // not be listed. The order of the violations is part of the expectation.
  EXPECT_EQ(LayerViolations(Read(tree.root())),
            (std::vector<std::string>{"engine -> game/core", "protocol -> server"}));
}

}  // namespace
