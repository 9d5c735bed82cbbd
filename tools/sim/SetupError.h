#pragma once

#include <stdexcept>

namespace sim {

// A simulation that cannot start as it was asked (its out folder, its server): nothing is written.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sim
