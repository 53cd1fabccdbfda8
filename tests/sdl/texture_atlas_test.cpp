// The atlas keeps its pages a power of two on each side, so that texture coordinates divide
// exactly, and holds every row of a page's texture, clear past those in use, so that the texture
// goes up whole; it tells which regions need the alpha test.
#include "platform/gl/texture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> block(int width, int height, uint8_t alpha) {
  std::vector<uint8_t> rgba;
  for (int pixel = 0; pixel < width * height; ++pixel) rgba.insert(rgba.end(), {10, 20, 30, alpha});
  return rgba;
}

bool powerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

TEST(TextureAtlasTest, PagesGrowByPowersOfTwoAndKeepEveryRegionsPixels) {
  TextureAtlas atlas;
  std::vector<AtlasRegion> regions;
  // Wide blocks, so each starts a shelf of its own and the page must grow row by row.
  const int width = TextureAtlas::PAGE_EDGE * 3 / 4;
  for (int height : {10, 50, 100, 200, 400}) {
    const std::vector<uint8_t> pixels = block(width, height, 255);
    regions.push_back(atlas.add(pixels.data(), width, height, width * 4));
    const TextureAtlas::Page& page = atlas.pages().back();
    EXPECT_TRUE(powerOfTwo(page.width) && powerOfTwo(page.height)) << page.width << " x " << page.height;
    const int rows = regions.back().y + height + TextureAtlas::BORDER;
    EXPECT_GE(page.height, rows);
    EXPECT_LT(page.height, 2 * rows) << page.height << " rows held for " << rows << " in use";
    // Every pixel of the texture, the rows past those in use clear, so that it goes up whole.
    const size_t rowBytes = static_cast<size_t>(page.width) * 4;
    ASSERT_EQ(page.rgba.size(), rowBytes * static_cast<size_t>(page.height));
    EXPECT_TRUE(std::all_of(page.rgba.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(rows)),
                            page.rgba.end(), [](uint8_t byte) { return byte == 0; }))
        << "rows past " << rows;
  }
  ASSERT_EQ(atlas.pages().size(), 1u);
  for (const AtlasRegion& region : regions) {
    const TextureAtlas::Page& page = atlas.pages()[0];
    const size_t corner = (static_cast<size_t>(region.y) * static_cast<size_t>(page.width) + region.x) * 4;
    EXPECT_EQ(page.rgba[corner + 2], 30) << "region at y " << region.y;
  }
}

TEST(TextureAtlasTest, FullPagesAndOversizedRegionsStartNewPages) {
  TextureAtlas atlas;
  // Two of these fit on a page neither side by side nor one above the other.
  const int tallWidth = TextureAtlas::PAGE_EDGE * 3 / 4;
  const int tallHeight = TextureAtlas::PAGE_EDGE * 3 / 5;
  const std::vector<uint8_t> tall = block(tallWidth, tallHeight, 255);
  atlas.add(tall.data(), tallWidth, tallHeight, tallWidth * 4);
  atlas.add(tall.data(), tallWidth, tallHeight, tallWidth * 4);
  const int wideWidth = TextureAtlas::PAGE_EDGE * 3 / 2;
  const std::vector<uint8_t> wide = block(wideWidth, 2, 255);
  const AtlasRegion oversized = atlas.add(wide.data(), wideWidth, 2, wideWidth * 4);
  ASSERT_EQ(atlas.pages().size(), 3u);
  EXPECT_EQ(atlas.pages()[0].height, TextureAtlas::PAGE_EDGE);
  EXPECT_EQ(oversized.page, 2);
  EXPECT_TRUE(powerOfTwo(atlas.pages()[2].width) && atlas.pages()[2].width >= wideWidth + 2);
}

TEST(TextureAtlasTest, OnlyRegionsOpaqueInEveryPixelSkipTheAlphaTest) {
  struct Case {
    uint8_t alpha;
    bool lastPixelClear;
    bool opaque;
  };
  for (const Case& c : {Case{255, false, true}, Case{254, false, false}, Case{255, true, false}, Case{0, false, false}}) {
    TextureAtlas atlas;
    std::vector<uint8_t> pixels = block(3, 2, c.alpha);
    if (c.lastPixelClear) pixels.back() = 0;
    EXPECT_EQ(atlas.add(pixels.data(), 3, 2, 3 * 4).opaque, c.opaque)
        << "alpha " << int{c.alpha} << (c.lastPixelClear ? " with a clear last pixel" : "");
  }
}

}  // namespace
