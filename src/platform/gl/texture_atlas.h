#pragma once

#include <cstdint>
#include <vector>

// Where one picture cell or glyph sits in the atlas: the page and its pixels, without the border.
struct AtlasRegion {
  int page = -1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Every pixel fully opaque: drawn without the alpha test.
  bool opaque = false;
};

// Every picture cell and glyph packed onto a few large RGBA pages kept in memory, so a frame
// draws from one texture and the pages can be uploaded again whenever a new GL context appears.
class TextureAtlas {
 public:
  // Width and greatest height of a page. (Not PAGE_SIZE: the C library of the browser build
  // defines that.)
  // Every picture and glyph of the game fits on one page of this size: the texture the first frame
  // waits for is 4 MB, where a page twice as wide would hold the same in 8.
  static constexpr int PAGE_EDGE = 1024;
  // Each region repeats its edge pixels once around itself, so linear filtering at a cell's
  // edge never reaches into its neighbour.
  static constexpr int BORDER = 1;

  struct Page {
    int width = 0;
    int height = 0;  // the texture's rows: those in use, rounded up to a power of two
    int capacity = 0;  // the most rows it may grow to
    std::vector<uint8_t> rgba;  // the texture's rows, clear below those in use
    int version = 0;  // grows with every region added, so the renderer knows to upload again
    int rowsInUse() const { return shelfY + shelfHeight; }
    int shelfY = 0;
    int shelfHeight = 0;
    int cursorX = 0;
  };

  // Copies a width x height block of RGBA pixels that starts at `pixels`, rows `stride` bytes apart.
  // An empty block (a space glyph) takes no room and gets a region on no page.
  AtlasRegion add(const uint8_t* pixels, int width, int height, int stride);

  const std::vector<Page>& pages() const { return fPages; }

 private:
  static bool place(Page& page, int width, int height, int& x, int& y);
  static void holdRows(Page& page, int rows);

  std::vector<Page> fPages;
};
