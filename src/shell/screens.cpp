#include <string>

#include "entities/constants.h"
#include "entities/entity.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "shell/game_mode.h"

Image TGameMode::gfxBackground;
Image TGameMode::gfxGround;

void TGameMode::loadGraphics() {
  gfxBackground = platform().loadImage("graphics/background.png");
  gfxGround = platform().loadImage("graphics/ground.png");
}

int TGameMode::draw() {
  // No clearing: the sky and the ground strip together cover the whole screen.
  drawGameBackgroundSky();
  TEntity::drawAll();
  if (gameState == STATE_TITLE) {
    drawTitleTexts();
  } else if (gameState == STATE_GAME_OVER) {
    platform().setFont(fontLarge);
    platform().drawText("GAME OVER", 240, 180);
  }
  drawGameBackgroundGround();
  // The dogs' lights lie on the ground strip, so they come after it.
  if (leftDog) leftDog->drawLight();
  if (rightDog) rightDog->drawLight();
  drawStatusLine();
  return 0;
}

int TGameMode::drawGameBackgroundSky() {
  platform().drawImage(gfxBackground, 0, 0, 0);
  return 0;
}

int TGameMode::drawGameBackgroundGround() {
  platform().drawImage(gfxGround, 0, TConstants::GROUND_Y, 0);
  return 0;
}

void TGameMode::drawTitleTexts() {
  struct TitleText {
    const char* text;
    const Font* font;
    float x;
    float y;
  };
  // The help lines are padded so that their "=" line up in the fixed-width font.
  static constexpr TitleText TEXTS[] = {
      {"QUORVEL", &fontLarge, 205, 106},
      {"ONE GUN AGAINST THE SKY", &fontMedium, 196, 167},
      {"FOR ANJA VOSS, TEO BRANDT AND LIVIA ODENKIRK", &fontSmall, 206, 210},
      {"Controls:", &fontSmall, 360, 260},
      {"Arrow keys      = turn", &fontSmall, 306, 290},
      {"Z or Y or Space = fire", &fontSmall, 306, 310},
      {"Escape key      = quit", &fontSmall, 306, 330},
      {"Options:", &fontSmall, 365, 370},
      {"M = toggle music", &fontSmall, 330, 400},
      {"F = full screen", &fontSmall, 330, 420},
      {"PRESS FIRE TO START", &fontMedium, 240, 460},
      {"Scoring: heli 3, trooper 3, jet 5, bomb 5; each shot costs 1 point", &fontSmall, 100, 510},
  };
  platform().setColor(255, 255, 255);
  for (const TitleText& line : TEXTS) {
    platform().setFont(*line.font);
    platform().drawText(line.text, line.x, line.y);
  }
}

void TGameMode::drawStatusLine() {
  // SCORE and BEST rely on the colour being white here: every drawing leaves it so.
  platform().setFont(fontMedium);
  platform().drawText("SCORE " + std::to_string(TScore::getScore()), 4, 568);
  platform().drawText("BEST " + std::to_string(TScore::getHiScore()), 630, 568);
  platform().setColor(60, 150, 60);
  platform().drawText("WAVE " + std::to_string(wave), 350, 568);
  platform().setColor(255, 255, 255);
}
