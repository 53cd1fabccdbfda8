/*
 * Places the gun's block in the middle of the screen, its bottom edge on the ground line, and
 * reports its two side edges.
 */
#include "entities/base.h"

#include "entities/constants.h"

Image TBase::gfxBase;

void TBase::loadGraphics() { gfxBase = platform().loadImage("graphics/base.png", IMAGE_MASKED | IMAGE_FILTERED); }

std::shared_ptr<TBase> TBase::Create() {
  auto base = construct<TBase>();
  base->init();
  base->setGfx(gfxBase, 0);
  // The width and height used here come from setGfx above.
  base->fX = static_cast<float>(TConstants::SCREEN_WIDTH / 2 - base->fW / 2);
  base->fY = static_cast<float>(TConstants::GROUND_Y - base->fH);
  return base;
}

int TBase::getLeftX() { return static_cast<int>(fX); }

int TBase::getRightX() { return static_cast<int>(fX + static_cast<float>(fW)); }
