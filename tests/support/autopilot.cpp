#include "support/autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/entity.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "platform/degrees.h"
#include "platform/keys.h"
#include "shell/game_mode.h"

namespace {

// Targets in order of urgency: a lower rank wins, and within a rank the earlier intercept.
constexpr int RANK_BOMB_OVER_GUN = 0;
constexpr int RANK_PARATROOPER = 1;
constexpr int RANK_HELI = 2;
constexpr int RANK_JET = 3;
constexpr int RANK_OTHER_BOMB = 4;

// Bombs whose fall ends this close to the gun's centre are the urgent ones.
constexpr float GUN_DANGER_HALF_WIDTH = 150.0f;
// A bullet must meet its target this far above the ground line to count.
constexpr float LOWEST_INTERCEPT_Y = TConstants::GROUND_Y - 30.0f;

struct Aim {
  int rank = 0;
  float steps = 0.0f;    // until the bullet meets the target
  float angle = 0.0f;    // barrel angle, degrees
  float tolerance = 0.0f;  // how far off the barrel may point and still hit
};

// Where to point the barrel to meet a target now at the centre (x, y) moving at (dx, dy): a few
// rounds of "where will it be when the bullet gets there".
std::optional<Aim> aimAt(const TPlayer& player, float x, float y, float dx, float dy, float halfSize, int rank) {
  const float pivotX = player.fBarrelX;
  const float pivotY = player.fBarrelY;
  float steps = 0.0f;
  float px = x;
  float py = y;
  for (int round = 0; round < 6; ++round) {
    px = x + dx * steps;
    py = y + dy * steps;
    const float distance = std::hypot(px - pivotX, py - pivotY);
    steps = std::max(0.0f, (distance - TPlayer::BARREL_LENGTH) / TBullet::BASE_SPEED);
  }
  if (px < 0.0f || px > TConstants::SCREEN_WIDTH || py < 0.0f || py > LOWEST_INTERCEPT_Y) return std::nullopt;
  float angle = static_cast<float>(atan2Deg(py - pivotY, px - pivotX));
  if (angle < 0.0f) angle += 360.0f;
  if (angle < TPlayer::ANGLE_MIN || angle > TPlayer::ANGLE_MAX) return std::nullopt;
  const float distance = std::max(1.0f, std::hypot(px - pivotX, py - pivotY));
  const float tolerance = std::max(0.5f, static_cast<float>(atan2Deg(halfSize, distance)));
  return Aim{rank, steps, angle, tolerance};
}

bool better(const Aim& a, const std::optional<Aim>& best) {
  return !best || a.rank < best->rank || (a.rank == best->rank && a.steps < best->steps);
}

std::optional<Aim> chooseTarget(const TPlayer& player) {
  std::optional<Aim> best;
  auto consider = [&](const std::optional<Aim>& aim) {
    if (aim && better(*aim, best)) best = aim;
  };
  for (const auto& entity : TEntity::list()) {
    TEntity* e = entity.get();
    if (e->fActive == 0) continue;
    const float cx = e->fX + static_cast<float>(e->fW / 2);
    const float cy = e->fY + static_cast<float>(e->fH / 2);
    const float halfSize = static_cast<float>(std::min(e->fW, e->fH)) / 2.0f;
    if (TEntity::as<TBomb>(e) != nullptr) {
      // Where the bomb would cross the ground if it kept its present speed: close enough.
      const float fallSteps = e->fDY > 0.0f ? (TConstants::GROUND_Y - e->fY) / e->fDY : 0.0f;
      const float landingX = e->fX + e->fDX * fallSteps;
      const bool overGun = std::fabs(landingX - TConstants::SCREEN_WIDTH / 2.0f) < GUN_DANGER_HALF_WIDTH;
      consider(aimAt(player, cx, cy, e->fDX, e->fDY, halfSize, overGun ? RANK_BOMB_OVER_GUN : RANK_OTHER_BOMB));
    } else if (const TJumper* jumper = TEntity::as<TJumper>(e)) {
      const int state = jumper->fState;
      if (state == TJumper::STATE_LEAVING_HELI || state == TJumper::STATE_OPENING_PARACHUTE ||
          state == TJumper::STATE_ON_PARACHUTE) {
        consider(aimAt(player, cx, cy, e->fDX, e->fDY, halfSize, RANK_PARATROOPER));
      }
    } else if (TEntity::as<THeli>(e) != nullptr) {
      consider(aimAt(player, cx, cy, e->fDX, e->fDY, halfSize, RANK_HELI));
    } else if (TEntity::as<TJet>(e) != nullptr) {
      consider(aimAt(player, cx, cy, e->fDX, e->fDY, halfSize, RANK_JET));
    }
  }
  return best;
}

AutopilotKeys steer(const TPlayer& player) {
  AutopilotKeys keys;
  const std::optional<Aim> aim = chooseTarget(player);
  // Without a target the barrel goes back to straight up, ready for anything.
  const float wanted = aim ? aim->angle : 270.0f;
  const float difference = wanted - player.fBarrelAngle;
  if (aim && player.fReload == 0 && std::fabs(difference) <= aim->tolerance) {
    keys.fire = true;
    return keys;
  }
  // The barrel keeps turning after a key is let go, so one of the two is always held: the
  // barrel then swings within half a degree of where it should point.
  keys.left = difference < 0.0f;
  keys.right = !keys.left;
  return keys;
}

void hold(HeadlessPlatform& platform, int key, bool wanted) {
  if (!wanted) {
    platform.releaseKey(key);
  } else if (!platform.keyDown(key)) {
    platform.releaseKey(key);
    platform.pressKey(key);
  }
}

}  // namespace

AutopilotKeys Autopilot::decide() {
  AutopilotKeys keys;
  if (TGameMode::gameState != TGameMode::STATE_ACTION) {
    // Fire starts a game on the title screen and leaves the game-over screen once it lets us.
    keys.fire = true;
    return keys;
  }
  const TPlayer* player = TGameMode::player.get();
  if (player == nullptr || player->fState != TPlayer::STATE_PLAYING) return keys;
  return steer(*player);
}

void Autopilot::apply(HeadlessPlatform& platform, const AutopilotKeys& keys) {
  hold(platform, Key::SPACE, keys.fire);
  hold(platform, Key::LEFT, keys.left);
  hold(platform, Key::RIGHT, keys.right);
}
