#pragma once

#include <cstdint>

// Keys of the platform's own, beside those the game reads (keys.h): they pause a game and never
// reach it.
namespace PauseKey {
// P, the Pause key and the touch control "Pause".
constexpr int PAUSE = 19;
// A pad's Start: it pauses a game, and elsewhere fires as A does, which starts one.
constexpr int START = 20;
}  // namespace PauseKey

// Whether the game stands paused, why, and the clock it reads. A game is paused until the
// player's next press (the player paused it, or left it during a game), while nobody can see
// it, or both. Its clock stands still from the moment a pause begins and goes on from the same
// reading when the pause ends, so the game, its replays and their hashes never see the pause.
class PauseState {
 public:
  // The game's clock when the machine's reads `now`.
  int32_t clock(int32_t now) const;
  bool paused() const { return fWaiting || fHidden; }
  // The next press only goes on with the game.
  bool waiting() const { return fWaiting; }

  // Paused until the next press.
  void hold(int32_t now);
  // Nobody can see the game (a minimised or hidden window, a hidden page): paused until it is
  // seen again.
  void setHidden(bool hidden, int32_t now);
  // Goes on at once, whatever the pause was for.
  void resume(int32_t now);

  // A key, click or tap was pressed (key -1 for those without a release): true when it only goes
  // on with the game, which then sees neither it nor its key's release.
  bool takePress(int key, int32_t now);
  // A key was let go: true when its press was taken.
  bool takeRelease(int key);

 private:
  void change(bool waiting, bool hidden, int32_t now);

  bool fWaiting = false;
  bool fHidden = false;
  // The machine's clock when the pause began, and the time that earlier pauses took.
  int32_t fStoppedAt = 0;
  int32_t fPausedFor = 0;
  // The key whose press went on with the game, until its release.
  int fTakenKey = -1;
};
