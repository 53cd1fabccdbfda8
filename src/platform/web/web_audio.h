#pragma once

#include <string>

#include "platform/audio.h"

// Sound through the page's Web Audio: every loaded sound becomes an audio buffer, every channel
// a gain on the way to the speakers (web_audio.js). Browsers let a page make sound only after
// the player's first key or click; until then the channels keep their state without sounding,
// and the music asked for by then starts at that moment.
class WebAudio : public Audio {
 public:
  WebAudio();

  Channel allocateChannel() override;
  // Decodes the whole file at once: a track becomes one buffer, as Web Audio plays it.
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

 private:
  int fChannels = 0;
  int fSounds = 0;
};
