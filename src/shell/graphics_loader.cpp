/*
 * Calls the static picture loader of each class in turn. TGameMode's goes through platform(), so a
 * platform must be installed before this runs, as GameRun does through fInstalled.
 */
#include "shell/graphics_loader.h"

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

void loadAllGraphics() {
  TGameMode::loadGraphics();
  TBase::loadGraphics();
  TPlayer::loadGraphics();
  TBullet::loadGraphics();
  TParticle::loadGraphics();
  THeli::loadGraphics();
  TJet::loadGraphics();
  TBomb::loadGraphics();
  TJumper::loadGraphics();
  TDog::loadGraphics();
}
