/*
 * Loads a folder of PNG files into a map and composes them on canvases, either as a labelled
 * overview sheet or as two 800 x 600 scenes. The sheet is laid out first and drawn second, because
 * its height is known only after the last picture is placed. The scenes use fixed coordinates and
 * rely on draw order: what is drawn later covers what came before. Each public function reads the
 * font and the folder afresh, so no state is shared between them.
 */
#include "views.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "canvas.h"

namespace {

constexpr Rgb SHEET_BACK{36, 36, 44};
constexpr Rgb CHECK_DARK{104, 104, 110};
constexpr Rgb CHECK_LIGHT{136, 136, 142};
constexpr Rgb LABEL{236, 236, 236};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb STATUS_GREEN{60, 150, 60};
constexpr Rgb ROTOR_BLUE{150, 150, 250};

// Keys are file names with their extension, and the map keeps them sorted, so the result does not
// depend on the order in which the directory is listed. Subfolders are not entered.
std::map<std::string, RgbaImage> readFolder(const std::string& folder) {
  std::map<std::string, RgbaImage> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") pictures[entry.path().filename().string()] = readPng(entry.path().string());
  }
  return pictures;
}

}  // namespace

void writeContactSheet(const std::string& graphicsFolder, const std::string& fontSource, const std::string& out) {
  const BitmapFont font = readBitmapFont(fontSource);
  const auto pictures = readFolder(graphicsFolder);
  constexpr int SHEET_WIDTH = 1664, MARGIN = 16, ZOOM = 4;
  struct Placed {
    const std::string* name;
    const RgbaImage* image;
    int scale, x, y;
  };
  // Holds pointers into the pictures map, which stays alive and unchanged until the sheet is
  // drawn.
  std::vector<Placed> placed;
  int x = MARGIN, y = MARGIN, rowHeight = 0;
  // Sprites first, in name order; the screen-sized pictures close the sheet.
  std::vector<std::pair<const std::string*, const RgbaImage*>> order;
  for (const auto& [name, image] : pictures)
    if (image.width <= 200) order.emplace_back(&name, &image);
  for (const auto& [name, image] : pictures)
    if (image.width > 200) order.emplace_back(&name, &image);
  for (const auto& [name, image] : order) {
    const int scale = image->width <= 200 ? ZOOM : 1;
    // A narrow sprite still gets room for its label: heli.png at 68x34 needs 14 characters and is
    // given 18 cells.
    const int w = std::max(image->width * scale, static_cast<int>(name->size() + 10) * font.cellWidth);
    const int h = image->height * scale + font.cellHeight + 4;
    // Start a new row when the picture would cross the right margin. Two pictures 800 wide still
    // share a row: the second starts at 832 and ends at 1632, within the limit of 1648.
    if (x + w > SHEET_WIDTH - MARGIN) {
      x = MARGIN;
      y += rowHeight + MARGIN;
      rowHeight = 0;
    }
    placed.push_back({name, image, scale, x, y});
    x += w + MARGIN;
    rowHeight = std::max(rowHeight, h);
  }
  // At this point y is the top of the last row, so adding that row's height and a margin gives the
  // full height. An empty folder gives a sheet 32 pixels high.
  Canvas sheet(SHEET_WIDTH, y + rowHeight + MARGIN, SHEET_BACK);
  for (const Placed& p : placed) {
    const std::string label =
        *p.name + " " + std::to_string(p.image->width) + "x" + std::to_string(p.image->height) + (p.scale == 1 ? " x1" : "");
    sheet.text(font, label, p.x, p.y, 1, LABEL);
    const int top = p.y + font.cellHeight + 4;
    sheet.checkerboard(p.x, top, p.image->width * p.scale, p.image->height * p.scale, 8, CHECK_DARK, CHECK_LIGHT);
    sheet.draw(*p.image, p.image->width, 0, p.x, top, 0, 0, 0, p.scale);
  }
  writeRgbaPng(out, sheet.image());
}

void writeMockScreens(const std::string& graphicsFolder, const std::string& fontSource, const std::string& playOut,
                      const std::string& titleOut) {
  const BitmapFont font = readBitmapFont(fontSource);
  const auto pictures = readFolder(graphicsFolder);
  // Names are passed without extension; a picture absent from the folder makes at() throw
  // std::out_of_range.
  const auto pic = [&](const std::string& name) -> const RgbaImage& { return pictures.at(name + ".png"); };
  // The half sizes are integer divisions, so an odd width or height puts the centre half a pixel
  // up or left.
  const auto centred = [&](Canvas& c, const std::string& name, double x, double y, double degrees = 0, double scale = 1) {
    const RgbaImage& image = pic(name);
    c.draw(image, image.width, 0, x, y, image.width / 2, image.height / 2, degrees, scale);
  };
  const auto cellOf = [&](Canvas& c, const std::string& name, int cellWidth, int cell, double x, double y) {
    c.draw(pic(name), cellWidth, cell, x, y);
  };
  // Assembles a helicopter from body, tail propeller, two rotor halves and pilot. The offsets for
  // the two directions mirror each other in the 68-pixel cell: 41 and 27 for the hub, 5 and 63 for
  // the tail. With dir 1 the body goes down before the propeller and rotor, with dir -1 after
  // them, so it covers them where they overlap.
  const auto heli = [&](Canvas& c, int x, int y, int dir, double propAngle) {
    const int hub = dir == 1 ? 41 : 27;
    const int tail = dir == 1 ? 5 : 63;
    if (dir == 1) cellOf(c, "heli", 68, 0, x, y);
    centred(c, "aftprop", x + tail, y + 12, propAngle);
    // The cosine foreshortens the turning blade and may be negative, hence the min and abs below.
    // At 130 degrees p is -19: with the hub at 627 the white half covers 608 to 627 and the blue
    // half 627 to 646.
    const int p = static_cast<int>(std::cos(propAngle * 3.14159265358979 / 180.0) * 30);
    c.fillRect(std::min(x + hub, x + hub + p), y, std::abs(p), 2, WHITE);
    c.fillRect(std::min(x + hub, x + hub - p), y, std::abs(p), 2, ROTOR_BLUE);
    if (dir == -1) cellOf(c, "heli", 68, 1, x, y);
    cellOf(c, "jumper", 10, dir == 1 ? 0 : 1, x + hub - 5, y + 13);
  };
  const auto ground = [&](Canvas& c) {
    c.draw(pic("ground"), 800, 0, 0, 564);
  };
  const auto status = [&](Canvas& c, int wave) {
    c.text(font, "SCORE 118", 4, 568, 2, WHITE);
    c.text(font, "BEST 342", 630, 568, 2, WHITE);
    c.text(font, "WAVE " + std::to_string(wave), 350, 568, 2, STATUS_GREEN);
  };

  Canvas play(800, 600, Rgb{0, 0, 0});
  play.draw(pic("background"), 800, 0, 0, 0);
  const int baseW = pic("base").width, baseH = pic("base").height;
  // The stack is built upwards from y 564, where the ground strip begins: the base stands on it
  // and the body on the base, so new picture sizes move both along.
  const int baseX = 400 - baseW / 2, baseY = 564 - baseH;
  const int bodyW = pic("player").width, bodyH = pic("player").height;
  const int bodyX = 400 - bodyW / 2, bodyY = baseY - bodyH;
  play.draw(pic("base"), baseW, 0, baseX, baseY);
  // Rows count downwards, so 300 degrees points up and to the right: the cosine is 0.5 and the
  // sine about -0.87. The flash at distance 72 lands 36 pixels right of the pivot and about 62
  // above it.
  const double angle = 300;
  const double pivotX = bodyX + bodyW / 2, pivotY = bodyY + 18;
  const double radians = angle * 3.14159265358979 / 180.0;
  // Drawn before the body, which then covers the inner end, and set 2 pixels back against the line
  // of fire.
  centred(play, "barrel", pivotX - std::cos(radians) * 2, pivotY - std::sin(radians) * 2, angle);
  play.draw(pic("player"), bodyW, 0, bodyX, bodyY);
  centred(play, "muzzleflash", pivotX + std::cos(radians) * 72, pivotY + std::sin(radians) * 72, angle);
  centred(play, "bullet", pivotX + std::cos(radians) * 120, pivotY + std::sin(radians) * 120);
  centred(play, "bullet", pivotX + std::cos(radians) * 260, pivotY + std::sin(radians) * 260);
  heli(play, 90, 40, 1, 20);
  heli(play, 600, 96, -1, 130);
  const RgbaImage& jet = pic("jet");
  // The cell's middle, 34 and 17, is both added to the position and given as the origin, so the
  // jet tilts about its centre.
  play.draw(jet, 68, 0, 250 + 34, 150 + 17, 34, 17, -6);
  centred(play, "bomb", 330, 214, 24);
  centred(play, "heliexplosion", 520, 60);
  for (int i = 0; i < 8; ++i) {
    const double a = i * 45 * 3.14159265358979 / 180.0;
    centred(play, "heli_particle", 520 + std::cos(a) * 48, 60 + std::sin(a) * 48);
  }
  centred(play, "bombairexplosion", 200, 250, 0, 0.8);
  // Seven steps of 51 degrees make 357, which leaves an almost even ring.
  for (int i = 0; i < 7; ++i) {
    const double a = (i * 51 + 45) * 3.14159265358979 / 180.0;
    centred(play, "bulletexplosion", 660 + std::cos(a) * 9, 250 + std::sin(a) * 9);
  }
  for (int i = 0; i < 8; ++i) {
    const double a = i * 45 * 3.14159265358979 / 180.0;
    centred(play, "jet_particle", 700 + std::cos(a) * 30, 170 + std::sin(a) * 30);
  }
  // A paratrooper under its parachute, one dropping after its parachute was shot.
  cellOf(play, "jumper", 10, 3, 280, 330);
  const RgbaImage& chute = pic("parachute");
  // The origin hangs the parachute on column 285, the middle of the 10-pixel jumper cell drawn at
  // 280.
  play.draw(chute, chute.width, 0, 285, 336, 18, 41);
  cellOf(play, "jumper", 10, 4, 520, 380);
  for (int i = 0; i < 6; ++i) {
    // Kept in degrees because it also turns the particle; only the sine and cosine need radians.
    const double a = (i * 60 + 20);
    centred(play, "parachute_particle", 525 + std::cos(a * 3.14159265358979 / 180.0) * 20,
            366 + std::sin(a * 3.14159265358979 / 180.0) * 20, a);
  }
  cellOf(play, "jumper", 10, 2, 470, 200);
  // A pyramid of three on the left of the base and a walker bringing the fourth.
  cellOf(play, "jumper", 10, 2, baseX - 10, 544);
  cellOf(play, "jumper", 10, 2, baseX - 20, 544);
  cellOf(play, "jumper", 10, 2, baseX - 10, 524);
  cellOf(play, "jumper_run_right", 10, 3, baseX - 52, 544);
  cellOf(play, "jumper", 10, 2, 120, 544);
  cellOf(play, "jumper_run_left", 10, 1, 560, 544);
  // The dogs: one running, one asleep with a Z; a ring of attack dust on the right.
  cellOf(play, "kippo_run_right", 20, 2, 150, 550);
  play.draw(pic("florb_rest"), pic("florb_rest").width, 0, 640, 550);
  centred(play, "sleepingz", 650, 530, 0, 0.8);
  for (int i = 0; i < 10; ++i) {
    const double a = i * 36;
    centred(play, "dogattackexplosion", 470 + std::cos(a * 3.14159265358979 / 180.0) * 22,
            557 + std::sin(a * 3.14159265358979 / 180.0) * 22, a, 0.6);
  }
  cellOf(play, "florb_guard", 20, 1, 460, 550);
  for (int i = 0; i < 6; ++i) {
    const double a = (i * 60 + 10) * 3.14159265358979 / 180.0;
    centred(play, "player_particle", 720 + std::cos(a) * 16, 420 + std::sin(a) * 16);
  }
  // The ground comes after the figures and hides whatever reaches below 564. The dog lights and
  // the status text lie on the strip, so they must follow it.
  ground(play);
  play.draw(pic("doglight"), pic("doglight").width, 0, 150, 564);
  play.draw(pic("doglight"), pic("doglight").width, 0, 640, 564);
  status(play, 3);
  writeRgbaPng(playOut, play.image());

  Canvas title(800, 600, Rgb{0, 0, 0});
  title.draw(pic("background"), 800, 0, 0, 0);
  // Text, scale, x and y. Nothing measures the text, so a line that changes length needs a new x
  // to stay in place.
  const std::vector<std::tuple<std::string, int, int, int>> lines = {
      {"QUORVEL", 4, 205, 106},
      {"GUARD THE GUN AT NIGHTF", 2, 196, 167},
      {"FOR ANNA, BORIS AND CLEO, WHO PLAYED IT ALL", 1, 206, 210},
      {"Controls:", 1, 360, 260},
      {"Arrow keys      = turn", 1, 306, 290},
      {"Z or Y or Space = fire", 1, 306, 310},
      {"Escape key      = quit", 1, 306, 330},
      {"Options:", 1, 365, 370},
      {"M = toggle music", 1, 330, 400},
      {"F = full screen", 1, 330, 420},
      {"PRESS FIRE TO START", 2, 240, 460},
      {"Scoring: heli 3, trooper 3, jet 5, bomb 5; each shot costs 1 point", 1, 100, 510},
  };
  for (const auto& [text, scale, x, y] : lines) title.text(font, text, x, y, scale, WHITE);
  ground(title);
  status(title, 0);
  writeRgbaPng(titleOut, title.image());
}
