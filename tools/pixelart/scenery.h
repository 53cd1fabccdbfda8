#pragma once

#include <string>
#include <vector>

#include "palette.h"
#include "picture.h"

// One line of a scenery recipe with its line number, for messages.
struct RecipeLine {
  int number = 0;
  std::string text;
};

// Paints a screen-sized picture from a short recipe of dithered colour bands, stars, clouds,
// hills and ground texture, always the same way for the same recipe.
Picture paintScenery(const std::string& path, const std::string& kind, int width, int height,
                     const std::vector<RecipeLine>& recipe, const Palette& palette);
