#include <cmath>

#include "aircraft/bomb.h"
#include "entities/base.h"
#include "entities/player.h"
#include "support/ground_world.h"

namespace {

class CollisionsTest : public GroundTest {
 protected:
  void buildGun() {
    auto base = TBase::Create();
    TGameMode::player = TPlayer::Create(static_cast<float>(base->getY()));
  }
  // A bomb at rest with its box's top-left corner at (x, y).
  static std::shared_ptr<TBomb> bombAt(float x, float y) { return TBomb::Create(x, y, 0.0f, 0.0f); }
  int sparks() const { return particlesOf("bulletexplosion.png"); }
  int invisibleBullets() const {
    return countOf<TBullet>([](TBullet& bullet) { return bullet.fVisible == 0 && bullet.fActive != 0; });
  }
};

TEST_F(CollisionsTest, ShotBombBurstsInTheAirAndSpendsTheBulletInASparkBurst) {
  auto bomb = bombAt(300, 300);
  auto bullet = stillBullet(301, 301);
  step();
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(bullet->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 5);
  EXPECT_EQ(played(TSoundPlayer::SOUND_BOMB_AIR_EXPL), 1);
  EXPECT_EQ(particlesOf("bombairexplosion.png"), 1);
  // The sparks start at the bullet and have made their first move of one pixel.
  const int n = sparks();
  EXPECT_GE(n, 6);
  EXPECT_LE(n, 9);
  TEntity::forEach<TParticle>([&](TParticle& spark) {
    if (!showsFile(spark, "bulletexplosion.png")) return;
    EXPECT_NEAR(std::hypot(spark.fX - 301.0f, spark.fY - 301.0f), 1.0f, 1e-4f);
  });
}

TEST_F(CollisionsTest, TwoBulletsOnOneBombAreBothSpentAndScoreOnce) {
  auto bomb = bombAt(300, 300);
  auto a = stillBullet(301, 301);
  auto b = stillBullet(302, 302);
  step();
  EXPECT_EQ(a->fActive, 0);
  EXPECT_EQ(b->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 5);
  EXPECT_EQ(played(TSoundPlayer::SOUND_BOMB_AIR_EXPL), 1);
  EXPECT_GE(sparks(), 12);
  EXPECT_LE(sparks(), 18);
}

TEST_F(CollisionsTest, TwoBulletsOnOneParatrooperAreBothSpentAndItDiesOnce) {
  auto jumper = parachutingJumper(100, 300);
  auto a = stillBullet(102, 305);
  auto b = stillBullet(104, 310);
  step();
  EXPECT_EQ(jumper->fActive, 0);
  EXPECT_EQ(a->fActive, 0);
  EXPECT_EQ(b->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(playedHurt(), 1);
  EXPECT_GE(sparks(), 12);
  EXPECT_LE(sparks(), 18);
}

TEST_F(CollisionsTest, BulletHitsOnlyTheFirstParatrooperItTouchesInListOrder) {
  auto first = landedJumper(100);
  auto second = landedJumper(105);
  auto bullet = stillBullet(106, 550);
  bullet->fW = 2;
  bullet->fH = 2;
  step();
  EXPECT_EQ(first->fActive, 0);
  EXPECT_EQ(second->fActive, 1);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_GE(sparks(), 6);
  EXPECT_LE(sparks(), 9);
}

TEST_F(CollisionsTest, BulletSpentOnAHelicopterStillHitsABombInTheSameStep) {
  auto heli = THeli::Create(300, 100, 1);
  auto bomb = bombAt(310, 110);
  auto bullet = stillBullet(311, 111);
  step();
  EXPECT_EQ(heli->fActive, 0);
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3 + 5);
  EXPECT_GE(sparks(), 12);
}

TEST_F(CollisionsTest, BombOnTheTurretDestroysTheGunAndExplodesOnTheGroundWithoutPoints) {
  buildGun();
  auto& player = TGameMode::player;
  auto bomb = bombAt(player->fX + 2.0f, player->fY + 2.0f);
  step();
  EXPECT_EQ(player->fState, TPlayer::STATE_EXPLODING);
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_BOMB_AIR_EXPL), 0);
  // The turret's blast and the bomb's, and the bomb's six fragments.
  EXPECT_EQ(particlesOf("heliexplosion.png"), 2);
  EXPECT_EQ(invisibleBullets(), 6);
}

TEST_F(CollisionsTest, OnlyTheFirstOfTwoBombsOnTheTurretIsJudgedInAStep) {
  buildGun();
  auto& player = TGameMode::player;
  auto first = bombAt(player->fX + 2.0f, player->fY + 2.0f);
  auto second = bombAt(player->fX + 3.0f, player->fY + 2.0f);
  step();
  EXPECT_EQ(first->fActive, 0);
  EXPECT_EQ(second->fActive, 1);
  EXPECT_EQ(invisibleBullets(), 6);
  step();
  EXPECT_EQ(second->fActive, 0);
  EXPECT_EQ(player->fState, TPlayer::STATE_EXPLODING);
}

TEST_F(CollisionsTest, BombShotInTheStepItTouchesTheTurretStillHitsIt) {
  buildGun();
  auto& player = TGameMode::player;
  auto bomb = bombAt(player->fX + 2.0f, player->fY + 2.0f);
  auto bullet = stillBullet(player->fX + 3.0f, player->fY + 3.0f);
  step();
  EXPECT_EQ(bullet->fActive, 0);
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 5);
  EXPECT_EQ(player->fState, TPlayer::STATE_EXPLODING);
  EXPECT_EQ(particlesOf("bombairexplosion.png"), 1);
  EXPECT_EQ(invisibleBullets(), 6);
}

TEST_F(CollisionsTest, WithoutATurretBombsAreLeftAlone) {
  // A bomb lying on a turret that the game mode no longer holds, as outside a game: the pass
  // judges bombs only against the game mode's turret, so this one is left alone ...
  buildGun();
  std::shared_ptr<TPlayer> turret = TGameMode::player;
  auto bomb = bombAt(turret->fX + 2.0f, turret->fY + 2.0f);
  ASSERT_EQ(bomb->collidesWith(*turret), 1);
  TGameMode::player = nullptr;
  TGameMode::checkBombPlayerCollisions();
  EXPECT_EQ(bomb->fActive, 1);
  EXPECT_EQ(turret->fState, TPlayer::STATE_PLAYING);
  EXPECT_EQ(invisibleBullets(), 0);
  EXPECT_EQ(particlesOf("heliexplosion.png"), 0);

  // ... and the same bomb hits the turret once the game mode holds it again.
  TGameMode::player = turret;
  TGameMode::checkBombPlayerCollisions();
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(turret->fState, TPlayer::STATE_EXPLODING);
  EXPECT_EQ(invisibleBullets(), 6);
}

TEST_F(CollisionsTest, PassesJudgeThePositionsThePreviousStepEndedWith) {
  // A shot just below a paratrooper's feet, rising into it: the pass sees it where it is now and
  // the bullet's move then carries it into the body, so the hit comes one step later.
  auto jumper = landedJumper(100);
  auto bullet = TBullet::Create(104, 565, 270.0f, 1.0f, -1, 1);
  bullet->fW = 2;
  bullet->fH = 2;
  ASSERT_EQ(jumper->collidesWith(*bullet), 0);
  step();
  EXPECT_EQ(jumper->fActive, 1);
  EXPECT_EQ(bullet->fActive, 1);
  ASSERT_EQ(jumper->collidesWith(*bullet), 1);
  step();
  EXPECT_EQ(jumper->fActive, 0);
  EXPECT_EQ(bullet->fActive, 0);
}

}  // namespace
