/*
 * Keeps the world list and the default behaviour of the entities in it. An entity is appended when
 * constructed, takes part in updateAll once init has made it active, and is dropped by
 * removeInactive after its fActive has gone to 0. The passes walk by index because an update may
 * append more entities.
 */
#include "entities/entity.h"

#include <algorithm>

EntityList TEntity::entityList;

void TEntity::hashFields(StateHasher& hasher) const {
  hasher.add(kinds());
  hasher.add(fX);
  hasher.add(fY);
  hasher.add(fDX);
  hasher.add(fDY);
  hasher.add(fGfx.id);
  hasher.add(fFrame);
  hasher.add(fActive);
  hasher.add(fW);
  hasher.add(fH);
}

int32_t TEntity::placeInList(const TEntity* entity) {
  for (size_t i = 0; i < entityList.size(); ++i) {
    if (entityList[i].get() == entity) return static_cast<int32_t>(i);
  }
  // A null pointer ends here too, as the list holds constructed entities.
  return -1;
}

// The picture and size are left alone; they come from setGfx.
void TEntity::init() {
  fX = 0.0f;
  fY = 0.0f;
  fDX = 0.0f;
  fDY = 0.0f;
  fFrame = 0;
  fActive = 1;
}

void TEntity::setGfx(Image image, int frame) {
  fGfx = image;
  fW = platform().imageWidth(image);
  fH = platform().imageHeight(image);
  fFrame = frame;
}

void TEntity::draw() { platform().drawImage(fGfx, fX, fY, fFrame); }

void TEntity::move() {
  fX += fDX;
  fY += fDY;
}

int TEntity::getX() { return static_cast<int>(fX); }

int TEntity::getY() { return static_cast<int>(fY); }

int TEntity::active() { return fActive; }

int TEntity::collidesWith(TEntity& other) {
  // Touching edges count as a hit: a box from 0 to 10 meets one starting at 10.
  const bool overlaps = fY <= other.fY + static_cast<float>(other.fH) && fY + static_cast<float>(fH) >= other.fY &&
                        fX + static_cast<float>(fW) >= other.fX && fX <= other.fX + static_cast<float>(other.fW);
  return overlaps ? 1 : 0;
}

void TEntity::updateAll() {
  for (size_t i = 0; i < entityList.size(); ++i) {
    // Hold a reference: the entity's update may append to the list and move its storage.
    const std::shared_ptr<TEntity> entity = entityList[i];
    if (entity->active() != 0) entity->update();
  }
}

void TEntity::removeInactive() {
  std::erase_if(entityList, [](const std::shared_ptr<TEntity>& entity) { return entity->active() == 0; });
}

void TEntity::drawAll() {
  // Inactive entities are drawn as well, unless removeInactive has run before.
  for (size_t i = 0; i < entityList.size(); ++i) entityList[i]->draw();
}

void TEntity::removeAll() { entityList.clear(); }
