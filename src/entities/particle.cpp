/*
 * Creates and runs the short-lived pictures of explosions, debris and sleep. The settings table
 * gives each kind its picture, speed, lifetime and growth, and Create copies a row into a new
 * particle. From then on think grows and ages it, move carries it along its angle, and either can
 * end it. loadGraphics must run before Create, since a kind without a loaded picture yields an
 * inactive particle.
 */
#include "entities/particle.h"

#include "entities/constants.h"
#include "platform/degrees.h"

namespace {

// One row per kind; a row without a file is a kind that nothing creates.
struct KindSettings {
  const char* file;
  int flags;
  float speed;
  int duration;
  int rotate;
  // A scale below 1 needs a positive dScale, or the particle never reaches full size and never
  // ages. The helicopter explosion grows from 0.1 by 0.04, which takes 23 steps, and then lasts
  // its 14.
  float scale;
  float dScale;
  int xWave;
};

constexpr int MASKED_FILTERED = IMAGE_MASKED | IMAGE_FILTERED;

// The position of a row is its kind number, so rows must stay in the order of the TYPE constants.
constexpr std::array<KindSettings, TParticle::TYPE_COUNT> KINDS = {{
    {"graphics/muzzleflash.png", IMAGE_MASKED, 0.0f, 14, 1, 1.0f, 0.0f, 0},
    {"graphics/heliexplosion.png", MASKED_FILTERED, 0.0f, 14, 0, 0.1f, 0.04f, 0},
    {nullptr, 0, 0.0f, 14, 0, 1.0f, 0.0f, 0},
    {nullptr, 0, 0.0f, 14, 0, 1.0f, 0.0f, 0},
    {nullptr, 0, 0.0f, 14, 0, 1.0f, 0.0f, 0},
    {"graphics/bulletexplosion.png", IMAGE_MASKED, 1.0f, 14, 0, 1.0f, 0.0f, 0},
    {"graphics/bombairexplosion.png", MASKED_FILTERED, 0.0f, 14, 0, 0.1f, 0.06f, 0},
    {"graphics/dogattackexplosion.png", MASKED_FILTERED, 0.4f, 25, 1, 0.1f, 0.01f, 0},
    {"graphics/sleepingz.png", MASKED_FILTERED, 0.04f, 600, 0, 0.1f, 0.01f, 1},
    {"graphics/heli_particle.png", MASKED_FILTERED, 1.0f, 60, 0, 1.0f, 0.0f, 0},
    {"graphics/jet_particle.png", MASKED_FILTERED, 1.0f, 80, 0, 1.0f, 0.0f, 0},
    {"graphics/parachute_particle.png", MASKED_FILTERED, 1.0f, 30, 1, 1.0f, 0.0f, 0},
    {"graphics/player_particle.png", MASKED_FILTERED, 1.0f, 80, 0, 1.0f, 0.0f, 0},
}};

constexpr float SLEEPING_Z_WAVE_DX = 0.1f;
// A start phase of 300 to 360 has a positive cosine, so the sway begins to the right.
constexpr int SLEEPING_Z_MIN_PHASE = 300;
constexpr int SLEEPING_Z_MAX_PHASE = 360;
constexpr float WAVE_STEP = 0.5f;

}  // namespace

std::array<Image, TParticle::TYPE_COUNT> TParticle::gfx;

void TParticle::loadGraphics() {
  for (int kind = 0; kind < TYPE_COUNT; ++kind) {
    const KindSettings& settings = KINDS[kind];
    gfx[kind] = settings.file != nullptr ? platform().loadImage(settings.file, settings.flags) : Image{};
  }
}

Image TParticle::image(int kind) { return kind >= 0 && kind < TYPE_COUNT ? gfx[kind] : Image{}; }

std::shared_ptr<TParticle> TParticle::Create(int kind, float x, float y, float angle) {
  auto particle = construct<TParticle>();
  particle->init();
  particle->fRotate = 0;
  particle->fDuration = 14;
  particle->fScale = 1.0f;
  particle->fXWave = 0;

  // The particle is already in the world list, so it is marked inactive for removeInactive to take
  // out, and callers still get a valid pointer. The check also keeps an out-of-range kind from
  // indexing the table below.
  if (!image(kind)) {
    particle->fActive = 0;
    return particle;
  }
  const KindSettings& settings = KINDS[kind];
  particle->setGfx(gfx[kind], 0);
  particle->fSpeed = settings.speed;
  particle->fDuration = settings.duration;
  particle->fRotate = settings.rotate;
  particle->fScale = settings.scale;
  particle->fDScale = settings.dScale;
  if (settings.xWave != 0) {
    particle->fXWave = 1;
    particle->fWaveDX = SLEEPING_Z_WAVE_DX;
    particle->fWaveCount = static_cast<float>(platform().randInt(SLEEPING_Z_MIN_PHASE, SLEEPING_Z_MAX_PHASE));
  }
  platform().centreHandle(gfx[kind]);

  particle->fX = x;
  particle->fY = y;
  particle->fAngle = angle;
  // Angle 0 points right and 90 down. A kind with speed 0 stays put and uses the angle at most to
  // turn its picture.
  particle->fDX = static_cast<float>(cosDeg(angle) * particle->fSpeed);
  particle->fDY = static_cast<float>(sinDeg(angle) * particle->fSpeed);
  return particle;
}

void TParticle::update() {
  think();
  move();
}

void TParticle::think() {
  if (fScale != 1.0f) {
    // The lifetime starts to count only once the picture has grown to full size.
    fScale += fDScale;
    // Clamping to exactly 1 is what lets the comparison above switch over to ageing.
    if (fScale > 1.0f) fScale = 1.0f;
  } else {
    if (fDuration > 0) --fDuration;
    if (fDuration <= 0) fActive = 0;
  }
  if (fXWave != 0) {
    fWaveCount += WAVE_STEP;
    if (fWaveCount >= 360.0f) fWaveCount = 0.0f;
  }
}

void TParticle::move() {
  fX += fDX;
  fY += fDY;
  // The sway adds up from step to step, so x swings to and fro around the straight path.
  if (fXWave != 0) fX = static_cast<float>(fX + cosDeg(fWaveCount) * fWaveDX);
  // The margin of one picture size lets a particle slip out of view on the left or top before it
  // ends.
  if (fX < static_cast<float>(-fW) || fX > static_cast<float>(TConstants::SCREEN_WIDTH) ||
      fY < static_cast<float>(-fH) || fY > static_cast<float>(TConstants::SCREEN_HEIGHT)) {
    fActive = 0;
  }
}

void TParticle::draw() {
  // A particle created without a picture can still be in the list when drawAll runs.
  if (!fGfx) return;
  if (fRotate != 0) platform().setRotation(fAngle);
  if (fScale < 1.0f) platform().setScale(fScale, fScale);
  platform().drawImage(fGfx, fX, fY, 0);
  // Rotation and scale are reset even if unchanged, so the next entity draws upright and at full
  // size.
  platform().setRotation(0.0f);
  platform().setScale(1.0f, 1.0f);
}

void TParticle::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fAngle);
  hasher.add(fSpeed);
  hasher.add(fDuration);
  hasher.add(fRotate);
  hasher.add(fXWave);
  hasher.add(fWaveDX);
  hasher.add(fWaveCount);
  hasher.add(fScale);
  hasher.add(fDScale);
}
