/*
 * Moves, draws and hashes single pieces of credits text: each update is one move, and all of them
 * share the static font that setFont stores.
 */
#include "shell/scroll_char.h"

Font TScrollChar::charFont;

int TScrollChar::setFont(Font font) {
  charFont = font;
  return 0;
}

std::shared_ptr<TScrollChar> TScrollChar::Create(float x, float y, const std::string& text) {
  auto scrollChar = construct<TScrollChar>();
  scrollChar->init();
  scrollChar->fText = text;
  scrollChar->fX = x;
  scrollChar->fY = y;
  // SPEED is a plain magnitude, so the minus sign gives the leftward drift of 0.3 a step.
  scrollChar->fDX = -SPEED;
  scrollChar->fDY = 0.0f;
  return scrollChar;
}

void TScrollChar::update() { move(); }

void TScrollChar::think() {}

void TScrollChar::draw() {
  platform().setColor(255, 255, 255);
  platform().setFont(charFont);
  platform().drawText(fText, fX, fY);
}

void TScrollChar::move() {
  fX += fDX;
  fY += fDY;
  // A character standing exactly at -10 stays; it leaves on the step that takes it further left.
  if (!(fX >= -10.0f)) fActive = 0;
}

void TScrollChar::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fText);
}
