#include "outline.h"

#include <map>
#include <utility>

namespace {

// Grid points are pixel corners, x to the right and y down as the bitmap is written.
struct GridPoint {
  int x = 0;
  int y = 0;
  auto operator<=>(const GridPoint&) const = default;
};

struct Edge {
  GridPoint from;
  GridPoint to;
  bool used = false;
};

int cross(GridPoint a, GridPoint b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::vector<Contour> traceGlyph(const BitmapGlyph& glyph, int cellWidth, int cellHeight, int baseline,
                                int unitsPerPixel) {
  const auto set = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < cellWidth && y < cellHeight && glyph.pixel(x, y);
  };

  // Every side of a set pixel that borders a clear one is an edge, directed so that the pixel is
  // on its right when the picture is seen with y up: along the top to the right, down the right
  // side, along the bottom to the left, up the left side.
  std::vector<Edge> edges;
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      if (!set(x, y)) continue;
      if (!set(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}});
      if (!set(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}});
      if (!set(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}});
      if (!set(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}});
    }
  }
  std::multimap<GridPoint, size_t> leaving;
  for (size_t i = 0; i < edges.size(); ++i) leaving.emplace(edges[i].from, i);

  std::vector<Contour> contours;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<GridPoint> corners;
    size_t current = start;
    while (!edges[current].used) {
      edges[current].used = true;
      const GridPoint from = edges[current].from;
      const GridPoint to = edges[current].to;
      const GridPoint direction{to.x - from.x, to.y - from.y};
      // Where two pixels meet only at this corner two edges leave it; turning towards the pixel
      // just walked around keeps the two pixels in separate contours.
      size_t next = start;
      int bestTurn = -2;
      const auto [first, last] = leaving.equal_range(to);
      for (auto it = first; it != last; ++it) {
        const Edge& candidate = edges[it->second];
        if (candidate.used && it->second != start) continue;
        const GridPoint turn{candidate.to.x - candidate.from.x, candidate.to.y - candidate.from.y};
        const int score = cross(direction, turn);
        if (score > bestTurn) {
          bestTurn = score;
          next = it->second;
        }
      }
      const GridPoint nextDirection{edges[next].to.x - edges[next].from.x, edges[next].to.y - edges[next].from.y};
      if (nextDirection != direction) corners.push_back(to);
      current = next;
    }
    Contour contour;
    for (const GridPoint corner : corners) {
      contour.push_back({corner.x * unitsPerPixel, (baseline - corner.y) * unitsPerPixel});
    }
    contours.push_back(std::move(contour));
  }
  return contours;
}
