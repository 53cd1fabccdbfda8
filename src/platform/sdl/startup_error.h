#pragma once

#include <string>

// Tells the player the one line that says why the program cannot start: on standard error, or in
// a message box where there is none (a Windows program started from Explorer has none).
void reportStartupError(const std::string& line);
