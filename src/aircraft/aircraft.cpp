#include "aircraft/aircraft.h"

#include "entities/constants.h"
#include "sound/sound_player.h"

void TAircraft::update() {
  think();
  move();
  animate();
  // Only the far side counts, so an aircraft that has just appeared at its own edge stays.
  if ((fDX < 0.0f && fX < static_cast<float>(-fW)) ||
      (fDX > 0.0f && fX > static_cast<float>(TConstants::SCREEN_WIDTH))) {
    fActive = 0;
  }
}

void TAircraft::getHit() {
  fEnergy -= 1;
  if (fEnergy <= 0) {
    explode();
    fActive = 0;
  }
}

void TAircraft::explode() {
  static constexpr int EXPLOSION_SOUNDS[] = {TSoundPlayer::SOUND_EXPLOSION_1, TSoundPlayer::SOUND_EXPLOSION_2,
                                             TSoundPlayer::SOUND_EXPLOSION_3, TSoundPlayer::SOUND_EXPLOSION_4};
  TSoundPlayer::play(EXPLOSION_SOUNDS[platform().randInt(1, 4) - 1]);
}

void TAircraft::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fEnergy);
}
