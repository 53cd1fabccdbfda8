#pragma once

#include <string>
#include <vector>

// Writes mono samples in [-1, 1] as a 16-bit PCM WAV file at `rate` Hz. Throws
// std::runtime_error when the file cannot be written.
void writeWav(const std::string& path, const std::vector<float>& samples, int rate);
