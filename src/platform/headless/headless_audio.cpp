#include "platform/headless/headless_audio.h"

#include <fstream>

#include "platform/decode/asset_path.h"
#include "platform/load_error.h"

Channel HeadlessAudio::allocateChannel() { return Channel{fChannels++}; }

void HeadlessAudio::provideSound(const std::string& path, std::vector<int16_t> monoSamples) {
  fProvided[path] = std::move(monoSamples);
}

Sound HeadlessAudio::loadSound(const std::string& path, bool loop) {
  if (fProvided.count(path) == 0) {
    std::ifstream file(assetPath(path), std::ios::binary);
    if (!file) throw LoadError(assetPath(path) + ": cannot open file");
  }
  fSounds.push_back(LoadedSound{path, loop});
  return Sound{static_cast<int>(fSounds.size() - 1)};
}

void HeadlessAudio::cueSound(Sound sound, Channel channel) {
  AudioCall call;
  call.kind = AudioCall::CUE;
  call.sound = sound;
  call.channel = channel;
  fCalls.push_back(call);
}

void HeadlessAudio::setChannelVolume(Channel channel, float volume) {
  AudioCall call;
  call.kind = AudioCall::VOLUME;
  call.channel = channel;
  call.volume = volume;
  fCalls.push_back(call);
}

void HeadlessAudio::setChannelPaused(Channel channel, bool paused) {
  AudioCall call;
  call.kind = AudioCall::PAUSE;
  call.channel = channel;
  call.paused = paused;
  fCalls.push_back(call);
}
