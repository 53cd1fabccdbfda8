#pragma once

#include <string>

// The contact sheet: every picture of the folder, sprites four times enlarged on a grey
// checkerboard, the two screen-sized pictures at their own size, each labelled.
void writeContactSheet(const std::string& graphicsFolder, const std::string& fontSource, const std::string& out);

// Two mock screens put together from the pictures as the game places them: a busy moment of play
// and the title screen, to judge the set at its real size.
void writeMockScreens(const std::string& graphicsFolder, const std::string& fontSource, const std::string& playOut,
                      const std::string& titleOut);
