#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/decode/data_files.h"
#include "platform/decode/png_decoder.h"

namespace {

DecodedImage load(const std::string& name) { return decodePngFile(assetPath("graphics/" + name)); }

bool opaqueAt(const DecodedImage& image, int x, int y) {
  return image.rgba[static_cast<size_t>((y * image.width + x) * 4 + 3)] >= 128;
}

struct Colour {
  int r, g, b;
};
Colour colourAt(const DecodedImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
  return {p[0], p[1], p[2]};
}

// True when cell `b` is cell `a` turned left to right (cells side by side, each cellWidth wide).
bool mirrored(const DecodedImage& first, int a, const DecodedImage& second, int b, int cellWidth) {
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < cellWidth; ++x) {
      const size_t p = static_cast<size_t>((y * first.width + a * cellWidth + x) * 4);
      const size_t q = static_cast<size_t>((y * second.width + b * cellWidth + cellWidth - 1 - x) * 4);
      for (size_t k = 0; k < 4; ++k)
        if (first.rgba[p + k] != second.rgba[q + k]) return false;
    }
  }
  return true;
}

struct Strip {
  const char* name;
  int cellWidth;  // 0: any size
  int cellHeight;
  int cells;
};

// Every picture the game loads, with the layouts the game cuts them into.
const std::vector<Strip> PICTURES = {
    {"background.png", 800, 600, 1},      {"ground.png", 800, 36, 1},
    {"base.png", 0, 0, 1},                {"player.png", 0, 0, 1},
    {"barrel.png", 72, 0, 1},             {"bullet.png", 0, 0, 1},
    {"muzzleflash.png", 72, 0, 1},        {"heliexplosion.png", 0, 0, 1},
    {"bulletexplosion.png", 0, 0, 1},     {"bombairexplosion.png", 0, 0, 1},
    {"dogattackexplosion.png", 0, 0, 1},  {"sleepingz.png", 0, 0, 1},
    {"heli_particle.png", 0, 0, 1},       {"jet_particle.png", 0, 0, 1},
    {"parachute_particle.png", 0, 0, 1},  {"player_particle.png", 0, 0, 1},
    {"heli.png", 68, 35, 2},              {"aftprop.png", 0, 0, 1},
    {"jet.png", 68, 35, 2},               {"bomb.png", 0, 0, 1},
    {"jumper.png", 10, 20, 5},            {"jumper_run_right.png", 10, 20, 7},
    {"jumper_run_left.png", 10, 20, 7},   {"parachute.png", 0, 0, 1},
    {"kippo_guard.png", 20, 14, 4},       {"kippo_run_right.png", 20, 14, 6},
    {"kippo_run_left.png", 20, 14, 6},    {"kippo_rest.png", 20, 14, 1},
    {"florb_guard.png", 20, 14, 4},       {"florb_run_right.png", 20, 14, 6},
    {"florb_run_left.png", 20, 14, 6},    {"florb_rest.png", 20, 14, 1},
    {"doglight.png", 0, 0, 1},
};

TEST(GraphicsAssetsTest, EveryPictureExistsWithItsLayout) {
  EXPECT_EQ(PICTURES.size(), 33u);
  for (const Strip& strip : PICTURES) {
    SCOPED_TRACE(strip.name);
    const DecodedImage image = load(strip.name);
    if (strip.cellWidth > 0) {
      EXPECT_EQ(image.width, strip.cellWidth * strip.cells);
    }
    if (strip.cellHeight > 0) {
      EXPECT_EQ(image.height, strip.cellHeight);
    }
    if (strip.cellWidth == 800) continue;
    EXPECT_LE(image.width, 100 * strip.cells) << "sprites stay small beside the 800 x 600 screen";
    EXPECT_LE(image.height, 100);
  }
}

// Sprites are loaded masked: each carries an alpha channel, its corners are see-through and no
// cell is empty. The screen-sized pictures have no alpha and no pure black, which masking would
// punch out of them.
TEST(GraphicsAssetsTest, SpritesAreMaskedByAlphaAndTheSceneryIsSolid) {
  for (const Strip& strip : PICTURES) {
    SCOPED_TRACE(strip.name);
    const DecodedImage image = load(strip.name);
    if (strip.cellWidth == 800) {
      EXPECT_FALSE(image.hasAlpha);
      for (size_t i = 0; i < image.rgba.size(); i += 4) {
        ASSERT_FALSE(image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0) << "pure black at " << i / 4;
      }
      continue;
    }
    EXPECT_TRUE(image.hasAlpha);
    const int cellWidth = image.width / strip.cells;
    for (int cell = 0; cell < strip.cells; ++cell) {
      int solid = 0;
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < cellWidth; ++x) solid += opaqueAt(image, cell * cellWidth + x, y) ? 1 : 0;
      EXPECT_GT(solid, 0) << "cell " << cell;
      EXPECT_LT(solid, cellWidth * image.height) << "cell " << cell << " has no transparent pixel";
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
      ASSERT_TRUE(image.rgba[i] == 0 || image.rgba[i] == 255) << "alpha is either off or on";
    }
  }
}

TEST(GraphicsAssetsTest, FlyingLeftIsTheMirrorImageOfFlyingRight) {
  for (const char* name : {"heli.png", "jet.png"}) {
    SCOPED_TRACE(name);
    const DecodedImage image = load(name);
    EXPECT_TRUE(mirrored(image, 0, image, 1, 68));
  }
  const DecodedImage jumper = load("jumper.png");
  EXPECT_TRUE(mirrored(jumper, 0, jumper, 1, 10)) << "seated in a helicopter flying left";
  for (const auto& [right, left, cells, width] :
       std::vector<std::tuple<const char*, const char*, int, int>>{{"jumper_run_right.png", "jumper_run_left.png", 7, 10},
                                                                   {"kippo_run_right.png", "kippo_run_left.png", 6, 20},
                                                                   {"florb_run_right.png", "florb_run_left.png", 6, 20}}) {
    SCOPED_TRACE(right);
    const DecodedImage r = load(right);
    const DecodedImage l = load(left);
    for (int cell = 0; cell < cells; ++cell) EXPECT_TRUE(mirrored(r, cell, l, cell, width)) << "cell " << cell;
  }
}

TEST(GraphicsAssetsTest, HelicopterRotorsAndDoorSitWhereTheGameDrawsThem) {
  const DecodedImage heli = load("heli.png");
  for (int x = 0; x < heli.width; ++x) {
    EXPECT_FALSE(opaqueAt(heli, x, 0) || opaqueAt(heli, x, 1)) << "rows 0 and 1 belong to the rotor blades, x " << x;
  }
  // The mast under the main rotor hub at x 41 stands on the two columns either side of it.
  for (int y = 2; y <= 5; ++y) {
    EXPECT_TRUE(opaqueAt(heli, 40, y) && opaqueAt(heli, 41, y)) << "mast row " << y;
  }
  // The tail rotor turns about (5, 12): its hub covers the four pixels around that point.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 11}, {5, 11}, {4, 12}, {5, 12}}) {
    EXPECT_TRUE(opaqueAt(heli, x, y)) << x << ", " << y;
  }
  // The open door is centred on the door point x 41; a seated paratrooper's feet come at y 33,
  // below the sill.
  const auto doorColour = colourAt(heli, 40, 20);
  int left = 40, right = 40;
  const auto same = [&](int x, int y) {
    const Colour c = colourAt(heli, x, y);
    return c.r == doorColour.r && c.g == doorColour.g && c.b == doorColour.b;
  };
  while (same(left - 1, 20)) --left;
  while (same(right + 1, 20)) ++right;
  EXPECT_EQ(left + right + 1, 2 * 41) << "door from " << left << " to " << right;
  EXPECT_GE(right - left + 1, 10) << "wide enough for a paratrooper";
  int sill = 20;
  while (same(40, sill + 1)) ++sill;
  EXPECT_LT(sill, 33);
}

TEST(GraphicsAssetsTest, ParachuteHangsFromItsHandle) {
  const DecodedImage chute = load("parachute.png");
  ASSERT_EQ(chute.width, 37) << "centred over the handle's x of 18";
  EXPECT_EQ(chute.height, 42) << "the handle's y of 41 is its bottom row";
  EXPECT_TRUE(opaqueAt(chute, 18, 41)) << "the lines meet at the handle";
  for (int y = 0; y < chute.height; ++y)
    for (int x = 0; x < chute.width; ++x) EXPECT_EQ(opaqueAt(chute, x, y), opaqueAt(chute, 36 - x, y)) << x << ", " << y;
}

TEST(GraphicsAssetsTest, StandingFiguresReachTheGroundLine) {
  const DecodedImage jumper = load("jumper.png");
  bool feet = false;
  for (int x = 0; x < 10; ++x) feet = feet || opaqueAt(jumper, 2 * 10 + x, 19);
  EXPECT_TRUE(feet) << "a landed paratrooper stands on the ground";
  for (const char* name : {"kippo_guard.png", "florb_guard.png", "kippo_run_right.png", "florb_run_right.png",
                           "kippo_rest.png", "florb_rest.png"}) {
    const DecodedImage dog = load(name);
    for (int cell = 0; cell < dog.width / 20; ++cell) {
      bool paws = false;
      for (int x = 0; x < 20; ++x) paws = paws || opaqueAt(dog, cell * 20 + x, 13);
      EXPECT_TRUE(paws) << name << " cell " << cell;
    }
  }
  EXPECT_FALSE(mirrored(load("kippo_guard.png"), 0, load("florb_guard.png"), 0, 20) ||
               load("kippo_guard.png").rgba == load("florb_guard.png").rgba)
      << "each dog has its own look";
}

// The barrel turns about the picture's centre; the body covers the pivot, and at every angle the
// turret can take and with a shot's recoil no part of the barrel reaches below the body onto
// the base.
TEST(GraphicsAssetsTest, BarrelPivotsInsideTheTurretBody) {
  const DecodedImage barrel = load("barrel.png");
  const DecodedImage body = load("player.png");
  const DecodedImage base = load("base.png");
  constexpr int PIVOT_BELOW_TOP = 18, BARREL_LENGTH = 36, RECOIL = 4;
  ASSERT_EQ(barrel.width, 2 * BARREL_LENGTH);
  EXPECT_EQ(barrel.height % 2, 0) << "the axis lies between two rows";
  EXPECT_GT(body.height, PIVOT_BELOW_TOP);
  EXPECT_TRUE(opaqueAt(body, body.width / 2, PIVOT_BELOW_TOP));
  EXPECT_GE(base.width, body.width) << "the body stands on the base";
  EXPECT_TRUE(opaqueAt(barrel, barrel.width - 1, barrel.height / 2)) << "the muzzle is 36 pixels from the pivot";

  const double cx = barrel.width / 2, cy = barrel.height / 2;
  const double bodyBottom = body.height - PIVOT_BELOW_TOP;
  for (int angle = 194; angle <= 346; ++angle) {
    const double a = angle * 3.14159265358979 / 180.0;
    for (int y = 0; y < barrel.height; ++y) {
      for (int x = 0; x < barrel.width; ++x) {
        if (!opaqueAt(barrel, x, y)) continue;
        const double u = x + 0.5 - cx - RECOIL, v = y + 0.5 - cy;
        const double screenY = std::sin(a) * u + std::cos(a) * v;
        ASSERT_LT(screenY, bodyBottom) << "angle " << angle << ", barrel pixel " << x << ", " << y;
      }
    }
  }
}

TEST(GraphicsAssetsTest, MuzzleFlashStartsAtTheMuzzle) {
  // Centred twice the barrel length from the pivot and 72 wide, the flash's left edge is at the
  // muzzle; it must be lit there.
  const DecodedImage flash = load("muzzleflash.png");
  EXPECT_TRUE(opaqueAt(flash, 0, flash.height / 2));
}

}  // namespace
