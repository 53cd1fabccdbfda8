// Feeds arbitrary bytes to the font loader, which opens them with FreeType and renders every
// printable glyph: it must refuse them with a LoadError or render them, never crash or leak.
#include <cstddef>
#include <cstdint>

#include "platform/decode/font_rasterizer.h"
#include "platform/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    rasterizeFontMemory(data, size, "fuzz.ttf", 16);
  } catch (const LoadError&) {
  }
  return 0;
}
