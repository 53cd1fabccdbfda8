#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace {

// A small generator of our own, so a seed paints the same picture with every compiler.
class Dice {
 public:
  explicit Dice(uint32_t seed) : fState(seed * 2654435761u + 1013904223u) {}
  uint32_t next() {
    fState ^= fState << 13;
    fState ^= fState >> 17;
    fState ^= fState << 5;
    return fState;
  }
  // Uniform in [low, high].
  int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1)); }
  double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }

 private:
  uint32_t fState;
};

// The 4 x 4 ordered-dither threshold, from 1/32 to 31/32.
double threshold(int x, int y) {
  static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (BAYER[y & 3][x & 3] + 0.5) / 16.0;
}

class Line {
 public:
  Line(const std::string& path, const RecipeLine& line, const Palette& palette)
      : fWhere(path + ":" + std::to_string(line.number) + ": "), fWords(line.text), fPalette(palette) {
    fWords >> fKeyword;
  }
  const std::string& keyword() const { return fKeyword; }
  int number() {
    int value = 0;
    if (!(fWords >> value)) fail("'" + fKeyword + "' expects a number here");
    return value;
  }
  char colour() {
    std::string key;
    if (!(fWords >> key) || key.size() != 1 || !fPalette.has(key[0])) fail("'" + fKeyword + "' expects a palette colour here");
    return key[0];
  }
  void end() {
    std::string extra;
    if (fWords >> extra) fail("'" + fKeyword + "' has a word too many: '" + extra + "'");
  }
  [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(fWhere + what); }

 private:
  std::string fWhere;
  std::istringstream fWords;
  const Palette& fPalette;
  std::string fKeyword;
};

struct Stop {
  int y;
  char colour;
};

void put(Picture& picture, int x, int y, char colour) {
  if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.at(x, y) = colour;
}

// Colour bands from top to bottom; between two stops the upper colour gives way to the lower one
// through an ordered dither.
void paintGradient(Picture& picture, const std::vector<Stop>& stops) {
  for (int y = 0; y < picture.height; ++y) {
    size_t i = 0;
    while (i + 1 < stops.size() && stops[i + 1].y <= y) ++i;
    for (int x = 0; x < picture.width; ++x) {
      char c = stops[i].colour;
      if (i + 1 < stops.size() && y >= stops[i].y) {
        const double t = static_cast<double>(y - stops[i].y) / (stops[i + 1].y - stops[i].y);
        if (t > threshold(x, y)) c = stops[i + 1].colour;
      }
      picture.at(x, y) = c;
    }
  }
}

// Stars thin out towards the bottom; the brightest few get a small cross of light.
void paintStars(Picture& picture, Line& line) {
  const int count = line.number();
  Dice dice(static_cast<uint32_t>(line.number()));
  const int top = line.number();
  const int bottom = line.number();
  const char dim = line.colour();
  const char mid = line.colour();
  const char bright = line.colour();
  line.end();
  for (int i = 0; i < count; ++i) {
    const int x = dice.between(0, picture.width - 1);
    const double u = dice.unit();
    const int y = top + static_cast<int>((bottom - top) * u * u);
    const int kind = dice.between(0, 99);
    if (kind < 70) {
      put(picture, x, y, dim);
    } else if (kind < 94) {
      put(picture, x, y, mid);
    } else {
      put(picture, x, y, bright);
      put(picture, x - 1, y, dim);
      put(picture, x + 1, y, dim);
      put(picture, x, y - 1, dim);
      put(picture, x, y + 1, dim);
    }
  }
}

// A crescent: a lit disc with a second disc of sky colour taken out of its lower left side, and a
// rim of the shade colour where the two meet.
void paintMoon(Picture& picture, Line& line) {
  const int cx = line.number();
  const int cy = line.number();
  const int radius = line.number();
  const char lit = line.colour();
  const char shade = line.colour();
  line.end();
  const double r = radius + 0.5;
  for (int y = cy - radius - 1; y <= cy + radius + 1; ++y) {
    for (int x = cx - radius - 1; x <= cx + radius + 1; ++x) {
      const double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy > r * r) continue;
      const double bx = dx + radius * 0.55, by = dy + radius * 0.35;
      const double cut = std::sqrt(bx * bx + by * by);
      if (cut < r * 0.92) continue;
      put(picture, x, y, cut < r * 1.12 ? shade : lit);
    }
  }
}

// A bank of cloud: overlapping puffs along a flat base. The top edge of every puff catches the
// light; the rest is body colour, thinning out through a dither along the base.
void paintCloud(Picture& picture, Line& line) {
  const int x0 = line.number();
  const int base = line.number();
  const int length = line.number();
  const int height = line.number();
  Dice dice(static_cast<uint32_t>(line.number()));
  const char body = line.colour();
  const char light = line.colour();
  line.end();
  std::vector<std::vector<bool>> cloud(static_cast<size_t>(height + 2), std::vector<bool>(static_cast<size_t>(length), false));
  for (int x = 0; x < length;) {
    const double s = static_cast<double>(x) / length;
    const double r = height * (0.35 + 0.65 * std::sin(s * 3.14159)) * (0.6 + 0.4 * dice.unit());
    const double rx = r * 1.8;
    for (int i = 0; i < length; ++i) {
      for (int k = 0; k <= height + 1; ++k) {
        const double dx = (i - x) / rx, dy = (k - (height + 1)) / r;
        if (dx * dx + dy * dy <= 1.0) cloud[static_cast<size_t>(k)][static_cast<size_t>(i)] = true;
      }
    }
    x += 3 + static_cast<int>(rx * (0.6 + 0.5 * dice.unit()));
  }
  for (int k = 0; k <= height + 1; ++k) {
    for (int i = 0; i < length; ++i) {
      if (!cloud[static_cast<size_t>(k)][static_cast<size_t>(i)]) continue;
      const int x = x0 + i, y = base - height - 1 + k;
      const bool top = k == 0 || !cloud[static_cast<size_t>(k - 1)][static_cast<size_t>(i)];
      if (k >= height && threshold(x, y) > (k == height ? 0.75 : 0.4)) continue;
      put(picture, x, y, top ? light : body);
    }
  }
}

// A range of hills from a fixed base line: the outline is a sum of slow waves chosen by the seed;
// everything below it is filled, and the crest gets a one-pixel rim of the ridge colour.
void paintHills(Picture& picture, Line& line) {
  const int base = line.number();
  const int amplitude = line.number();
  Dice dice(static_cast<uint32_t>(line.number()));
  const char fill = line.colour();
  const char ridge = line.colour();
  line.end();
  double phase[3], wave[3];
  for (int i = 0; i < 3; ++i) {
    phase[i] = dice.unit() * 6.283;
    wave[i] = (1.5 + i * 2.3 + dice.unit()) * 6.283 / picture.width;
  }
  for (int x = 0; x < picture.width; ++x) {
    const double h = 0.55 * std::sin(x * wave[0] + phase[0]) + 0.3 * std::sin(x * wave[1] + phase[1]) +
                     0.15 * std::sin(x * wave[2] + phase[2]);
    const int top = base - static_cast<int>(amplitude * (0.5 + 0.5 * h));
    for (int y = std::max(top, 0); y < picture.height; ++y) put(picture, x, y, y == top ? ridge : fill);
  }
}

// A band of rows, optionally dithered evenly towards a second colour.
void paintBand(Picture& picture, Line& line) {
  const int top = line.number();
  const int bottom = line.number();
  const char first = line.colour();
  const char second = line.colour();
  const double share = line.number() / 100.0;
  line.end();
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < picture.width; ++x) put(picture, x, y, share > threshold(x, y) ? second : first);
}

// Grass along the top edge: a lit top row, a body of grass, and blades of uneven length that
// reach down into the soil.
void paintGrass(Picture& picture, Line& line) {
  Dice dice(static_cast<uint32_t>(line.number()));
  const int depth = line.number();
  const char dark = line.colour();
  const char mid = line.colour();
  const char light = line.colour();
  line.end();
  for (int x = 0; x < picture.width; ++x) {
    put(picture, x, 0, dice.between(0, 3) == 0 ? mid : light);
    for (int y = 1; y < depth; ++y) put(picture, x, y, mid);
    const int blade = depth + dice.between(-1, 3);
    for (int y = depth - 1; y < blade; ++y) put(picture, x, y, dark);
  }
}

// Small stones in the soil, each lit on top and dark below.
void paintStones(Picture& picture, Line& line) {
  const int count = line.number();
  Dice dice(static_cast<uint32_t>(line.number()));
  const int top = line.number();
  const int bottom = line.number();
  const char light = line.colour();
  const char dark = line.colour();
  line.end();
  for (int i = 0; i < count; ++i) {
    const int x = dice.between(0, picture.width - 1);
    const int y = dice.between(top, bottom - 1);
    const int w = dice.between(1, 3);
    for (int k = 0; k < w; ++k) {
      put(picture, x + k, y, light);
      put(picture, x + k, y + 1, dark);
    }
  }
}

// Single pixels of one colour scattered over a band of rows.
void paintSpeckle(Picture& picture, Line& line) {
  const int count = line.number();
  Dice dice(static_cast<uint32_t>(line.number()));
  const int top = line.number();
  const int bottom = line.number();
  const char colour = line.colour();
  line.end();
  for (int i = 0; i < count; ++i) {
    put(picture, dice.between(0, picture.width - 1), dice.between(top, bottom - 1), colour);
  }
}

}  // namespace

Picture paintScenery(const std::string& path, const std::string& kind, int width, int height,
                     const std::vector<RecipeLine>& recipe, const Palette& palette) {
  if (kind != "sky" && kind != "ground") throw std::runtime_error(path + ": unknown scenery '" + kind + "'");
  Picture picture(width, height, palette.keys().front());
  std::vector<Stop> stops;
  bool painted = false;
  for (const RecipeLine& text : recipe) {
    Line line(path, text, palette);
    const std::string& keyword = line.keyword();
    if (keyword == "stop") {
      if (painted) line.fail("colour stops come before everything painted over them");
      const int y = line.number();
      const char c = line.colour();
      line.end();
      if (!stops.empty() && y <= stops.back().y) line.fail("stops must go down the picture");
      stops.push_back({y, c});
      continue;
    }
    if (!painted && !stops.empty()) paintGradient(picture, stops);
    painted = true;
    if (keyword == "stars") {
      paintStars(picture, line);
    } else if (keyword == "moon") {
      paintMoon(picture, line);
    } else if (keyword == "cloud") {
      paintCloud(picture, line);
    } else if (keyword == "hills") {
      paintHills(picture, line);
    } else if (keyword == "band") {
      paintBand(picture, line);
    } else if (keyword == "grass") {
      paintGrass(picture, line);
    } else if (keyword == "stones") {
      paintStones(picture, line);
    } else if (keyword == "speckle") {
      paintSpeckle(picture, line);
    } else {
      line.fail("unknown recipe step '" + keyword + "'");
    }
  }
  if (!painted && !stops.empty()) paintGradient(picture, stops);
  return picture;
}
