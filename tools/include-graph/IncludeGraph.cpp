/*
 * Read walks the source folders and turns each quoted project include into a counted edge between
 * two folders. FolderOf names both ends of an edge, so files and includes land on the same nodes.
 * FindCycle and LayerViolations then work on the finished graph alone and touch no files.
 */
#include "tools/include-graph/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

namespace include_graph {
namespace {

namespace fs = std::filesystem;

// Used twice: as the folders to walk, and as the first path parts an include must have to count.
const std::vector<std::string> kRoots{"engine", "protocol", "game", "server"};

// "game/characters/view/CharacterView.h" -> "game/characters"; "engine/ui/Node.h" -> "engine".
std::string FolderOf(const fs::path& relative) {
  // A game path needs a second part, which names the subsystem. For the other roots the first part
  // is enough.
  auto part = relative.begin();
  const std::string top = (part++)->string();
  return top == "game" ? top + "/" + part->string() : top;
}

bool IsSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

// Adds one file's includes to its folder's edges. Includes in angle brackets do not match, and
// "Node.h" without a folder is dropped because its first part is no root.
void ReadFile(const fs::path& file, const std::string& folder, Graph& graph) {
  static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (!std::regex_search(line, match, include)) continue;
    const fs::path target = match[1].str();
    const std::string top = target.begin()->string();
    if (std::find(kRoots.begin(), kRoots.end(), top) == kRoots.end()) continue;
    // Includes within one folder are left out, so no node has an edge to itself and FindCycle
    // never reports a folder alone.
    if (const std::string to = FolderOf(target); to != folder) ++graph[folder][to];
  }
}

bool IsGame(const std::string& folder) { return folder.starts_with("game/"); }

}  // namespace

Graph Read(const fs::path& root) {
  Graph graph;
  for (const std::string& top : kRoots) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // Made relative to root so that the first part is engine, protocol, game or server, as in an
      // include.
      const fs::path relative = fs::relative(entry.path(), root);
      const std::string folder = FolderOf(relative);
      graph[folder];  // a folder that includes nothing is still a node
      ReadFile(entry.path(), folder, graph);
    }
  }
  return graph;
}

// A depth-first search. OnPath marks the folders between the start and the current one, and Done
// those already searched without finding a cycle, which need no second visit.
std::vector<std::string> FindCycle(const Graph& graph) {
  enum class Mark { New, OnPath, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  const std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
    marks[folder] = Mark::OnPath;
    path.push_back(folder);
    if (const auto edges = graph.find(folder); edges != graph.end()) {
      for (const auto& [to, count] : edges->second) {
        if (!IsGame(to)) continue;
        // An edge back onto the path closes a cycle, and the folders before it are cut off: with
        // game/a, game/b, game/c on the path and c including b, the result is b, c, b.
        if (marks[to] == Mark::OnPath) {
          cycle.assign(std::find(path.begin(), path.end(), to), path.end());
          cycle.push_back(to);
          return true;
        }
        // A folder not seen before gets its mark here, as New, the enum's zero value.
        if (marks[to] == Mark::New && visit(to)) return true;
      }
    }
    path.pop_back();
    marks[folder] = Mark::Done;
    return false;
  };
  for (const auto& [folder, edges] : graph) {
    if (IsGame(folder) && marks[folder] == Mark::New && visit(folder)) return cycle;
  }
  return {};
}

std::vector<std::string> LayerViolations(const Graph& graph) {
  // What each lower layer may not include.
  const std::map<std::string, std::vector<std::string>> forbidden{
      {"engine", {"protocol", "game", "server"}},
      {"protocol", {"game", "server"}},
  };
  std::vector<std::string> violations;
  for (const auto& [folder, edges] : graph) {
    const auto rule = forbidden.find(folder);
    if (rule == forbidden.end()) continue;
    for (const auto& [to, count] : edges) {
      // Cuts "game/core" to "game" to match the rules. A name without a slash stays whole.
      const std::string top = to.substr(0, to.find('/'));
      if (std::find(rule->second.begin(), rule->second.end(), top) != rule->second.end()) {
        violations.push_back(folder + " -> " + to);
      }
    }
  }
  return violations;
}

}  // namespace include_graph
