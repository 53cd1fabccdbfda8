#include "platform/decode/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/decode/asset_path.h"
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

// FreeType is started once, on the first font, and kept until the program ends.
FT_Library freeType() {
  struct Library {
    FT_Library handle = nullptr;
    FT_Error error = 0;
    Library() { error = FT_Init_FreeType(&handle); }
    ~Library() {
      if (error == 0) FT_Done_FreeType(handle);
    }
  };
  static const Library library;
  if (library.error != 0) throw LoadError("FreeType: cannot start (" + freeTypeFault(library.error) + ")");
  return library.handle;
}

struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceCloser>;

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

int RasterFont::textWidth(std::string_view text) const {
  int width = 0;
  for (const char c : text) width += glyph(c).advance;
  return width;
}

RasterFont rasterizeFontMemory(const uint8_t* data, size_t size, const std::string& name, int pixelSize) {
  if (pixelSize <= 0 || pixelSize > MAX_FONT_PIXEL_SIZE) {
    throw LoadError(name + ": font size " + std::to_string(pixelSize) + " is out of range");
  }
  FT_Face rawFace = nullptr;
  const FT_Error openError = FT_New_Memory_Face(freeType(), data, static_cast<FT_Long>(size), 0, &rawFace);
  if (openError != 0) throw LoadError(name + ": not a usable font (" + freeTypeFault(openError) + ")");
  const FacePtr face(rawFace);

  const FT_Error sizeError = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize));
  if (sizeError != 0) {
    throw LoadError(name + ": cannot be set to " + std::to_string(pixelSize) + " pixels (" +
                    freeTypeFault(sizeError) + ")");
  }

  RasterFont font;
  font.path = name;
  font.pixelSize = pixelSize;
  font.ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  font.lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);

  const int maxGlyphSide = MAX_GLYPH_SIZE_FACTOR * pixelSize;
  for (char c = RasterFont::FIRST_CHAR; c <= RasterFont::LAST_CHAR; ++c) {
    // Unhinted: the game's outlines lie on whole pixels at the sizes it draws, where hinting
    // (FreeType's auto-hinter, for a font without instructions) moves nothing and costs most of
    // the time.
    const FT_Error glyphError = FT_Load_Char(face.get(), static_cast<FT_ULong>(c),
                                             FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING);
    if (glyphError != 0) {
      throw LoadError(name + ": damaged glyph '" + std::string(1, c) + "' (" + freeTypeFault(glyphError) + ")");
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      throw LoadError(name + ": glyph '" + std::string(1, c) + "' did not render in two colours");
    }
    if (static_cast<int>(bitmap.width) > maxGlyphSide || static_cast<int>(bitmap.rows) > maxGlyphSide) {
      throw LoadError(name + ": glyph '" + std::string(1, c) + "' is " + std::to_string(bitmap.width) + " x " +
                      std::to_string(bitmap.rows) + " pixels at size " + std::to_string(pixelSize));
    }
    font.glyphs[static_cast<size_t>(RasterFont::glyphIndex(c))] = unpackGlyph(face->glyph);
  }
  return font;
}

RasterFont loadRasterFont(const std::string& path, int pixelSize) {
  const std::string file = assetPath(path);
  const std::vector<uint8_t> bytes = readWholeFile(file);
  RasterFont font = rasterizeFontMemory(bytes.data(), bytes.size(), file, pixelSize);
  font.path = path;
  return font;
}
