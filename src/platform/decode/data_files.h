#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's data files: where they are, and reading one whole.

// The folder with the game's graphics/, sound/ and music/: beside the program when they are
// there (a build folder), else the installed data folder, ../share/quorvel from the program's
// folder. Neither depends on the working directory. Throws LoadError naming both places when
// neither holds them.
const std::string& dataFolder();

// A path such as "graphics/base.png" resolved in the data folder; absolute paths stay as they are.
std::string assetPath(const std::string& relativePath);

// The whole file at an already resolved path; throws LoadError naming it when it cannot be read.
std::vector<uint8_t> readWholeFile(const std::string& path);
