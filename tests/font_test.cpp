/*
 * Compares the built TrueType font with the text bitmap it is made from. The suite opens the
 * bitmap, the FreeType library and the face once, and the tests share them. Some tests ask
 * FreeType directly for metrics and advances, while the pixel test goes through loadRasterFont and
 * render() and compares each device pixel with the source. Since the pixel size is a state of the
 * shared face, a test that depends on it has to set it first.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap_font.h"
#include "platform/decode/data_files.h"
#include "platform/decode/font_rasterizer.h"

namespace {

// The built font against the bitmap it was made from, through FreeType and as the game rasterises it.
class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source = new BitmapFont(readBitmapFont(std::string(QUORVEL_SOURCE_DIR) + "/data/graphics/font.txt"));
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, assetPath("graphics/PerfectDOSVGA437.ttf").c_str(), 0, &face), 0);
  }
  static void TearDownTestSuite() {
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    delete source;
  }

  // The glyph as the game rasterises it, placed in its cell of 8 x 16 font pixels with `scale`
  // device pixels per font pixel, read back one device pixel per font pixel.
  static std::vector<std::string> render(const RasterFont& font, char c, int scale, std::string& fault) {
    std::vector<std::string> cell(16 * static_cast<size_t>(scale), std::string(8 * static_cast<size_t>(scale), '.'));
    const GlyphBitmap& glyph = font.glyph(c);
    // The last fault found replaces an earlier one. The caller needs only to know whether there
    // was one, with an example.
    if (glyph.advance != 8 * scale) fault = "advance " + std::to_string(glyph.advance);
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        if (glyph.coverage[static_cast<size_t>(row * glyph.width + column)] == 0) continue;
        const int x = glyph.left + column;
        // Turns a height above the baseline into a row counted from the top of the cell. At scale
        // 1 the ascent is 12, so a glyph with top 10 starts in row 2.
        const int y = font.ascent - glyph.top + row;
        if (x < 0 || y < 0 || x >= 8 * scale || y >= 16 * scale) {
          // Noted and skipped, since writing it would index past the cell.
          fault = "pixel outside the cell";
          continue;
        }
        cell[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
      }
    }
    return cell;
  }

  static BitmapFont* source;
  static FT_Library library;
  static FT_Face face;
};

// Static members need a definition outside the class. They stay null until SetUpTestSuite fills
// them.
BitmapFont* FontTest::source = nullptr;
FT_Library FontTest::library = nullptr;
FT_Face FontTest::face = nullptr;

TEST_F(FontTest, TheFileDescribesAFixedWidthFontOfEveryPrintableCharacter) {
  EXPECT_TRUE(FT_IS_SCALABLE(face));
  EXPECT_TRUE(FT_IS_FIXED_WIDTH(face));
  EXPECT_EQ(face->units_per_EM, 1024);
  // 768 above the baseline and 256 below add up to the 1024 units of the em, so lines follow each
  // other without an extra gap.
  EXPECT_EQ(face->ascender, 768);
  EXPECT_EQ(face->descender, -256);
  EXPECT_EQ(face->height, 1024);
  for (int code = 32; code <= 126; ++code) {
    EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(code)), 0u) << "character " << code;
  }
  EXPECT_EQ(FT_Get_Char_Index(face, 200), 0u) << "characters the font lacks fall back to .notdef";
}

TEST_F(FontTest, LinesAreOneCellHighAtEachSize) {
  for (const int size : {16, 32, 64}) {
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)), 0);
    // FreeType gives these metrics in 64ths of a pixel. At size 16 the height is 1024, the
    // ascender 12 * 64 = 768, the descender -256 and the advance 8 * 64 = 512.
    EXPECT_EQ(face->size->metrics.height, size * 64) << size;
    EXPECT_EQ(face->size->metrics.ascender, size * 12 / 16 * 64) << size;
    EXPECT_EQ(face->size->metrics.descender, -size * 4 / 16 * 64) << size;
    EXPECT_EQ(face->size->metrics.max_advance, size / 2 * 64) << size;
  }
}

TEST_F(FontTest, MonochromeRenderingReproducesTheSourcePixelsAtSixteenThirtyTwoAndSixtyFour) {
  for (const int scale : {1, 2, 4}) {
    const RasterFont font = loadRasterFont("graphics/PerfectDOSVGA437.ttf", 16 * scale);
    EXPECT_EQ(font.ascent, 12 * scale);
    for (int code = 32; code <= 126; ++code) {
      const BitmapGlyph* glyph = source->find(code);
      ASSERT_NE(glyph, nullptr) << "the source lacks character " << code;
      std::string fault;
      const std::vector<std::string> cell = render(font, static_cast<char>(code), scale, fault);
      // Checked before the pixels, because a cell with a fault is incomplete and its count of
      // wrong pixels would mislead.
      ASSERT_EQ(fault, "") << "character '" << static_cast<char>(code) << "' at " << 16 * scale << " px";
      int wrong = 0;
      for (int y = 0; y < 16 * scale; ++y) {
        for (int x = 0; x < 8 * scale; ++x) {
          // Integer division maps a block of scale x scale device pixels to one source pixel: at
          // scale 4, columns 4 to 7 all belong to font column 1.
          const bool expected = glyph->pixel(x / scale, y / scale);
          wrong += (cell[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') != expected ? 1 : 0;
        }
      }
      EXPECT_EQ(wrong, 0) << "character '" << static_cast<char>(code) << "' at " << 16 * scale << " px";
    }
  }
}

TEST_F(FontTest, TheTitleScreensHelpLinesLineUp) {
  const std::vector<std::string> lines = {"Arrow keys      = turn", "Z or Y or Space = fire", "Escape key      = quit"};
  // Another test may have left the shared face at a different size.
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
  std::vector<long> equalsAt;
  for (const std::string& line : lines) {
    long x = 0;
    for (const char c : line) {
      // Taken before the advance is added, so it is the left edge of the equals sign.
      if (c == '=') equalsAt.push_back(x);
      ASSERT_EQ(FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_TARGET_MONO), 0);
      x += face->glyph->advance.x;
    }
  }
  // Must hold before the three positions are indexed below.
  ASSERT_EQ(equalsAt.size(), 3u);
  // Each line has 16 characters before its equals sign, each 8 pixels wide in 64ths of a pixel:
  // 8192.
  EXPECT_EQ(equalsAt[0], 16 * 8 * 64);
  EXPECT_EQ(equalsAt[1], equalsAt[0]);
  EXPECT_EQ(equalsAt[2], equalsAt[0]);
}

}  // namespace
