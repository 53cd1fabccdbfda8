#pragma once

#include <string>
#include <vector>

// Writes a Windows icon file holding each picture as an RGBA PNG (the form Windows reads since
// Vista), so every size keeps the exact pixels of its drawing. Pictures are square, 1 to 256 px.
void writeIco(const std::string& path, const std::vector<std::string>& pngPaths);
