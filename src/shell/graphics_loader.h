#pragma once

// Every module's pictures, loaded once before the window opens and shared until the program ends.
void loadAllGraphics();
