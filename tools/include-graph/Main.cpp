// include-graph ROOT: prints the folders' include graph of the tree at ROOT and exits 1 when the
// game's folders include each other in a cycle or a layer includes one above it.
#include <iostream>

#include "tools/include-graph/IncludeGraph.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: include-graph ROOT\n";
    return 2;
  }
  const include_graph::Graph graph = include_graph::Read(argv[1]);
  for (const auto& [folder, edges] : graph) {
    std::cout << folder << ":";
    for (const auto& [to, count] : edges) std::cout << " " << to << " (" << count << ")";
    std::cout << "\n";
  }
  bool ok = true;
  if (const auto cycle = include_graph::FindCycle(graph); !cycle.empty()) {
    std::cout << "cycle:";
    for (size_t i = 0; i < cycle.size(); ++i) std::cout << (i ? " -> " : " ") << cycle[i];
    std::cout << "\n";
    ok = false;
  }
  for (const std::string& violation : include_graph::LayerViolations(graph)) {
    std::cout << "layer broken: " << violation << "\n";
    ok = false;
  }
  std::cout << (ok ? "no cycles, layers kept\n" : "");
  return ok ? 0 : 1;
}
