#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

// One recorded audio call.
struct AudioCall {
  enum Kind { CUE, VOLUME, PAUSE };
  Kind kind = CUE;
  Channel channel;
  Sound sound;
  float volume = 0.0f;
  bool paused = false;
};

// Audio without a device, for tests: sounds are checked on load and every call is recorded.
class HeadlessAudio : public Audio {
 public:
  Channel allocateChannel() override;
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

  const std::vector<AudioCall>& calls() const { return fCalls; }
  void clearCalls() { fCalls.clear(); }
  const std::string& soundPath(Sound sound) const { return fSoundPaths.at(static_cast<size_t>(sound.id)); }
  int channelCount() const { return fChannels; }

 private:
  int fChannels = 0;
  std::vector<std::string> fSoundPaths;
  std::vector<AudioCall> fCalls;
};
