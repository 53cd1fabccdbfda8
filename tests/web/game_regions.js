// Where the page's tests look in the game's 800 x 600 frame (x, y, width, height), and what they
// read of the page's sound.
"use strict";

module.exports = {
  // The gun above its base, at the bottom centre: it changes while the gun turns or fires (recoil
  // and the muzzle's flash). A turning gun goes on turning when its key is let go, until a shot or
  // a limit stops it; a held fire key keeps it from turning. Paratroopers land below it.
  TURRET: [355, 480, 90, 50],
  // The sky around the gun, which its bullets cross at any angle of the barrel.
  GUN_SKY: [80, 150, 640, 330],
  // The status line's score, below the dogs' lights on the ground.
  SCORE_TEXT: [0, 570, 120, 30],
  WAVE_TEXT: [330, 570, 140, 30],
  TITLE_TEXT: [200, 100, 240, 70],
  // The middles of the pause sign's two white bars, which stay white however the picture is scaled.
  PAUSE_BARS: [[374, 270, 12, 60], [414, 270, 12, 60]],
  // Run in the page: the music's channel plays (the sound player pauses it when switched off).
  musicOn: () => Module.quorvelAudio.channels.some(
      (channel) => channel.sound >= 0 && Module.quorvelAudio.sounds[channel.sound].loop && !channel.paused),
};
