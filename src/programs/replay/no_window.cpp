#include <stdexcept>

#include "programs/replay/replay_window.h"

// The WebAssembly build of quorvel-replay runs under node, where there is no window to play in;
// the page itself records games.
int recordInWindow(const std::string&) { throw std::runtime_error("record needs a window: use the desktop build"); }

int playInWindow(const std::string&) { throw std::runtime_error("play needs a window: use the desktop build"); }
