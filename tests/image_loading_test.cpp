/*
 * Writes small PNG files into a scratch folder, decodes them or loads them as image records, and
 * checks size, pixels, transparency and the text of errors. Loads that should fail run through
 * loadError, which turns the exception into a string that can be compared or searched. Damaged
 * files and strip layouts are tables of cases for parameterised tests. The final test goes through
 * the headless platform instead, where each loaded image has its own cell size and handle.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/decode/image_table.h"
#include "platform/decode/png_decoder.h"
#include "platform/load_error.h"
#include "support/headless_fixture.h"
#include "support/test_files.h"

namespace {

// The error a load throws, or "" when it loads.
std::string loadError(const std::function<void()>& load) {
  // Only LoadError is caught, so an exception of another type escapes and fails the test. An error
  // with an empty text would look like a successful load.
  try {
    load();
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

TEST(PngDecoderTest, DecodesSizeAndPixelsAndTellsWhetherThereIsAlpha) {
  ScratchFolder folder;
  // Six pixels of four bytes, with alpha values from 0 to 255. The pixel 70, 80, 90 with alpha 0
  // must keep its colour, so comparing the whole buffer also shows that colours are not multiplied
  // by alpha.
  const std::vector<uint8_t> rgba{10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8};
  const DecodedImage withAlpha = decodePngFile(folder.write("a.png", pngBytes(3, 2, rgba, true)));
  EXPECT_EQ(withAlpha.width, 3);
  EXPECT_EQ(withAlpha.height, 2);
  EXPECT_TRUE(withAlpha.hasAlpha);
  EXPECT_EQ(withAlpha.rgba, rgba);

  const DecodedImage opaque = decodePngFile(folder.write("b.png", pngBytes(3, 2, rgba, false)));
  EXPECT_FALSE(opaque.hasAlpha);
  // The output has four bytes a pixel even when the file has no alpha, so indexes work the same
  // for both kinds.
  ASSERT_EQ(opaque.rgba.size(), rgba.size());
  EXPECT_EQ(opaque.rgba[4 + 0], 40);
  // Byte 11 is the alpha of the third pixel, given as 0 in the source data; it must come out as
  // 255.
  EXPECT_EQ(opaque.rgba[8 + 3], 255) << "a picture without alpha comes out opaque";
}

// One broken file and the text its error must contain. The bytes come from a function, so they are
// built when the test runs and not while the cases are being registered. The name becomes part of
// the test's name, which googletest limits to letters, digits and underscores.
struct DamagedPng {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  const char* fault;
};

class DamagedPngTest : public ::testing::TestWithParam<DamagedPng> {};

TEST_P(DamagedPngTest, FailsWithOneLineNamingTheFileAndTheFault) {
  ScratchFolder folder;
  const std::string path = folder.write("picture.png", GetParam().bytes());
  const std::string error = loadError([&] { decodePngFile(path); });
  // Searching backwards from position 0 can match only at the start, so this means "begins with".
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

std::vector<uint8_t> truncated() {
  std::vector<uint8_t> bytes = solidPng(64, 64, 200, 100, 50, false);
  // Half the file still contains the eight-byte signature, so the decoder accepts it as a PNG and
  // fails on the missing rest.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

std::vector<uint8_t> corruptedPixels() {
  // Same length, but the compressed pixel data is garbage.
  std::vector<uint8_t> bytes = solidPng(16, 16, 1, 2, 3, false);
  // The signature takes 8 bytes and the header chunk 25; if the pixel chunk follows directly, its
  // data starts at 41 and the damage four bytes later. The last 20 bytes stay as they were,
  // including the closing chunk of 12 and the checksum of 4. Adding 20 to i, rather than
  // subtracting it from the size, avoids unsigned wrap-around for a very short file.
  for (size_t i = 45; i + 20 < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
  return bytes;
}

// The size cases pin the limit from both sides: MAX_IMAGE_SIDE + 1 is refused as out of range,
// while MAX_IMAGE_SIDE passes that check and fails later because there are no pixels. A picture of
// 100000 x 100000 would need 40 billion bytes at four bytes a pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPngTest,
    ::testing::Values(
        DamagedPng{"empty", [] { return std::vector<uint8_t>{}; }, "not a PNG file"},
        DamagedPng{"wrong_magic", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}; },
                   "not a PNG file"},
        DamagedPng{"truncated", truncated, "damaged PNG"},
        DamagedPng{"corrupted_pixels", corruptedPixels, "damaged PNG"},
        DamagedPng{"absurd_size", [] { return pngClaimingSize(100000, 100000); }, "out of range"},
        DamagedPng{"one_side_too_long", [] { return pngClaimingSize(MAX_IMAGE_SIDE + 1, 1); }, "out of range"},
        DamagedPng{"largest_side_but_no_pixels", [] { return pngClaimingSize(MAX_IMAGE_SIDE, 1); }, "damaged PNG"}),
    [](const ::testing::TestParamInfo<DamagedPng>& info) { return std::string(info.param.name); });

// Pixels from elsewhere, as a browser's decoder gives them, which skips the chunks' checksums.
bool sevens(const std::string& /*name*/, int width, int height, uint8_t* rgba) {
  // The sides are widened before multiplying, so the product is not computed in int.
  std::fill_n(rgba, static_cast<size_t>(width) * static_cast<size_t>(height) * 4, uint8_t{7});
  return true;
}

TEST(PngDecoderTest, TakesPixelsFromASourceOnlyForAnIntactFile) {
  ScratchFolder folder;
  const std::vector<uint8_t> bytes = solidPng(3, 2, 200, 100, 50, true);
  // The file holds 200, 100, 50, so a buffer of sevens can only have come from the source. The
  // source cannot report size or alpha; those still come from the file.
  const DecodedImage taken = decodePngFile(folder.write("whole.png", bytes), &sevens);
  EXPECT_EQ(taken.width, 3);
  EXPECT_EQ(taken.height, 2);
  EXPECT_TRUE(taken.hasAlpha);
  EXPECT_EQ(taken.rgba, std::vector<uint8_t>(24, 7));

  // The last byte of the pixel data, before its chunk's checksum and the closing chunk.
  std::vector<uint8_t> damaged = bytes;
  // Counting back from the end: 12 bytes of closing chunk, 4 of checksum, then 1 to reach the last
  // data byte. Flipping one bit keeps the length and leaves the stored checksum wrong.
  damaged[damaged.size() - 12 - 4 - 1] ^= 1;
  const std::string path = folder.write("damaged.png", damaged);
  // The source would accept this file without complaint, so the decoder has to find the damage
  // itself and report it in the same words as without a source.
  EXPECT_EQ(loadError([&] { decodePngFile(path, &sevens); }), loadError([&] { decodePngFile(path); }));
  // Two successful loads would also compare equal above, as two empty strings; this rules that
  // out.
  EXPECT_NE(loadError([&] { decodePngFile(path, &sevens); }).find("damaged PNG"), std::string::npos);
}

TEST(PngDecoderTest, MissingFileAndFolderAreLoadErrors) {
  ScratchFolder folder;
  const std::string missing = folder.file("missing.png");
  EXPECT_EQ(loadError([&] { decodePngFile(missing); }), missing + ": cannot open file");
  // The folder has a picture's extension, so only the file system can tell that it is not a file.
  std::filesystem::create_directory(folder.file("folder.png"));
  EXPECT_EQ(loadError([&] { decodePngFile(folder.file("folder.png")); }),
            folder.file("folder.png") + ": is a folder, not a file");
}

TEST(ImageRecordTest, MaskingMakesBlackTransparentOnlyInPicturesWithoutAlpha) {
  ScratchFolder folder;
  // The two pixels differ by a single step of blue, which shows that masking matches exact black
  // and has no tolerance.
  const std::vector<uint8_t> rgba{0, 0, 0, 255, 0, 0, 1, 255};
  const std::string opaque = folder.write("opaque.png", pngBytes(2, 1, rgba, false));
  const std::string withAlpha = folder.write("alpha.png", pngBytes(2, 1, rgba, true));

  const ImageRecord masked = loadImageRecord(opaque, 0, 0, 0, 1, IMAGE_MASKED);
  // Bytes 3 and 7 are the alpha values of the first and second pixel.
  EXPECT_EQ(masked.pixels.rgba[3], 0) << "pure black is see-through";
  EXPECT_EQ(masked.pixels.rgba[7], 255) << "almost black is not";
  EXPECT_EQ(loadImageRecord(opaque, 0, 0, 0, 1, IMAGE_DEFAULT).pixels.rgba[3], 0) << "default is masked";
  EXPECT_EQ(loadImageRecord(opaque, 0, 0, 0, 1, IMAGE_FILTERED).pixels.rgba[3], 255) << "unmasked stays opaque";
  EXPECT_EQ(loadImageRecord(withAlpha, 0, 0, 0, 1, IMAGE_MASKED).pixels.rgba[3], 255)
      << "a picture with alpha keeps its own";
  // The default combines masking with filtering; asking for one of them alone leaves the other
  // off.
  EXPECT_TRUE(loadImageRecord(opaque, 0, 0, 0, 1, IMAGE_DEFAULT).filtered);
  EXPECT_FALSE(loadImageRecord(opaque, 0, 0, 0, 1, IMAGE_MASKED).filtered);
}

struct StripCase {
  const char* name;
  int cellWidth;
  int cellHeight;
  int first;
  int count;
  bool fits;
};

class StripLayoutTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripLayoutTest, CellsMustFitInThePicture) {
  ScratchFolder folder;
  // 3 columns by 2 rows of 10 x 8 cells.
  const std::string path = folder.write("strip.png", solidPng(30, 16, 9, 9, 9, false));
  const StripCase& strip = GetParam();
  const std::string error =
      loadError([&] { loadImageRecord(path, strip.cellWidth, strip.cellHeight, strip.first, strip.count, -1); });
  if (strip.fits) {
    EXPECT_EQ(error, "");
  } else {
    EXPECT_NE(error.find(path + ": 30 x 16 does not hold cells"), std::string::npos) << error;
  }
}

// 30 / 10 columns by 16 / 8 rows give six cells, so first + count may reach 6 but not pass it: 5 +
// 1 fits, 6 + 1 does not. The negative first cell needs a check of its own, since -1 + 2 = 1 would
// pass that sum. A cell 31 wide leaves 30 / 31 = 0 columns.
INSTANTIATE_TEST_SUITE_P(Cases, StripLayoutTest,
                         ::testing::Values(StripCase{"all_six", 10, 8, 0, 6, true},
                                           StripCase{"last_one", 10, 8, 5, 1, true},
                                           StripCase{"one_too_many", 10, 8, 0, 7, false},
                                           StripCase{"starting_past_the_end", 10, 8, 6, 1, false},
                                           StripCase{"cells_wider_than_the_picture", 31, 8, 0, 1, false},
                                           StripCase{"negative_height", 10, -8, 0, 1, false},
                                           StripCase{"no_cells", 10, 8, 0, 0, false},
                                           StripCase{"negative_first", 10, 8, -1, 2, false}),
                         [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

class HeadlessImageTest : public HeadlessTest {};

TEST_F(HeadlessImageTest, ImagesReportTheirCellSizeAndStartWithTheHandleAtTheirCorner) {
  ScratchFolder folder;
  const Image picture = fPlatform.loadImage(folder.write("picture.png", solidPng(30, 16, 9, 9, 9, false)), -1);
  // This reads the file written by the line above, so the two loads must stay in this order. The
  // strip takes cells 2, 3 and 4 of the six.
  const Image strip = fPlatform.loadStrip(folder.file("picture.png"), 10, 8, 2, 3, -1);
  EXPECT_EQ(fPlatform.imageWidth(picture), 30);
  EXPECT_EQ(fPlatform.imageHeight(picture), 16);
  EXPECT_EQ(fPlatform.imageWidth(strip), 10);
  EXPECT_EQ(fPlatform.imageHeight(strip), 8);
  EXPECT_EQ(fPlatform.imageRecord(strip).first, 2);
  EXPECT_EQ(fPlatform.imageRecord(strip).count, 3);
  EXPECT_EQ(fPlatform.imageRecord(strip).handleX, 0.0f);
  fPlatform.centreHandle(strip);
  // Half of the 10 x 8 cell, not half of the 30 x 16 picture.
  EXPECT_EQ(fPlatform.imageRecord(strip).handleX, 5.0f);
  EXPECT_EQ(fPlatform.imageRecord(strip).handleY, 4.0f);
  EXPECT_EQ(fPlatform.imageRecord(picture).handleX, 0.0f) << "handles belong to one image";
}

}  // namespace
