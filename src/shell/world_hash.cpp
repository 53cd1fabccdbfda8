#include "shell/world_hash.h"

#include "aircraft/aircraft.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"
#include "shell/scroll_char.h"

namespace {

// An entity another one follows, as its place in the world list; -1 for none or one that has
// already left the list.
int32_t placeInWorld(const TEntity* entity) {
  const EntityList& list = TEntity::list();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == entity) return static_cast<int32_t>(i);
  }
  return -1;
}

void addShared(StateHasher& hasher, const TEntity& entity) {
  hasher.add(entity.kinds());
  hasher.add(entity.fX);
  hasher.add(entity.fY);
  hasher.add(entity.fDX);
  hasher.add(entity.fDY);
  hasher.add(entity.fGfx.id);
  hasher.add(entity.fFrame);
  hasher.add(entity.fActive);
  hasher.add(entity.fW);
  hasher.add(entity.fH);
}

void addParticle(StateHasher& hasher, const TParticle& particle) {
  hasher.add(particle.fAngle);
  hasher.add(particle.fSpeed);
  hasher.add(particle.fDuration);
  hasher.add(particle.fRotate);
  hasher.add(particle.fXWave);
  hasher.add(particle.fWaveDX);
  hasher.add(particle.fWaveCount);
  hasher.add(particle.fScale);
  hasher.add(particle.fDScale);
}

void addBullet(StateHasher& hasher, const TBullet& bullet) {
  hasher.add(bullet.fDuration);
  hasher.add(bullet.fVisible);
}

void addPlayer(StateHasher& hasher, const TPlayer& player) {
  hasher.add(player.fState);
  hasher.add(player.fExplodingCount);
  hasher.add(player.fGfxBarrel.id);
  hasher.add(player.fBarrelAngle);
  hasher.add(player.fBarrelX);
  hasher.add(player.fBarrelY);
  hasher.add(player.fRecoil);
  hasher.add(player.fReload);
  hasher.add(player.fRotation);
}

void addHeli(StateHasher& hasher, const THeli& heli) {
  hasher.add(heli.fDir);
  hasher.add(heli.fPropAngle);
  hasher.add(heli.fMainPropXOffset);
  hasher.add(heli.fAftPropXOffset);
  hasher.add(heli.fGfxAftProp.id);
  hasher.add(heli.fBounce);
  hasher.add(heli.fBounceSpeed);
  hasher.add(heli.fBounceEffect);
}

void addJet(StateHasher& hasher, const TJet& jet) {
  hasher.add(jet.fState);
  hasher.add(jet.fDir);
  hasher.add(jet.fBounce);
  hasher.add(jet.fBounceSpeed);
  hasher.add(jet.fBounceEffect);
  hasher.add(jet.fDropBombX);
  hasher.add(jet.fDroppedBomb);
}

void addJumper(StateHasher& hasher, const TJumper& jumper) {
  hasher.add(jumper.fState);
  hasher.add(jumper.fJumpX);
  hasher.add(jumper.fOpenY);
  hasher.add(placeInWorld(jumper.fHeli.get()));
  hasher.add(jumper.fParachuteScale);
  hasher.add(jumper.fSide);
  hasher.add(jumper.fAnimationCount);
  hasher.add(jumper.fLanded);
}

void addDog(StateHasher& hasher, const TDog& dog) {
  hasher.add(dog.fState);
  hasher.add(dog.fType);
  hasher.add(dog.fDir);
  hasher.add(dog.fLeftBorderX);
  hasher.add(dog.fRightBorderX);
  hasher.add(placeInWorld(dog.fTargetJumper.get()));
  hasher.add(dog.fAnimationCount);
  hasher.add(dog.fEndRestTime);
  hasher.add(dog.fRestZCount);
}

void addEntity(StateHasher& hasher, TEntity& entity) {
  addShared(hasher, entity);
  if (const auto* particle = TEntity::as<TParticle>(&entity)) addParticle(hasher, *particle);
  if (const auto* bullet = TEntity::as<TBullet>(&entity)) addBullet(hasher, *bullet);
  if (const auto* player = TEntity::as<TPlayer>(&entity)) addPlayer(hasher, *player);
  if (const auto* aircraft = TEntity::as<TAircraft>(&entity)) hasher.add(aircraft->fEnergy);
  if (const auto* heli = TEntity::as<THeli>(&entity)) addHeli(hasher, *heli);
  if (const auto* jet = TEntity::as<TJet>(&entity)) addJet(hasher, *jet);
  if (const auto* jumper = TEntity::as<TJumper>(&entity)) addJumper(hasher, *jumper);
  if (const auto* dog = TEntity::as<TDog>(&entity)) addDog(hasher, *dog);
  if (const auto* scrollChar = TEntity::as<TScrollChar>(&entity)) hasher.add(scrollChar->fText);
}

}  // namespace

uint64_t worldHash() {
  StateHasher hasher;
  hasher.add(static_cast<uint32_t>(TEntity::list().size()));
  for (const auto& entity : TEntity::list()) addEntity(hasher, *entity);
  TJumper::hashState(hasher);
  TGameMode::hashState(hasher);
  TScore::hashState(hasher);
  return hasher.value();
}
