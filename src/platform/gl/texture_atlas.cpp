#include "platform/gl/texture_atlas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

bool TextureAtlas::place(Page& page, int width, int height, int& x, int& y) {
  // Shelves: regions fill a row left to right; a region that does not fit starts a new row.
  if (page.cursorX + width > page.width) {
    page.shelfY += page.shelfHeight;
    page.shelfHeight = 0;
    page.cursorX = 0;
  }
  if (width > page.width || page.shelfY + height > page.capacity) return false;
  x = page.cursorX;
  y = page.shelfY;
  page.cursorX += width;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

void TextureAtlas::holdRows(Page& page, int rows) {
  // The page's texture is the rows in use rounded up to a power of two, so that texture
  // coordinates stay exact fractions. Its pixels here are all of the texture's, the unused rows
  // clear, so that the texture gets them all at once: a browser must otherwise clear it itself
  // (Firefox warns of that on every load).
  int height = std::max(page.height, 1);
  while (height < rows) height *= 2;
  page.height = height;
  const size_t bytes = static_cast<size_t>(page.width) * static_cast<size_t>(height) * 4;
  if (page.rgba.size() < bytes) page.rgba.resize(bytes, 0);
}

AtlasRegion TextureAtlas::add(const uint8_t* pixels, int width, int height, int stride) {
  if (width <= 0 || height <= 0) return AtlasRegion{};
  const int paddedWidth = width + 2 * BORDER;
  const int paddedHeight = height + 2 * BORDER;
  int x = 0;
  int y = 0;
  if (fPages.empty() || !place(fPages.back(), paddedWidth, paddedHeight, x, y)) {
    Page page;
    // A region too large for a page gets a page of its own, still a power of two wide.
    page.width = PAGE_EDGE;
    while (page.width < paddedWidth) page.width *= 2;
    page.capacity = std::max(PAGE_EDGE, paddedHeight);
    // Room for every row it may grow to, so growing neither moves nor copies the rows in use;
    // memory is only taken as rows are filled.
    page.rgba.reserve(static_cast<size_t>(page.width) * static_cast<size_t>(page.capacity) * 4);
    fPages.push_back(std::move(page));
    place(fPages.back(), paddedWidth, paddedHeight, x, y);
  }

  Page& page = fPages.back();
  holdRows(page, y + paddedHeight);
  bool opaque = true;
  for (int row = 0; row < paddedHeight; ++row) {
    const int sourceRow = std::clamp(row - BORDER, 0, height - 1);
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(sourceRow) * stride;
    uint8_t* target = page.rgba.data() + (static_cast<size_t>(y + row) * static_cast<size_t>(page.width) +
                                          static_cast<size_t>(x)) * 4;
    for (int column = 0; column < BORDER; ++column) {
      std::memcpy(target + 4 * column, source, 4);
      std::memcpy(target + 4 * (BORDER + width + column), source + 4 * (width - 1), 4);
    }
    std::memcpy(target + 4 * BORDER, source, static_cast<size_t>(width) * 4);
    // Most cells are found see-through at their first pixels; only opaque ones are read through.
    for (int column = 0; opaque && column < width; ++column) opaque = source[4 * column + 3] == 255;
  }
  ++page.version;
  return AtlasRegion{static_cast<int>(fPages.size() - 1), x + BORDER, y + BORDER, width, height, opaque};
}
