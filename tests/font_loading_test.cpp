/*
 * Tests how fonts load, first through loadRasterFont and then through the headless platform's
 * loadFont. Damaged, missing or cut files and sizes out of range must end in a LoadError, whose
 * text is checked for the path it starts with. The game's real font is then measured for line
 * height, glyph pixels and text widths. Damaged files are written to a ScratchFolder, and tests
 * that need the built font skip themselves when it isn't there.
 */
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/decode/data_files.h"
#include "platform/decode/font_rasterizer.h"
#include "platform/load_error.h"
#include "support/headless_fixture.h"
#include "support/test_files.h"

namespace {

constexpr const char* GAME_FONT = "graphics/PerfectDOSVGA437.ttf";

// Runs the load and hands back the text of its LoadError. Other exception types aren't caught, so
// they fail the test that called this.
std::string loadError(const std::function<void()>& load) {
  try {
    load();
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

bool gameFontBuilt() { return std::filesystem::exists(assetPath(GAME_FONT)); }

// The bytes come from a function, so a case's content is made when its test runs. The name becomes
// part of the test's name, where GoogleTest allows only letters, digits and underscores.
struct DamagedFont {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
};

class DamagedFontTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedFontTest, FailsWithOneLineNamingTheFile) {
  ScratchFolder folder;
  const std::string path = folder.write("font.ttf", GetParam().bytes());
  const std::string error = loadError([&] { loadRasterFont(path, 16); });
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // message begins with the path and the reason.
  EXPECT_EQ(error.rfind(path + ": not a usable font", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

std::vector<uint8_t> tableDirectoryPointingNowhere() {
  // A TrueType header announcing four tables whose records point far past the end of the file.
  std::vector<uint8_t> bytes{0, 1, 0, 0, 0, 4, 0, 64, 0, 2, 0, 0};
  for (const char* tag : {"cmap", "glyf", "head", "loca"}) {
    // Copies the four letters without the terminating zero. Each pass adds 4 + 12 bytes, so the
    // file is 12 + 4 * 16 = 76 bytes long.
    bytes.insert(bytes.end(), tag, tag + 4);
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0x7f, 0, 0, 0, 0, 0, 1, 0});
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFontTest,
    ::testing::Values(DamagedFont{"empty", [] { return std::vector<uint8_t>{}; }},
                      DamagedFont{"text", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}; }},
                      DamagedFont{"png", [] { return solidPng(4, 4, 1, 2, 3, false); }},
                      DamagedFont{"truncated_header", [] { return std::vector<uint8_t>{0, 1, 0, 0, 0, 9}; }},
                      DamagedFont{"tables_past_the_end", tableDirectoryPointingNowhere}),
    [](const ::testing::TestParamInfo<DamagedFont>& info) { return std::string(info.param.name); });

TEST(FontRasterizerTest, MissingFileAndSizesOutOfRangeAreLoadErrors) {
  ScratchFolder folder;
  const std::string missing = folder.file("missing.ttf");
  EXPECT_EQ(loadError([&] { loadRasterFont(missing, 16); }), missing + ": cannot open file");
  const std::string garbage = folder.write("garbage.ttf", {1, 2, 3});
  // The file holds garbage, yet the error is about the size: the size has to be refused before the
  // content is judged.
  EXPECT_EQ(loadError([&] { loadRasterFont(garbage, 0); }), garbage + ": font size 0 is out of range");
  // The 257 in the expected text also pins MAX_FONT_PIXEL_SIZE to 256.
  EXPECT_EQ(loadError([&] { loadRasterFont(garbage, MAX_FONT_PIXEL_SIZE + 1); }),
            garbage + ": font size 257 is out of range");
}

TEST(FontRasterizerTest, AFontCutShortIsALoadError) {
  if (!gameFontBuilt()) GTEST_SKIP() << "the game's font is not built yet";
  ScratchFolder folder;
  // FreeType reads tables only when asked, so the cut falls inside the tables it always needs.
  std::vector<uint8_t> bytes = readBytes(assetPath(GAME_FONT));
  bytes.resize(200);
  const std::string path = folder.write("cut.ttf", bytes);
  const std::string error = loadError([&] { loadRasterFont(path, 16); });
  // Only the path at the start is required, as the reason may depend on which table the cut hits.
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
}

TEST(FontRasterizerTest, TheGameFontRendersInTwoColoursAtItsThreeSizes) {
  if (!gameFontBuilt()) GTEST_SKIP() << "the game's font is not built yet";
  // Starting from 0 makes the first size prove a positive line height, and each later size must
  // exceed the one before.
  int previousLineHeight = 0;
  for (const int size : {16, 32, 64}) {
    const RasterFont font = loadRasterFont(GAME_FONT, size);
    EXPECT_EQ(font.pixelSize, size);
    EXPECT_GT(font.lineHeight, previousLineHeight) << size;
    previousLineHeight = font.lineHeight;
    EXPECT_GT(font.ascent, 0);
    EXPECT_LE(font.ascent, font.lineHeight);

    const GlyphBitmap& a = font.glyph('A');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    EXPECT_LE(a.top, font.ascent) << "glyphs hang from the top of the line";
    std::set<uint8_t> values(a.coverage.begin(), a.coverage.end());
    // The set must hold both values: a blank glyph or a solid box would fail just as a smoothed
    // one would.
    EXPECT_EQ(values, (std::set<uint8_t>{0, 255})) << "not smoothed: every pixel is in or out";

    EXPECT_GT(font.glyph(' ').advance, 0);
    // A text is as wide as the sum of its advances, with no kerning between letters.
    EXPECT_EQ(font.textWidth("AAA"), 3 * a.advance);
    // The help lines of the title screen line up only in a fixed-width font.
    EXPECT_EQ(font.textWidth("iii"), font.textWidth("WWW"));
  }
}

TEST(FontRasterizerTest, CharactersOutsidePrintableAsciiShowAsAQuestionMark) {
  EXPECT_EQ(RasterFont::glyphIndex('\t'), RasterFont::glyphIndex('?'));
  // Where char is signed this value is negative, so it tests that such a character isn't used as
  // an index as it stands.
  EXPECT_EQ(RasterFont::glyphIndex(static_cast<char>(0xe9)), RasterFont::glyphIndex('?'));
  // The space has index 0 and the tilde the last one, so the table runs from the first printable
  // ASCII character to the last.
  EXPECT_EQ(RasterFont::glyphIndex('~'), static_cast<int>(RasterFont::GLYPH_COUNT) - 1);
  EXPECT_EQ(RasterFont::glyphIndex(' '), 0);
}

class HeadlessFontTest : public HeadlessTest {};

TEST_F(HeadlessFontTest, ADamagedFontIsALoadErrorAndLoadsNothing) {
  ScratchFolder folder;
  const std::string path = folder.write("font.ttf", {'n', 'o', 'p', 'e'});
  // Two different failures, unusable content here and a missing file below, must reach the caller
  // as the same exception type.
  EXPECT_THROW(fPlatform.loadFont(path, 16), LoadError);
  EXPECT_THROW(fPlatform.loadFont(folder.file("missing.ttf"), 16), LoadError);
}

TEST_F(HeadlessFontTest, TheGameFontLoadsWithItsRealMeasures) {
  if (!gameFontBuilt()) GTEST_SKIP() << "the game's font is not built yet";
  const Font small = fPlatform.loadFont(GAME_FONT, 16);
  const Font large = fPlatform.loadFont(GAME_FONT, 64);
  // The same file at two sizes gives two different fonts.
  EXPECT_NE(small, large);
  EXPECT_EQ(fPlatform.fontPath(small), GAME_FONT);
  EXPECT_EQ(fPlatform.fontSize(large), 64);
  EXPECT_GT(fPlatform.textWidth(large, "GAME OVER"), fPlatform.textWidth(small, "GAME OVER"));
  // The platform's width must agree with that of the rasterised font it keeps for this handle.
  EXPECT_EQ(fPlatform.textWidth(small, "GAME OVER"), fPlatform.fontRecord(small).textWidth("GAME OVER"));
  EXPECT_EQ(fPlatform.textWidth(small, ""), 0);
}

}  // namespace
