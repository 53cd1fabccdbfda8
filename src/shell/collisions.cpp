// The encounters between kinds of entity that do not test each other themselves. They run before
// anything moves in the step, so they judge the positions the previous step ended with, and they
// look at every entity of the wanted class, active or not: one deactivated earlier in this step
// is still in the world list and still takes part.

#include "aircraft/bomb.h"
#include "entities/bullet.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

int TGameMode::checkBulletJumperCollisions() {
  const EntityList& list = TEntity::list();
  // By index: the bursts and parachute pieces made here join the list while it is walked.
  for (size_t i = 0; i < list.size(); ++i) {
    TBullet* bullet = TEntity::as<TBullet>(list[i].get());
    if (bullet == nullptr) continue;
    for (size_t j = 0; j < list.size(); ++j) {
      TJumper* jumper = TEntity::as<TJumper>(list[j].get());
      if (jumper == nullptr || jumper->collidesWith(*bullet) == 0) continue;
      jumper->getHit();
      bullet->fActive = 0;
      TBullet::makeBurst(bullet->fX, bullet->fY);
      break;
    }
  }
  return 0;
}

int TGameMode::checkBulletBombCollisions() {
  const EntityList& list = TEntity::list();
  for (size_t i = 0; i < list.size(); ++i) {
    TBullet* bullet = TEntity::as<TBullet>(list[i].get());
    if (bullet == nullptr) continue;
    for (size_t j = 0; j < list.size(); ++j) {
      TBomb* bomb = TEntity::as<TBomb>(list[j].get());
      if (bomb == nullptr || bomb->collidesWith(*bullet) == 0) continue;
      bomb->getHit();
      bullet->fActive = 0;
      TBullet::makeBurst(bullet->fX, bullet->fY);
      break;
    }
  }
  return 0;
}

int TGameMode::checkBombPlayerCollisions() {
  const EntityList& list = TEntity::list();
  for (size_t i = 0; i < list.size(); ++i) {
    TBomb* bomb = TEntity::as<TBomb>(list[i].get());
    // Outside a game there is no turret to hit.
    if (bomb == nullptr || !player) continue;
    if (bomb->collidesWith(*player) == 0) continue;
    player->getHit();
    bomb->explodeOnGround();
    bomb->fActive = 0;
    // One bomb on the turret per step; another one is judged in the next step.
    break;
  }
  return 0;
}
