#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One glyph rendered in two colours: every pixel is either fully in (255) or fully out (0).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top edge
  int advance = 0;  // pen movement after the glyph
  std::vector<uint8_t> coverage;  // width * height, rows top to bottom
};

struct FontFace;

// A TrueType font at one pixel size, without smoothing, for printable ASCII. Every glyph is
// measured and checked as the font loads, but rasterised only when it is first asked for: a
// screen of text uses a fraction of the glyphs, and rasterising all of them was most of the work
// of starting the page.
struct RasterFont {
  static constexpr char FIRST_CHAR = ' ';
  static constexpr char LAST_CHAR = '~';
  // Anything outside printable ASCII is drawn as this.
  static constexpr char STAND_IN_CHAR = '?';
  static constexpr size_t GLYPH_COUNT = LAST_CHAR - FIRST_CHAR + 1;

  std::string path;
  int pixelSize = 0;
  int ascent = 0;      // from the top of a line down to the baseline
  int lineHeight = 0;  // from one baseline to the next
  std::array<int, GLYPH_COUNT> advances{};  // pen movement after each glyph
  // The face the glyphs are rasterised from, shared by copies of the font.
  std::shared_ptr<const FontFace> face;

  static int glyphIndex(char c) {
    const char shown = (c >= FIRST_CHAR && c <= LAST_CHAR) ? c : STAND_IN_CHAR;
    return shown - FIRST_CHAR;
  }
  // The glyph, rasterised on the first call for it.
  const GlyphBitmap& glyph(char c) const;
  int textWidth(std::string_view text) const;

 private:
  mutable std::array<std::optional<GlyphBitmap>, GLYPH_COUNT> fRasterised;
};

// Fonts are asked for at small sizes only; anything else is a mistake in the caller.
constexpr int MAX_FONT_PIXEL_SIZE = 256;

// Opens "graphics/..." beside the program with FreeType and measures every printable ASCII glyph
// at pixelSize. Throws LoadError naming the file when it is missing, not a font, or damaged.
RasterFont loadRasterFont(const std::string& path, int pixelSize);
// Loads a font held in memory the same way; name is used in the error messages and as the
// font's path.
RasterFont rasterizeFontMemory(const uint8_t* data, size_t size, const std::string& name, int pixelSize);
