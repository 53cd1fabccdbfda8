#pragma once

#include <string>

// The commands that need the real window.
// Plays a game in the window, as the program does, and saves what it read to path.
int recordInWindow(const std::string& path);
// Shows the replay at path in the window at the pace it was recorded; Escape or closing the
// window stops it.
int playInWindow(const std::string& path);
