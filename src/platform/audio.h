#pragma once

#include <string>

struct Sound {
  int id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Sound, Sound) = default;
};

struct Channel {
  int id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Channel, Channel) = default;
};

// The audio output the game needs: channels that each hold one sound. Called only from the
// loop's thread; no call blocks. Without a sound device every call is accepted silently.
// A sound file that cannot be loaded throws LoadError (load_error.h).
class Audio {
 public:
  virtual ~Audio() = default;

  virtual Channel allocateChannel() = 0;
  // Reads a WAV or Ogg Vorbis file; a looping sound starts again from its beginning when it ends.
  virtual Sound loadSound(const std::string& path, bool loop) = 0;
  // Stops what the channel played; it now holds this sound at its beginning, paused.
  virtual void cueSound(Sound sound, Channel channel) = 0;
  // 0.0 to 1.0, applied at once.
  virtual void setChannelVolume(Channel channel, float volume) = 0;
  virtual void setChannelPaused(Channel channel, bool paused) = 0;
};

Audio& audio();
void installAudio(Audio* audio);
