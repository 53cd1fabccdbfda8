#include "shell/graphics_loader.h"

#include "shell/game_mode.h"

void loadAllGraphics() { TGameMode::loadGraphics(); }
