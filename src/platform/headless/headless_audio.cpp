#include "platform/headless/headless_audio.h"

#include <fstream>

#include "platform/decode/asset_path.h"
#include "platform/load_error.h"

Channel HeadlessAudio::allocateChannel() { return Channel{fChannels++}; }

Sound HeadlessAudio::loadSound(const std::string& path, bool) {
  std::ifstream file(assetPath(path), std::ios::binary);
  if (!file) throw LoadError(assetPath(path) + ": cannot open file");
  fSoundPaths.push_back(path);
  return Sound{static_cast<int>(fSoundPaths.size() - 1)};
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
