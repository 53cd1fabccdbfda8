#pragma once

#include <string>

// The folder that holds the running program; graphics/, sound/ and music/ sit beside it, so the
// game finds them whatever the working directory.
const std::string& programFolder();

// A path such as "graphics/base.png" resolved beside the program.
std::string assetPath(const std::string& relativePath);
