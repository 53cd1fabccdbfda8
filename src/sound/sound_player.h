#pragma once

#include <array>
#include <vector>

#include "platform/audio.h"

// The game's only door to audio: effects on a ring of channels, music on a channel of its own,
// and the player's music switch. Never instantiated.
class TSoundPlayer {
 public:
  TSoundPlayer() = delete;

  static constexpr int CHANNEL_COUNT = 10;
  static constexpr int SOUND_COUNT = 23;
  static constexpr float SOUND_VOLUME = 0.4f;
  static constexpr int MUSIC_COUNT = 2;
  static constexpr float MUSIC_VOLUME_HIGH = 0.8f;
  static constexpr float MUSIC_VOLUME_LOW = 0.5f;

  static constexpr int SOUND_GUN = 0;
  static constexpr int SOUND_EXPLOSION_1 = 1;
  static constexpr int SOUND_EXPLOSION_2 = 2;
  static constexpr int SOUND_EXPLOSION_3 = 3;
  static constexpr int SOUND_EXPLOSION_4 = 4;
  static constexpr int SOUND_JUMPER_FALL = 5;
  static constexpr int SOUND_JUMPER_HURT_1 = 6;
  static constexpr int SOUND_JUMPER_HURT_2 = 7;
  static constexpr int SOUND_JUMPER_HURT_3 = 8;
  static constexpr int SOUND_JUMPER_HURT_4 = 9;
  static constexpr int SOUND_JUMPER_HURT_5 = 10;
  static constexpr int SOUND_JUMPER_ATTACK = 11;
  static constexpr int SOUND_JUMPER_LANDED = 12;
  static constexpr int SOUND_JUMPER_SCARED = 13;
  static constexpr int SOUND_DOG_ATTACK = 14;
  static constexpr int SOUND_JET_1 = 15;
  static constexpr int SOUND_JET_2 = 16;
  static constexpr int SOUND_JET_3 = 17;
  static constexpr int SOUND_JET_HIT_1 = 18;
  static constexpr int SOUND_JET_HIT_2 = 19;
  static constexpr int SOUND_JET_HIT_3 = 20;
  static constexpr int SOUND_BOMB_DROP = 21;
  static constexpr int SOUND_BOMB_AIR_EXPL = 22;

  static constexpr int MUSIC_SPACE_DRINK = 0;
  static constexpr int MUSIC_TECHNO_SCIENCE = 1;

  static constexpr std::array<const char*, SOUND_COUNT> SOUND_FILES = {
      "sound/qv_gun_44100_16.wav",         "sound/qv_explosion_1_44100_16.wav",
      "sound/qv_explosion_2_44100_16.wav", "sound/qv_explosion_3_44100_16.wav",
      "sound/qv_explosion_4_44100_16.wav", "sound/qv_fall_44100_16.wav",
      "sound/qv_hurt_1_44100_16.wav",      "sound/qv_hurt_2_44100_16.wav",
      "sound/qv_hurt_3_44100_16.wav",      "sound/qv_hurt_4_44100_16.wav",
      "sound/qv_hurt_5_44100_16.wav",      "sound/qv_attack_44100_16.wav",
      "sound/qv_landed_44100_16.wav",      "sound/qv_jumper_scared_44100_16.wav",
      "sound/qv_dog_attack_44100_16.wav",  "sound/qv_jet1_44100_16.wav",
      "sound/qv_jet2_44100_16.wav",        "sound/qv_jet3_44100_16.wav",
      "sound/qv_jethit1_44100_16.wav",     "sound/qv_jethit2_44100_16.wav",
      "sound/qv_jethit3_44100_16.wav",     "sound/qv_bomb_drop_1_44100_16.wav",
      "sound/qv_bomb_air_expl_44100_16.wav"};
  static constexpr std::array<const char*, MUSIC_COUNT> MUSIC_FILES = {"music/drink.it.ogg", "music/tech.it.ogg"};

  // Allocates the channels and loads every effect and both tracks; a bad file throws LoadError.
  static void init();
  // Plays effect id on the next channel of the ring, cutting off whatever that channel still played.
  static void play(int id);
  // Asks for track id at volume; the same track only changes its volume, another one starts from
  // its beginning. While music is off the request is only recorded.
  static void playMusic(int id, float volume);
  // The player's music switch.
  static void toggleMusic();

  // The fields below are class-level state; clearState gives them a fresh program's values: no
  // channels or sounds until init, no track asked for and music on.
  static void clearState();

  static std::vector<Channel> soundChannels;
  static int nextChannel;
  static std::array<Sound, SOUND_COUNT> sounds;
  static Channel musicChannel;
  static std::array<Sound, MUSIC_COUNT> musicTracks;
  static int currentMusic;
  static float currentMusicVolume;
  static int musicOff;
  // The track the music channel holds: it differs from currentMusic only after the game asked for
  // another track while music was off.
  static int cuedMusic;
};
