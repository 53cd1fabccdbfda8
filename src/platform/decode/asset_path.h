#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder that holds the running program; graphics/, sound/ and music/ sit beside it, so the
// game finds them whatever the working directory.
const std::string& programFolder();

// A path such as "graphics/base.png" resolved beside the program.
std::string assetPath(const std::string& relativePath);

// The whole file at an already resolved path; throws LoadError naming it when it cannot be read.
std::vector<uint8_t> readWholeFile(const std::string& path);
