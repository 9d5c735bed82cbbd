#pragma once

#include <string>

#include "engine/data/DataError.h"

namespace engine {

// The message of the DataError that `action` throws, or "" when it throws none.
template <class Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

}  // namespace engine
