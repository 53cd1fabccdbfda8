#include "shell/game_mode.h"

#include "entities/entity.h"
#include "platform/keys.h"
#include "shell/constants.h"

int TGameMode::gameState = 0;
Image TGameMode::gfxBackground;
Image TGameMode::gfxGround;

void TGameMode::loadGraphics() {
  gfxBackground = platform().loadImage("graphics/background.png");
  gfxGround = platform().loadImage("graphics/ground.png");
}

int TGameMode::init() {
  platform().showPointer(false);
  switchToState(STATE_TITLE);
  return 0;
}

int TGameMode::switchToState(int state) {
  platform().flushKeys();
  gameState = state;
  return 0;
}

int TGameMode::update() {
  int result = 1;
  TEntity::updateAll();
  TEntity::removeInactive();
  if (gameState == STATE_TITLE && platform().keyHit(Key::ESCAPE) != 0) {
    platform().showPointer(true);
    result = 0;
  }
  if (platform().closeRequested()) {
    platform().showPointer(true);
    result = 0;
  }
  return result;
}

int TGameMode::draw() {
  drawGameBackgroundSky();
  TEntity::drawAll();
  drawGameBackgroundGround();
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
