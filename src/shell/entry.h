#pragma once

#include <cstdint>

// Loads every picture, then opens the 800 x 600 window titled "Quorvel". The platform must be
// installed. Shared by the game and the replay tool, so both start the same way.
void openGameWindow();

// Opens the window, seeds the generator from the clock and runs the game until it asks to stop.
// The platform and audio must be installed. Returns the program's exit status.
int runQuorvel();
