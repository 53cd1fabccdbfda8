// The encounters between kinds of entity that do not test each other themselves. They run before
// anything moves in the step, so they judge the positions the previous step ended with, and they
// look at every entity of the wanted class, active or not: one deactivated earlier in this step
// is still in the world list and still takes part.

#include <vector>

#include "aircraft/bomb.h"
#include "entities/bullet.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

namespace {

// The entities of one class in world-list order. The buffers keep their capacity from step to
// step, so gathering allocates nothing once the game has warmed up.
template <class T>
const std::vector<T*>& gather(std::vector<T*>& into) {
  into.clear();
  TEntity::forEach<T>([&into](T& entity) { into.push_back(&entity); });
  return into;
}

std::vector<TBullet*> bullets;
std::vector<TJumper*> jumpers;
std::vector<TBomb*> bombs;

}  // namespace

int TGameMode::checkBulletJumperCollisions() {
  // Only sparks and parachute pieces are made during this pass, never a bullet or a paratrooper,
  // so both can be gathered once instead of walking the whole list for every bullet.
  gather(jumpers);
  if (jumpers.empty()) return 0;
  for (TBullet* bullet : gather(bullets)) {
    for (TJumper* jumper : jumpers) {
      if (jumper->collidesWith(*bullet) == 0) continue;
      jumper->getHit();
      bullet->fActive = 0;
      TBullet::makeBurst(bullet->fX, bullet->fY);
      break;
    }
  }
  return 0;
}

int TGameMode::checkBulletBombCollisions() {
  // A bomb shot in the air makes only particles, so bullets and bombs can be gathered once.
  gather(bombs);
  if (bombs.empty()) return 0;
  for (TBullet* bullet : gather(bullets)) {
    for (TBomb* bomb : bombs) {
      if (bomb->collidesWith(*bullet) == 0) continue;
      bomb->getHit();
      bullet->fActive = 0;
      TBullet::makeBurst(bullet->fX, bullet->fY);
      break;
    }
  }
  return 0;
}

int TGameMode::checkBombPlayerCollisions() {
  // Outside a game there is no turret to hit.
  if (!player) return 0;
  for (TBomb* bomb : gather(bombs)) {
    if (bomb->collidesWith(*player) == 0) continue;
    player->getHit();
    bomb->explodeOnGround();
    bomb->fActive = 0;
    // One bomb on the turret per step; another one is judged in the next step.
    break;
  }
  return 0;
}
