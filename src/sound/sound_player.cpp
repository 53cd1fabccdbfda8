/*
 * Plays effects and music through the platform's audio, keeping all state in static members.
 * Effects take the ring's channels in turn, while music stays on one channel and remembers both
 * the requested and the cued track. Call init before play, which indexes the channel list
 * unchecked.
 */
#include "sound/sound_player.h"

std::vector<Channel> TSoundPlayer::soundChannels;
int TSoundPlayer::nextChannel = 0;
std::array<Sound, TSoundPlayer::SOUND_COUNT> TSoundPlayer::sounds;
Channel TSoundPlayer::musicChannel;
std::array<Sound, TSoundPlayer::MUSIC_COUNT> TSoundPlayer::musicTracks;
int TSoundPlayer::currentMusic = -1;
float TSoundPlayer::currentMusicVolume = 0.0f;
int TSoundPlayer::musicOff = 0;
int TSoundPlayer::cuedMusic = -1;

void TSoundPlayer::init() {
  soundChannels.clear();
  for (int i = 0; i < CHANNEL_COUNT; ++i) soundChannels.push_back(audio().allocateChannel());
  nextChannel = 0;
  for (int id = 0; id < SOUND_COUNT; ++id) sounds[id] = audio().loadSound(SOUND_FILES[id], false);
  musicChannel = audio().allocateChannel();
  for (int id = 0; id < MUSIC_COUNT; ++id) musicTracks[id] = audio().loadSound(MUSIC_FILES[id], true);
}

void TSoundPlayer::clearState() {
  soundChannels.clear();
  nextChannel = 0;
  sounds = {};
  musicChannel = Channel{};
  musicTracks = {};
  currentMusic = -1;
  currentMusicVolume = 0.0f;
  musicOff = 0;
  cuedMusic = -1;
}

void TSoundPlayer::play(int id) {
  const Channel channel = soundChannels[nextChannel];
  audio().cueSound(sounds[id], channel);
  audio().setChannelVolume(channel, SOUND_VOLUME);
  audio().setChannelPaused(channel, false);
  // Wraps after the last channel: with ten channels, index 9 is followed by 0, so the eleventh
  // effect reuses the first one's channel.
  nextChannel = nextChannel == CHANNEL_COUNT - 1 ? 0 : nextChannel + 1;
}

void TSoundPlayer::playMusic(int id, float volume) {
  if (musicOff == 0) {
    // Compared with the track the channel really holds, so that switching music back on after
    // the game asked for another track meanwhile starts the track of the screen the player is on.
    if (id != cuedMusic) {
      audio().cueSound(musicTracks[id], musicChannel);
      cuedMusic = id;
    }
    audio().setChannelVolume(musicChannel, volume);
    audio().setChannelPaused(musicChannel, false);
  }
  // Recorded even while music is off, because toggleMusic replays this request when it is switched
  // on.
  currentMusic = id;
  currentMusicVolume = volume;
}

void TSoundPlayer::toggleMusic() {
  musicOff = musicOff == 0 ? 1 : 0;
  if (musicOff == 1) {
    // Pausing leaves cuedMusic alone, so switching back on with the same track requested only
    // unpauses it instead of cueing it again.
    audio().setChannelPaused(musicChannel, true);
  } else if (currentMusic != -1) {
    playMusic(currentMusic, currentMusicVolume);
  }
}
