#pragma once
// The include graph of the source tree, folder by folder, and the rules it must keep:
// the game's folders include each other without cycles, the engine knows neither the game, the
// protocol nor the server, and the protocol knows neither the game nor the server.
//
// A folder is a top-level folder (engine, protocol, server) or one of the game's subsystems
// (game/characters, with game/characters/view counted as part of it). Only quoted includes of
// project paths ("game/core/UserData.h") count.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace include_graph {

// folder -> folder it includes -> how many include lines.
using Graph = std::map<std::string, std::map<std::string, int>>;

// Reads every .h and .cpp under root's engine, protocol, game and server folders.
Graph Read(const std::filesystem::path& root);

// One cycle among the game's folders, as the folders along it with the first repeated at the
// end ("game/a", "game/b", "game/a"), or empty when there is none.
std::vector<std::string> FindCycle(const Graph& graph);

// Each include that crosses a layer the wrong way, as "engine -> game/core".
std::vector<std::string> LayerViolations(const Graph& graph);

}  // namespace include_graph
