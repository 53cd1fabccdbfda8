#pragma once

#include <stdexcept>
#include <string>

// A file the game needs is missing or damaged. The message names the file and the fault in one
// line; the program prints it and exits with status 1.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
