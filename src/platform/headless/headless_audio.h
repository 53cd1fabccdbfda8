#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decode/ogg_decoder.h"
#include "platform/toolkit/mixer.h"
#include "platform/toolkit/sound_data.h"

// One recorded audio call.
struct AudioCall {
  enum Kind { CUE, VOLUME, PAUSE };
  Kind kind = CUE;
  Channel channel;
  Sound sound;
  float volume = 0.0f;
  bool paused = false;
};

// Audio without a device, for tests: sounds really decode, every call is recorded in order, and
// the mix can be rendered on request, so a test sees both what was asked and what would be heard.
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

  // The next `frames` frames of the mix, interleaved stereo at 44100 Hz, as a device would get them.
  std::vector<int16_t> render(size_t frames);
  const Mixer& mixer() const { return fMixer; }

  const std::vector<AudioCall>& calls() const { return fCalls; }
  void clearCalls() { fCalls.clear(); }
  const std::string& soundPath(Sound sound) const { return fSounds.at(static_cast<size_t>(sound.id)).path; }
  bool soundLoops(Sound sound) const { return fSounds.at(static_cast<size_t>(sound.id)).data->loop(); }
  const SoundData& soundData(Sound sound) const { return *fSounds.at(static_cast<size_t>(sound.id)).data; }
  int soundCount() const { return static_cast<int>(fSounds.size()); }
  int channelCount() const { return fChannels; }

 private:
  struct LoadedSound {
    std::string path;
    std::shared_ptr<SoundData> data;
    std::unique_ptr<OggStream> stream;
  };

  int fChannels = 0;
  std::map<std::string, std::vector<int16_t>> fProvided;
  std::vector<LoadedSound> fSounds;
  std::vector<AudioCall> fCalls;
  Mixer fMixer;
  size_t fRendered = 0;
};
