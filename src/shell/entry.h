#pragma once

// Loads the pictures, opens the window and runs the game until it asks to stop. The platform and
// audio must be installed. Returns the program's exit status.
int runQuorvel();
