#pragma once

#include <map>
#include <memory>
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

  // Samples that a later loadSound(path, ...) returns instead of reading the file, so tests can
  // use short synthetic sounds that are easy to recognise.
  void provideSound(const std::string& path, std::vector<int16_t> monoSamples);

  const std::vector<AudioCall>& calls() const { return fCalls; }
  void clearCalls() { fCalls.clear(); }
  const std::string& soundPath(Sound sound) const { return fSounds.at(static_cast<size_t>(sound.id)).path; }
  bool soundLoops(Sound sound) const { return fSounds.at(static_cast<size_t>(sound.id)).loop; }
  int soundCount() const { return static_cast<int>(fSounds.size()); }
  int channelCount() const { return fChannels; }

 private:
  struct LoadedSound {
    std::string path;
    bool loop = false;
  };

  int fChannels = 0;
  std::map<std::string, std::vector<int16_t>> fProvided;
  std::vector<LoadedSound> fSounds;
  std::vector<AudioCall> fCalls;
};
