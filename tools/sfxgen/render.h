#pragma once

#include <vector>

#include "recipe.h"

constexpr int SAMPLE_RATE = 44100;

// Plays every voice of the recipe into one mono buffer, then the echo; no normalising yet.
std::vector<float> render(const Recipe& recipe);
