#include "platform/decode/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/decode/data_files.h"
#include "platform/load_error.h"

namespace {

// A damaged font can describe outlines far larger than its em square; such a glyph is refused
// rather than given a bitmap of any size it asks for.
constexpr int MAX_GLYPH_SIZE_FACTOR = 4;

// FreeType's own table of error texts, built the way its fterrors.h documents; FT_Error_String
// answers only when FreeType was built with the texts, which distributions often leave out.
struct FreeTypeErrorText {
  int code;
  const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST }
constexpr FreeTypeErrorText FREETYPE_ERROR_TEXTS[] =
#include FT_ERRORS_H
    ;

std::string freeTypeFault(FT_Error error) {
  for (const FreeTypeErrorText& entry : FREETYPE_ERROR_TEXTS) {
    if (entry.code == error) return entry.text;
  }
  return "FreeType error " + std::to_string(error);
}

// FreeType, started on the first font and kept while any font's face needs it.
struct FreeTypeLibrary {
  FT_Library handle = nullptr;
  FreeTypeLibrary() {
    if (const FT_Error error = FT_Init_FreeType(&handle); error != 0) {
      throw LoadError("FreeType: cannot start (" + freeTypeFault(error) + ")");
    }
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(handle); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

std::shared_ptr<const FreeTypeLibrary> freeType() {
  static const auto library = std::make_shared<const FreeTypeLibrary>();
  return library;
}

// Outlines only, unhinted: the game's outlines lie on whole pixels at the sizes it draws, where
// hinting (FreeType's auto-hinter, for a font without instructions) moves nothing and costs most
// of the time.
constexpr FT_Int32 OUTLINE_LOAD = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Monochrome bitmaps come one bit a pixel, most significant bit first.
GlyphBitmap unpackGlyph(const FT_GlyphSlot slot) {
  const FT_Bitmap& bitmap = slot->bitmap;
  GlyphBitmap glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < glyph.width; ++x) {
      const bool in = (row[x / 8] & (0x80u >> (x % 8))) != 0;
      glyph.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)] =
          in ? 255 : 0;
    }
  }
  return glyph;
}

}  // namespace

// The font's bytes, which FreeType reads glyphs from, and its face set to the font's size.
struct FontFace {
  std::shared_ptr<const FreeTypeLibrary> library;
  std::vector<uint8_t> bytes;
  FT_Face face = nullptr;
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

const GlyphBitmap& RasterFont::glyph(char c) const {
  const auto index = static_cast<size_t>(glyphIndex(c));
  std::optional<GlyphBitmap>& rasterised = fRasterised[index];
  if (!rasterised) {
    const auto code = static_cast<FT_ULong>(FIRST_CHAR + static_cast<int>(index));
    // The glyph loaded as the font did, so this can only fail for want of memory: it is then
    // left blank rather than stopping a frame.
    const FT_Int32 render = OUTLINE_LOAD | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    if (face != nullptr && FT_Load_Char(face->face, code, render) == 0) {
      rasterised = unpackGlyph(face->face->glyph);
    } else {
      rasterised = GlyphBitmap{};
      rasterised->advance = advances[index];
    }
  }
  return *rasterised;
}

int RasterFont::textWidth(std::string_view text) const {
  int width = 0;
  for (const char c : text) width += advances[static_cast<size_t>(glyphIndex(c))];
  return width;
}

RasterFont rasterizeFontMemory(const uint8_t* data, size_t size, const std::string& name, int pixelSize) {
  if (pixelSize <= 0 || pixelSize > MAX_FONT_PIXEL_SIZE) {
    throw LoadError(name + ": font size " + std::to_string(pixelSize) + " is out of range");
  }
  auto face = std::make_shared<FontFace>();
  face->library = freeType();
  // FreeType reads the glyphs from these bytes for as long as the font lives.
  face->bytes.assign(data, data + size);
  const FT_Error openError = FT_New_Memory_Face(face->library->handle, face->bytes.data(),
                                                static_cast<FT_Long>(face->bytes.size()), 0, &face->face);
  if (openError != 0) throw LoadError(name + ": not a usable font (" + freeTypeFault(openError) + ")");

  const FT_Error sizeError = FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize));
  if (sizeError != 0) {
    throw LoadError(name + ": cannot be set to " + std::to_string(pixelSize) + " pixels (" +
                    freeTypeFault(sizeError) + ")");
  }

  RasterFont font;
  font.path = name;
  font.pixelSize = pixelSize;
  font.ascent = static_cast<int>((face->face->size->metrics.ascender + 32) >> 6);
  font.lineHeight = static_cast<int>((face->face->size->metrics.height + 32) >> 6);

  const int maxGlyphSide = MAX_GLYPH_SIZE_FACTOR * pixelSize;
  for (char c = RasterFont::FIRST_CHAR; c <= RasterFont::LAST_CHAR; ++c) {
    const FT_Error glyphError = FT_Load_Char(face->face, static_cast<FT_ULong>(c), OUTLINE_LOAD);
    if (glyphError != 0) {
      throw LoadError(name + ": damaged glyph '" + std::string(1, c) + "' (" + freeTypeFault(glyphError) + ")");
    }
    const FT_Glyph_Metrics& metrics = face->face->glyph->metrics;
    const auto width = static_cast<int>((metrics.width + 63) >> 6);
    const auto height = static_cast<int>((metrics.height + 63) >> 6);
    if (width > maxGlyphSide || height > maxGlyphSide) {
      throw LoadError(name + ": glyph '" + std::string(1, c) + "' is " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels at size " + std::to_string(pixelSize));
    }
    font.advances[static_cast<size_t>(RasterFont::glyphIndex(c))] =
        static_cast<int>((face->face->glyph->advance.x + 32) >> 6);
  }
  font.face = std::move(face);
  return font;
}

RasterFont loadRasterFont(const std::string& path, int pixelSize) {
  const std::string file = assetPath(path);
  const std::vector<uint8_t> bytes = readWholeFile(file);
  RasterFont font = rasterizeFontMemory(bytes.data(), bytes.size(), file, pixelSize);
  font.path = path;
  return font;
}
