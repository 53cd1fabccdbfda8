/*
 * Checks the turret and its base: where they stand, how keys turn and fire the gun, and how it
 * recoils, is drawn and blows up. Most tests call the turret's own methods directly, which keeps
 * step counts exact; the last one flies a helicopter over the gun and runs the whole world.
 * Results are read from the objects, the entity list, the score and the records of drawing and
 * sound.
 */
#include <algorithm>
#include <cmath>

#include "platform/keys.h"
#include "support/draw_state.h"
#include "support/sky_fixture.h"

namespace {

class GunTest : public SkyTest {
 protected:
  // The base comes first because the turret is placed on its top edge. Shared pointers keep both
  // alive through a removeAll, after which a test makes a turret of its own.
  GunTest() {
    fBase = TBase::Create();
    fPlayer = TPlayer::Create(static_cast<float>(fBase->getY()));
  }

  // Hits are looked for before the entities move, so a bullet is tested where the last pass left
  // it.
  static void skyStep() {
    TBullet::checkAircraftCollisions();
    worldPasses(1);
  }

  std::shared_ptr<TBase> fBase;
  std::shared_ptr<TPlayer> fPlayer;
};

TEST_F(GunTest, BaseStandsCentredOnTheGroundAndNeverChanges) {
  // The halving is whole-number division, so an odd width puts the extra pixel right of the
  // centre. Ground level, 564, is the 600-pixel screen less the 36-pixel ground picture.
  EXPECT_EQ(fBase->fX, static_cast<float>(400 - fBase->fW / 2));
  EXPECT_EQ(fBase->fY + static_cast<float>(fBase->fH), 564.0f);
  EXPECT_EQ(fBase->getLeftX(), 400 - fBase->fW / 2);
  EXPECT_EQ(fBase->getRightX(), 400 - fBase->fW / 2 + fBase->fW);
  worldPasses(100);
  EXPECT_EQ(fBase->fX, static_cast<float>(400 - fBase->fW / 2));
  EXPECT_EQ(fBase->fActive, 1);
  fPlatform.clearDraws();
  fBase->draw();
  ASSERT_EQ(fPlatform.draws().size(), 1u);
  EXPECT_EQ(fPlatform.draws()[0].image, TBase::gfxBase);
  EXPECT_EQ(fPlatform.draws()[0].x, fBase->fX);
  EXPECT_EQ(fPlatform.draws()[0].y, fBase->fY);
}

TEST_F(GunTest, TurretStandsOnTheBaseWithTheBarrelUp) {
  EXPECT_EQ(fPlayer->fX, static_cast<float>(400 - fPlayer->fW / 2));
  EXPECT_EQ(fPlayer->fY + static_cast<float>(fPlayer->fH), static_cast<float>(fBase->getY()));
  EXPECT_EQ(fPlayer->fBarrelX, 400.0f);
  EXPECT_EQ(fPlayer->fBarrelY, fPlayer->fY + 18);
  // Angles run clockwise from the right because y grows downwards, so 270 degrees points straight
  // up.
  EXPECT_EQ(fPlayer->fBarrelAngle, 270.0f);
  EXPECT_EQ(fPlayer->fReload, TPlayer::RELOAD_COUNT);
  EXPECT_EQ(fPlayer->fState, TPlayer::STATE_PLAYING);
  EXPECT_EQ(fPlayer->fGfxBarrel, TPlayer::gfxBarrel);
}

TEST_F(GunTest, EveryFireKeyShootsInThe50thUpdateAndThenEvery50) {
  for (int key : {Key::SPACE, Key::Z, Key::Y, Key::UP}) {
    TEntity::removeAll();
    auto player = TPlayer::Create(500);
    fPlatform.pressKey(key);
    std::vector<int> shotSteps;
    // A new turret starts with a full reload, so even the first shot waits for the 50th update.
    // Bullets are not updated here, so none moves away and a larger count means a shot.
    for (int step = 1; step <= 200; ++step) {
      const size_t before = all<TBullet>().size();
      player->update();
      if (all<TBullet>().size() > before) shotSteps.push_back(step);
    }
    fPlatform.releaseKey(key);
    EXPECT_EQ(shotSteps, (std::vector<int>{50, 100, 150, 200})) << key;
  }
}

TEST_F(GunTest, ShotLeavesTheMuzzleWithFlashRecoilSoundAndCost) {
  struct Case {
    int scoreBefore;
    int scoreAfter;
  };
  // A shot costs one point, but the score stops at 0.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{7, 6}}) {
    TEntity::removeAll();
    fAudio.clearCalls();
    auto player = TPlayer::Create(500);
    player->fBarrelAngle = 300;
    player->fRotation = 0.5f;
    player->fReload = 0;
    TScore::setScore(c.scoreBefore);
    fPlatform.pressKey(Key::SPACE);
    player->think();
    fPlatform.releaseKey(Key::SPACE);

    EXPECT_EQ(TScore::getScore(), c.scoreAfter);
    EXPECT_EQ(playedSounds(), std::vector<int>{TSoundPlayer::SOUND_GUN});
    EXPECT_EQ(player->fRotation, 0.0f);
    EXPECT_EQ(player->fReload, TPlayer::RELOAD_COUNT);
    EXPECT_FLOAT_EQ(player->fRecoil, 4.0f - 0.1f);  // the shot's own step already restores a little

    const auto bullets = all<TBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    const double rad = 300 * M_PI / 180;
    // At 300 degrees the cosine is 0.5 and the sine about -0.866, so the bullet starts 18 pixels
    // right of the pivot and 31.2 above it, 36 along the barrel. It has not moved yet, which
    // allows an exact comparison. The flash is centred twice as far out, 36 right and 62.4 above.
    EXPECT_EQ(bullets[0]->fX, static_cast<float>(player->fBarrelX + std::cos(rad) * 36));
    EXPECT_EQ(bullets[0]->fY, static_cast<float>(player->fBarrelY + std::sin(rad) * 36));
    EXPECT_EQ(bullets[0]->fVisible, 1);
    EXPECT_EQ(bullets[0]->fDuration, TBullet::NO_LIMIT);
    EXPECT_NEAR(bullets[0]->fDX, std::cos(rad) * 1.34, 1e-6);
    EXPECT_NEAR(bullets[0]->fDY, std::sin(rad) * 1.34, 1e-6);

    const auto flashes = particles(TParticle::TYPE_MUZZLE_FLASH);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->fX, static_cast<float>(player->fBarrelX + std::cos(rad) * 72));
    EXPECT_EQ(flashes[0]->fY, static_cast<float>(player->fBarrelY + std::sin(rad) * 72));
    EXPECT_EQ(flashes[0]->fAngle, 300.0f);
  }
}

TEST_F(GunTest, RecoilReturnsToExactlyZeroIn41StepsAndNeverPassesOneShot) {
  fPlatform.pressKey(Key::SPACE);
  // These updates only reload; the shot comes in the next. Each pass below covers a full cycle of
  // 50: the shot, 39 steps, the 41st and nine more. Taking 0.1 from 4 forty times leaves a small
  // float remainder, so it needs a 41st step to reach exactly 0.
  for (int i = 0; i < 49; ++i) fPlayer->update();
  float highest = 0.0f;
  for (int shot = 0; shot < 4; ++shot) {
    fPlayer->update();  // the step of the shot
    ASSERT_GT(fPlayer->fRecoil, 0.0f);
    // The shot's own step has already taken off 0.1, which is added back to get the peak.
    highest = std::max(highest, fPlayer->fRecoil + 0.1f);
    for (int i = 2; i <= 40; ++i) fPlayer->update();
    EXPECT_GT(fPlayer->fRecoil, 0.0f) << "after 40 steps";
    fPlayer->update();
    EXPECT_EQ(fPlayer->fRecoil, 0.0f) << "after 41 steps";
    for (int i = 42; i <= 50; ++i) fPlayer->update();
  }
  EXPECT_EQ(highest, TPlayer::RECOIL);
}

TEST_F(GunTest, BarrelStopsAtItsLimitsAndKeepsTurningAfterRelease) {
  struct Case {
    int key;
    float limit;
  };
  for (const Case c : {Case{Key::LEFT, 194.0f}, Case{Key::RIGHT, 346.0f}}) {
    TEntity::removeAll();
    auto player = TPlayer::Create(500);
    fPlatform.pressKey(c.key);
    for (int i = 0; i < 151; ++i) player->update();
    EXPECT_NE(player->fBarrelAngle, c.limit);
    player->update();  // 76 degrees at 0.5 per step
    EXPECT_EQ(player->fBarrelAngle, c.limit);
    for (int i = 0; i < 20; ++i) player->update();
    EXPECT_EQ(player->fBarrelAngle, c.limit);
    EXPECT_EQ(std::fabs(player->fRotation), 0.5f);

    // Tapped for 10 steps from the middle, the barrel drifts on to the limit.
    player->fBarrelAngle = 270;
    for (int i = 0; i < 10; ++i) player->update();
    fPlatform.releaseKey(c.key);
    float last = player->fBarrelAngle;
    // The 10 steps with the key down and these 142 make the 152 needed to cross 76 degrees. Half
    // degrees are exact in floating point, so the angles can be compared for equality.
    for (int i = 0; i < 142; ++i) {
      player->update();
      EXPECT_EQ(std::fabs(player->fBarrelAngle - last), 0.5f) << i;
      last = player->fBarrelAngle;
    }
    EXPECT_EQ(player->fBarrelAngle, c.limit);
  }
}

TEST_F(GunTest, BothTurnKeysHeldTurnLeft) {
  fPlatform.pressKey(Key::LEFT);
  fPlatform.pressKey(Key::RIGHT);
  fPlayer->update();
  EXPECT_EQ(fPlayer->fBarrelAngle, 269.5f);
}

TEST_F(GunTest, HeldFireKeyWhileReloadingIgnoresTheTurnKeys) {
  fPlatform.pressKey(Key::RIGHT);
  for (int i = 0; i < 10; ++i) fPlayer->update();
  EXPECT_EQ(fPlayer->fBarrelAngle, 275.0f);
  fPlatform.releaseKey(Key::RIGHT);
  fPlatform.pressKey(Key::LEFT);
  fPlatform.pressKey(Key::SPACE);
  // With fire held, the turn keys are not read while reloading, so the barrel keeps the rotation
  // it had: 39 steps take it from 275 to 294.5 although LEFT is down. The 50th update fires and
  // stops it there.
  for (int i = 10; i < 49; ++i) fPlayer->update();
  EXPECT_EQ(fPlayer->fBarrelAngle, 275.0f + 39 * 0.5f);  // still turning right
  fPlayer->update();                                    // the shot stops it
  EXPECT_EQ(fPlayer->fRotation, 0.0f);
  EXPECT_EQ(fPlayer->fBarrelAngle, 294.5f);
  EXPECT_EQ(all<TBullet>().size(), 1u);
}

TEST_F(GunTest, BarrelIsDrawnTurnedAndPushedBackUnderTheBody) {
  fPlayer->fBarrelAngle = 300;
  fPlayer->fRecoil = 2.5f;
  fPlayer->draw();
  ASSERT_EQ(fPlatform.draws().size(), 2u);
  // The barrel is drawn first so that the body covers its inner end. Recoil pushes it back along
  // its own axis: at 300 degrees, 2.5 pixels come to 1.25 left and about 2.17 down.
  const DrawCall& barrel = fPlatform.draws()[0];
  const DrawCall& body = fPlatform.draws()[1];
  const double rad = 300 * M_PI / 180;
  EXPECT_EQ(barrel.image, TPlayer::gfxBarrel);
  EXPECT_EQ(barrel.rotation, 300.0f);
  EXPECT_EQ(barrel.x, static_cast<float>(fPlayer->fBarrelX - std::cos(rad) * 2.5));
  EXPECT_EQ(barrel.y, static_cast<float>(fPlayer->fBarrelY - std::sin(rad) * 2.5));
  EXPECT_EQ(body.image, TPlayer::gfxPlayer);
  EXPECT_EQ(body.rotation, 0.0f);
  EXPECT_EQ(body.x, fPlayer->fX);
  EXPECT_EQ(body.y, fPlayer->fY);
  const ImageRecord& record = fPlatform.imageRecord(TPlayer::gfxBarrel);
  EXPECT_EQ(record.handleX, static_cast<float>(record.cellWidth / 2));
  expectRestingDrawState(fPlatform);
}

TEST_F(GunTest, HitTurretExplodesOnceAndLeavesAfter600Steps) {
  fPlayer->fRecoil = 4.0f;
  fPlatform.scriptInts({16});
  fPlayer->getHit();
  EXPECT_EQ(fPlayer->fState, TPlayer::STATE_EXPLODING);
  EXPECT_EQ(playedSounds(), std::vector<int>{TSoundPlayer::SOUND_EXPLOSION_3});
  const float cx = fPlayer->fX + static_cast<float>(fPlayer->fW / 2);
  const float cy = fPlayer->fY + static_cast<float>(fPlayer->fH / 2);
  const auto blasts = particles(TParticle::TYPE_HELI_EXPLOSION);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->fX, cx);
  EXPECT_EQ(blasts[0]->fY, cy);
  const auto debris = particles(TParticle::TYPE_PLAYER_PARTICLE);
  ASSERT_EQ(debris.size(), 16u);
  for (size_t i = 0; i < debris.size(); ++i) EXPECT_EQ(debris[i]->fAngle, static_cast<float>(22 * i));

  // A turret already exploding ignores further hits: no second sound, and still 16 pieces.
  fAudio.clearCalls();
  fPlayer->getHit();
  EXPECT_TRUE(playedSounds().empty());
  EXPECT_EQ(particles(TParticle::TYPE_PLAYER_PARTICLE).size(), 16u);

  fPlatform.clearDraws();
  fPlayer->draw();
  EXPECT_TRUE(fPlatform.draws().empty());

  fPlatform.pressKey(Key::SPACE);
  for (int i = 1; i < 600; ++i) {
    fPlayer->update();
    ASSERT_EQ(fPlayer->fActive, 1) << i;
  }
  EXPECT_EQ(fPlayer->fRecoil, 0.0f);  // the recoil went on returning
  EXPECT_TRUE(all<TBullet>().empty());  // an exploding turret does not fire
  fPlayer->update();
  EXPECT_EQ(fPlayer->fActive, 0);
}

TEST_F(GunTest, DebrisRingSpreadsEvenlyForEveryCount) {
  for (int n = 10; n <= 16; ++n) {
    TEntity::removeAll();
    auto player = TPlayer::Create(500);
    fPlatform.scriptInts({n});
    player->getHit();
    const auto debris = particles(TParticle::TYPE_PLAYER_PARTICLE);
    ASSERT_EQ(debris.size(), static_cast<size_t>(n));
    // The spacing 360 / n drops its fraction, so the last gap can be wider than the rest: 11
    // pieces stand 32 degrees apart and end at 320, leaving 40 back to the first.
    EXPECT_EQ(debris.back()->fAngle, static_cast<float>((n - 1) * (360 / n)));
  }
}

TEST_F(GunTest, HelicopterCrossingAboveTheGunIsShotDown) {
  // Starting at 100 keeps the cost of the shots clear of the floor at 0, so the final sum is
  // exact: five shots, for example, would leave 100 - 5 + 3 = 98.
  TScore::setScore(100);
  auto heli = THeli::Create(-68, 60, 1);
  fPlatform.pressKey(Key::SPACE);
  int stepCount = 0;
  while (heli->fActive != 0 && stepCount < 3000) {
    skyStep();
    ++stepCount;
  }
  ASSERT_EQ(heli->fActive, 0);
  EXPECT_LT(heli->fX, 400.0f);  // shot down over the gun, not flown off
  const auto sounds = playedSounds();
  const auto shots = static_cast<int>(std::count(sounds.begin(), sounds.end(), TSoundPlayer::SOUND_GUN));
  EXPECT_EQ(shots, stepCount / 50);
  // One sound for each shot and one for the explosion, which comes last. Which of the explosion
  // sounds plays is not fixed, so a range is checked.
  EXPECT_EQ(sounds.size(), static_cast<size_t>(shots) + 1);
  EXPECT_GE(sounds.back(), TSoundPlayer::SOUND_EXPLOSION_1);
  EXPECT_LE(sounds.back(), TSoundPlayer::SOUND_EXPLOSION_4);
  EXPECT_EQ(TScore::getScore(), 100 - shots + 3);
  EXPECT_EQ(particles(TParticle::TYPE_HELI_EXPLOSION).size(), 1u);
  EXPECT_GE(particles(TParticle::TYPE_BULLET_EXPLOSION).size(), 6u);
}

}  // namespace
