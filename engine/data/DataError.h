#pragma once

#include <stdexcept>

namespace engine {

// Authored or stored data that cannot be used; the message names the file (and field).
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
