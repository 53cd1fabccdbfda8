/*
 * Builds the scrolling credits text; item 12, the last, gets the blanks.
 */
#include "shell/credits.h"

std::string buildCreditsText() {
  std::string text;
  for (size_t i = 0; i < CREDITS_ITEMS.size(); ++i) {
    text += CREDITS_ITEMS[i];
    text += i + 1 < CREDITS_ITEMS.size() ? " - " : "      ";
  }
  return text;
}
