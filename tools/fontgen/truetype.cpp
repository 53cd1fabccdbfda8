/*
 * Turns a bitmap font into the bytes of a TrueType file. buildTrueType numbers the glyphs, has
 * each traced and encoded, and gathers on the way the extremes that the header tables need. It
 * then writes the tables one by one, and finally the directory and the joined file. Output is
 * appended through Bytes, so the order of the calls is the layout of the file, and a dropped or
 * swapped call would shift or corrupt what follows. The checksum of the whole file is filled in
 * last because it covers all the other bytes.
 */
#include "truetype.h"

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

#include "outline.h"

namespace {

// A growing buffer that writes numbers with the highest byte first, as TrueType requires:
// u16(0x1234) appends 12 34. Wider values lose their upper bits, so callers must keep to the range
// of the field.
class Bytes {
 public:
  void u8(int v) { fData.push_back(static_cast<uint8_t>(v)); }
  void u16(int v) {
    u8((v >> 8) & 0xFF);
    u8(v & 0xFF);
  }
  // The mask gives the two's complement form, so -2 becomes FF FE.
  void i16(int v) { u16(v & 0xFFFF); }
  void u32(uint32_t v) {
    u16(static_cast<int>(v >> 16));
    u16(static_cast<int>(v & 0xFFFF));
  }
  void i64(int64_t v) {
    u32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
    u32(static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
  }
  // Reads exactly four characters, so a tag must not be shorter.
  void tag(const char* t) {
    for (int i = 0; i < 4; ++i) u8(t[i]);
  }
  void append(const std::vector<uint8_t>& more) { fData.insert(fData.end(), more.begin(), more.end()); }
  void padTo4() {
    while (fData.size() % 4 != 0) u8(0);
  }
  // Overwrites four bytes that must already exist; the buffer does not grow.
  void put32At(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) fData[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
  size_t size() const { return fData.size(); }
  const std::vector<uint8_t>& data() const { return fData; }

 private:
  std::vector<uint8_t> fData;
};

// Adds up the data as big-endian 32-bit words, wrapping on overflow. Bytes missing from the last
// word count as zero, so a table gives the same sum before and after its padding.
uint32_t checksum(const std::vector<uint8_t>& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t j = 0; j < 4; ++j) word = (word << 8) | (i + j < data.size() ? data[i + j] : 0u);
    sum += word;
  }
  return sum;
}

// The largest power of two not above n, as an exponent: for 10 the loop passes 2, 4 and 8 and
// returns 3.
int floorLog2(int n) {
  int log = 0;
  while ((2 << log) <= n) ++log;
  return log;
}

struct GlyphData {
  std::vector<uint8_t> bytes;  // the glyf entry, empty for a glyph without contours
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int points = 0;
  int contours = 0;
};

// Coordinates as deltas: a zero delta costs nothing, one of at most 255 one byte, others two.
void addCoordinate(int delta, int shortFlag, int sameFlag, uint8_t& flag, Bytes& out) {
  // sameFlag has two meanings. Without shortFlag it says the coordinate is unchanged, with it that
  // the byte is positive. So 64 sets both and stores 64, -64 sets shortFlag alone and stores 64,
  // and 300 sets neither and stores 01 2C.
  if (delta == 0) {
    flag |= static_cast<uint8_t>(sameFlag);
  } else if (delta >= -255 && delta <= 255) {
    flag |= static_cast<uint8_t>(shortFlag);
    if (delta > 0) flag |= static_cast<uint8_t>(sameFlag);
    out.u8(delta > 0 ? delta : -delta);
  } else {
    out.i16(delta);
  }
}

GlyphData encodeGlyph(const std::vector<Contour>& contours) {
  GlyphData glyph;
  // Returning before the extremes are set to their start values leaves an empty glyph with zero
  // bounds and no bytes.
  if (contours.empty()) return glyph;
  constexpr int ON_CURVE = 0x01, X_SHORT = 0x02, Y_SHORT = 0x04, X_SAME = 0x10, Y_SAME = 0x20;
  glyph.xMin = glyph.yMin = INT_MAX;
  glyph.xMax = glyph.yMax = INT_MIN;
  std::vector<int> ends;
  for (const Contour& contour : contours) {
    for (const OutlinePoint& p : contour) {
      glyph.xMin = std::min(glyph.xMin, p.x);
      glyph.yMin = std::min(glyph.yMin, p.y);
      glyph.xMax = std::max(glyph.xMax, p.x);
      glyph.yMax = std::max(glyph.yMax, p.y);
    }
    glyph.points += static_cast<int>(contour.size());
    // The format wants the index of the last point of each contour, counted through the glyph:
    // contours of 4 and 6 points give 3 and 9.
    ends.push_back(glyph.points - 1);
  }
  glyph.contours = static_cast<int>(contours.size());

  // The format stores all flags, then all x, then all y values, so they are collected apart and
  // joined below.
  Bytes flags, xs, ys;
  // Deltas run on from one contour to the next, so this is not reset between them.
  OutlinePoint last{0, 0};
  for (const Contour& contour : contours) {
    for (const OutlinePoint& p : contour) {
      uint8_t flag = ON_CURVE;
      addCoordinate(p.x - last.x, X_SHORT, X_SAME, flag, xs);
      addCoordinate(p.y - last.y, Y_SHORT, Y_SAME, flag, ys);
      flags.u8(flag);
      last = p;
    }
  }
  Bytes out;
  out.i16(glyph.contours);
  out.i16(glyph.xMin);
  out.i16(glyph.yMin);
  out.i16(glyph.xMax);
  out.i16(glyph.yMax);
  for (const int end : ends) out.u16(end);
  out.u16(0);  // no instructions: the outlines already sit on the pixel grid
  out.append(flags.data());
  out.append(xs.data());
  out.append(ys.data());
  // Keeps the next glyph on a four-byte boundary.
  out.padTo4();
  glyph.bytes = out.data();
  return glyph;
}

// Puts a zero byte before each character, which is UTF-16 with the high byte first as long as the
// text is ASCII.
std::vector<uint8_t> utf16(const std::string& text) {
  std::vector<uint8_t> out;
  for (const char c : text) {
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

std::vector<uint8_t> nameTable(const FontNames& names) {
  // A PostScript name may not contain spaces.
  const std::string postscript = [&] {
    std::string s;
    for (const char c : names.family)
      if (c != ' ') s += c;
    return s;
  }();
  const std::vector<std::pair<int, std::string>> entries = {
      {0, names.copyright},        {1, names.family}, {2, "Regular"}, {3, names.family + " " + names.version},
      {4, names.family},           {5, "Version " + names.version},  {6, postscript},
  };
  struct Record {
    int platform, encoding, language, id;
    std::vector<uint8_t> text;
  };
  std::vector<Record> records;
  // Records must be sorted by platform, encoding, language and name id. That is why the whole
  // Macintosh set, one byte per character, comes before the Windows set, and why the entries above
  // are in id order.
  for (const auto& [id, text] : entries) records.push_back({1, 0, 0, id, std::vector<uint8_t>(text.begin(), text.end())});
  for (const auto& [id, text] : entries) records.push_back({3, 1, 0x0409, id, utf16(text)});

  Bytes table, strings;
  table.u16(0);
  table.u16(static_cast<int>(records.size()));
  // Where the strings begin: a header of 6 bytes and 12 for each record, so 14 records give 174.
  table.u16(6 + 12 * static_cast<int>(records.size()));
  for (const Record& r : records) {
    table.u16(r.platform);
    table.u16(r.encoding);
    table.u16(r.language);
    table.u16(r.id);
    table.u16(static_cast<int>(r.text.size()));
    // The offset must be taken before the text is appended.
    table.u16(static_cast<int>(strings.size()));
    strings.append(r.text);
  }
  table.append(strings.data());
  return table.data();
}

// A format 4 map with one segment per run of consecutive codes.
std::vector<uint8_t> cmapTable(const std::vector<std::pair<int, int>>& codeToGlyph) {
  struct Segment {
    int start, end, delta;
  };
  std::vector<Segment> segments;
  for (const auto& [code, glyph] : codeToGlyph) {
    // A segment grows while code and glyph number rise together. Codes 32 and 33 with glyphs 1 and
    // 2 share delta -31; code 35 with glyph 3 has delta -32 and starts a new one. This needs the
    // codes in increasing order.
    if (!segments.empty() && segments.back().end + 1 == code && segments.back().delta == glyph - code) {
      segments.back().end = code;
    } else {
      segments.push_back({code, code, glyph - code});
    }
  }
  // The format demands a closing segment at 0xFFFF. Its delta of 1 wraps the code round to glyph
  // 0.
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const int count = static_cast<int>(segments.size());
  // Search hints for readers: three segments give a range of 4, an exponent of 1 and a remainder
  // of 2.
  const int searchRange = 2 * (1 << floorLog2(count));

  Bytes sub;
  sub.u16(4);
  // Length of the subtable: 16 bytes of fixed fields, counting the padding word after the end
  // codes, and four 2-byte values per segment.
  sub.u16(16 + 8 * count);
  sub.u16(0);
  sub.u16(2 * count);
  sub.u16(searchRange);
  sub.u16(floorLog2(count));
  sub.u16(2 * count - searchRange);
  for (const Segment& s : segments) sub.u16(s.end);
  sub.u16(0);
  for (const Segment& s : segments) sub.u16(s.start);
  for (const Segment& s : segments) sub.i16(s.delta);
  // A zero range offset means that the glyph is simply code plus delta, modulo 65536.
  for (size_t i = 0; i < segments.size(); ++i) sub.u16(0);

  Bytes table;
  table.u16(0);
  table.u16(2);
  table.u16(0);  // Unicode
  table.u16(3);
  // Both encoding records point to the same subtable, which starts after 4 bytes of header and two
  // records of 8.
  table.u32(20);
  table.u16(3);  // Windows, Unicode BMP
  table.u16(1);
  table.u32(20);
  table.append(sub.data());
  return table.data();
}

}  // namespace

std::vector<uint8_t> buildTrueType(const BitmapFont& font, int unitsPerPixel, const FontNames& names) {
  const int unitsPerEm = font.cellHeight * unitsPerPixel;
  const int advance = font.cellWidth * unitsPerPixel;
  const int ascender = font.baseline * unitsPerPixel;
  // Negative when rows hang below the baseline: 16 rows with the baseline at 12 and 64 units per
  // pixel give 1024, 768 and -256.
  const int descender = ascender - unitsPerEm;

  // Glyph 0 is .notdef, drawn by the bitmap's code 0 when it has one; then every code in order.
  std::vector<const BitmapGlyph*> order;
  const BitmapGlyph* notdef = font.find(0);
  // May be null, but the entry is still needed so that glyph 0 exists and the mapped glyphs start
  // at 1.
  order.push_back(notdef);
  std::vector<std::pair<int, int>> codeToGlyph;
  for (const BitmapGlyph& glyph : font.glyphs) {
    if (glyph.code == 0) continue;
    codeToGlyph.emplace_back(glyph.code, static_cast<int>(order.size()));
    order.push_back(&glyph);
  }
  const int glyphCount = static_cast<int>(order.size());

  Bytes glyf, loca, hmtx;
  int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
  int maxPoints = 0, maxContours = 0, minLsb = INT_MAX, minRsb = INT_MAX, maxExtent = INT_MIN;
  for (const BitmapGlyph* glyph : order) {
    const GlyphData data =
        glyph != nullptr ? encodeGlyph(traceGlyph(*glyph, font.cellWidth, font.cellHeight, font.baseline, unitsPerPixel))
                         : GlyphData{};
    // Offsets are noted before the data is appended, so an empty glyph has the same offset as its
    // successor. The extra entry after the loop gives the end of the last glyph.
    loca.u32(static_cast<uint32_t>(glyf.size()));
    glyf.append(data.bytes);
    hmtx.u16(advance);
    hmtx.i16(data.xMin);
    // Blank glyphs such as a space are left out, as their zero bounds would distort the extremes.
    if (data.contours > 0) {
      xMin = std::min(xMin, data.xMin);
      yMin = std::min(yMin, data.yMin);
      xMax = std::max(xMax, data.xMax);
      yMax = std::max(yMax, data.yMax);
      minLsb = std::min(minLsb, data.xMin);
      minRsb = std::min(minRsb, advance - data.xMax);
      maxExtent = std::max(maxExtent, data.xMax);
    }
    maxPoints = std::max(maxPoints, data.points);
    maxContours = std::max(maxContours, data.contours);
  }
  loca.u32(static_cast<uint32_t>(glyf.size()));
  // Without a single contour the extremes would still hold their INT_MAX and INT_MIN start values.
  if (maxContours == 0) throw std::runtime_error("the font has no visible glyph");

  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);  // checkSumAdjustment, filled in last
  head.u32(0x5F0F3CF5);
  head.u16(0x0009);  // baseline at y 0, integer scaling
  head.u16(unitsPerEm);
  head.i64(0);  // no creation or change dates, so the same source gives the same bytes
  head.i64(0);
  head.i16(xMin);
  head.i16(yMin);
  head.i16(xMax);
  head.i16(yMax);
  head.u16(0);
  head.u16(8);
  head.i16(2);
  head.i16(1);  // long loca offsets
  head.i16(0);

  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.i16(ascender);
  hhea.i16(descender);
  hhea.i16(0);
  hhea.u16(advance);
  hhea.i16(minLsb);
  hhea.i16(minRsb);
  hhea.i16(maxExtent);
  hhea.i16(1);
  hhea.i16(0);
  hhea.i16(0);
  for (int i = 0; i < 4; ++i) hhea.i16(0);
  hhea.i16(0);
  // Each glyph has its own advance in hmtx, even though all are equal, so the count of metrics is
  // the count of glyphs.
  hhea.u16(glyphCount);

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(glyphCount);
  maxp.u16(maxPoints);
  maxp.u16(maxContours);
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(2);
  for (int i = 0; i < 8; ++i) maxp.u16(0);

  // Height of a character from its topmost set row: row 4 with the baseline at 12 and 64 units per
  // pixel gives 512. A missing or blank glyph gives 0.
  const auto heightOf = [&](int code) {
    const BitmapGlyph* g = font.find(code);
    if (g == nullptr) return 0;
    for (int y = 0; y < font.cellHeight; ++y)
      for (int x = 0; x < font.cellWidth; ++x)
        if (g->pixel(x, y)) return (font.baseline - y) * unitsPerPixel;
    return 0;
  };
  Bytes os2;
  os2.u16(4);
  os2.i16(advance);
  os2.u16(400);
  os2.u16(5);
  os2.u16(0);  // installable without restriction
  const int em = unitsPerEm;
  // Sizes and offsets of subscripts, then superscripts, as shares of the em. Multiplying first
  // keeps the integer division exact to the unit: 1024 * 6 / 10 is 614.
  for (const int v : {em * 6 / 10, em * 7 / 10, 0, em * 14 / 100, em * 6 / 10, em * 7 / 10, 0, em * 48 / 100}) os2.i16(v);
  os2.i16(unitsPerPixel);
  os2.i16(heightOf('x') / 2);
  os2.i16(0);
  for (const int v : {2, 0, 5, 9, 0, 0, 0, 0, 0, 0}) os2.u8(v);  // Latin text, monospaced
  os2.u32(1);  // Basic Latin
  os2.u32(0);
  os2.u32(0);
  os2.u32(0);
  os2.tag("QRVL");
  os2.u16(0x00C0);  // regular, and the typographic metrics are the line metrics
  os2.u16(codeToGlyph.front().first);
  os2.u16(codeToGlyph.back().first);
  os2.i16(ascender);
  os2.i16(descender);
  os2.i16(0);
  os2.u16(ascender);
  // This field counts downwards as positive, hence the changed sign.
  os2.u16(-descender);
  os2.u32(1);  // Latin 1
  os2.u32(0);
  os2.i16(heightOf('x'));
  os2.i16(heightOf('H'));
  os2.u16(0);
  os2.u16(' ');
  os2.u16(1);

  Bytes post;
  // Version 3 of this table stores no glyph names.
  post.u32(0x00030000);
  post.u32(0);
  post.i16(-2 * unitsPerPixel);
  post.i16(unitsPerPixel);
  post.u32(1);  // fixed pitch
  for (int i = 0; i < 4; ++i) post.u32(0);

  const std::map<std::string, std::vector<uint8_t>> tables = {
      {"OS/2", os2.data()},  {"cmap", cmapTable(codeToGlyph)}, {"glyf", glyf.data()}, {"head", head.data()},
      {"hhea", hhea.data()}, {"hmtx", hmtx.data()},            {"loca", loca.data()}, {"maxp", maxp.data()},
      {"name", nameTable(names)}, {"post", post.data()},
  };

  const int count = static_cast<int>(tables.size());
  // Search hints again, now for directory entries of 16 bytes: ten tables give 128, 3 and 32.
  const int searchRange = 16 * (1 << floorLog2(count));
  Bytes file;
  file.u32(0x00010000);
  file.u16(count);
  file.u16(searchRange);
  file.u16(floorLog2(count));
  file.u16(count * 16 - searchRange);
  // The first table follows the 12-byte header and the directory, at 172 for ten tables.
  uint32_t offset = 12 + 16 * static_cast<uint32_t>(count);
  size_t headOffset = 0;
  for (const auto& [tag, data] : tables) {  // std::map keeps the tags in the required byte order
    file.tag(tag.c_str());
    file.u32(checksum(data));
    file.u32(offset);
    file.u32(static_cast<uint32_t>(data.size()));
    if (tag == "head") headOffset = offset;
    // The directory lists the true length, but the next offset is rounded up to four, so 5 bytes
    // take 8. The padding in the loop below must agree with this.
    offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& entry : tables) {
    file.append(entry.second);
    file.padTo4();
  }
  // The field lies 8 bytes into head and is still zero when the whole file is summed, as it was
  // for the directory's checksum of head. The format defines the value as this constant minus that
  // sum.
  file.put32At(headOffset + 8, 0xB1B0AFBAu - checksum(file.data()));
  return file.data();
}
