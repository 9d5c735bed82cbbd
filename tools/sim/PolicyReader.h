#pragma once
// A simulated player's policy from its JSON file: one object whose members are sim::Policy's
// fields, each optional (a missing one keeps its default). An unknown member, a value of the wrong
// kind or out of its range throws engine::DataError naming the file and the field:
//
//   casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24
//
// docs/SIMULATOR.md lists the fields; tools/sim/policies/ holds a few.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "tools/sim/Policy.h"

namespace sim {

Policy ReadPolicy(const std::filesystem::path& file);

// The same from the file's text; `source` names it in errors.
Policy ParsePolicy(std::string_view text, std::string_view source);

// Every field of `policy`, as a policy file says it (the report names the policy a run played).
nlohmann::ordered_json PolicyJson(const Policy& policy);

}  // namespace sim
