#include "platform/sdl/sdl_audio.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/decode/data_files.h"
#include "platform/decode/sound_file.h"
#include "platform/load_error.h"

// Windows's sound back ends write nothing to standard error, and a Windows program started from
// Explorer has none to quiet.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

namespace {

// While SDL tries its sound back ends, some of them (ALSA above all) write their own complaints
// to standard error; the player gets our one line instead.
class QuietStandardError {
 public:
  QuietStandardError() : fSaved(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
      dup2(nothing, STDERR_FILENO);
      close(nothing);
    }
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (fSaved >= 0) {
      dup2(fSaved, STDERR_FILENO);
      close(fSaved);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int fSaved;
};

}  // namespace
#endif

SdlAudio::SdlAudio(SdlPlatform& window) : fWindow(window) {
  prefetchSoundFiles();
  // SDL's audio thread reads SDL's hints as it starts, and SDL keeps them without a lock; after
  // the first frame the window, the display and the controllers have added all of theirs.
  fWindow.afterFirstFrame([this] { openDevice(); });
  fWindow.onAudioDevice([this](const SDL_AudioDeviceEvent& event) { deviceChanged(event); });
  // A paused game is silent, and its sounds go on from where they stopped.
  fWindow.followPauses([this](bool paused) {
    if (fDevice != 0) SDL_PauseAudioDevice(fDevice, paused ? 1 : 0);
  });
}

void SdlAudio::openDevice() {
  {
#ifndef _WIN32
    const QuietStandardError quiet;
#endif
    fAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!fAudioStarted || !startDevice()) {
    std::fprintf(stderr, "quorvel: no sound device (%s): playing silently\n", SDL_GetError());
  }
}

bool SdlAudio::startDevice() {
  // 44100 Hz 16-bit stereo is what the mixer makes; SDL converts if the device wants otherwise.
  SDL_AudioSpec wanted{};
  wanted.freq = Mixer::RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = DEVICE_FRAMES;
  wanted.callback = &SdlAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  {
#ifndef _WIN32
    const QuietStandardError quiet;
#endif
    fDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  }
  if (fDevice == 0) return false;
  if (!fDecoding) {
    for (size_t index = 0; index < fSounds.size(); ++index) startDecoder(index);
    fDecoding = true;
  }
  // A device opened while the game is paused, in place of one that went away, waits for it too.
  SDL_PauseAudioDevice(fDevice, fWindow.paused() ? 1 : 0);
  return true;
}

void SdlAudio::deviceChanged(const SDL_AudioDeviceEvent& event) {
  if (event.type == SDL_AUDIODEVICEADDED) {
    // The game plays on the device added if it had none: SDL's default is the new one or one
    // that came back. (SDL also adds every device there is as its audio starts.)
    if (fDevice == 0) startDevice();
    return;
  }
  if (fDevice == 0 || event.which != fDevice) return;
  // Closing waits for the mix in progress; the mixer is this thread's again, and takes the
  // commands that the device's thread had not.
  SDL_CloseAudioDevice(fDevice);
  fDevice = 0;
  MixerCommand command;
  while (fCommands.pop(command)) fMixer.apply(command);
  if (!startDevice()) {
    std::fprintf(stderr, "quorvel: the sound device went away and there is no other (%s): playing silently\n",
                 SDL_GetError());
  }
}

SdlAudio::~SdlAudio() {
  fWindow.afterFirstFrame(nullptr);
  fWindow.onAudioDevice(nullptr);
  fWindow.followPauses(nullptr);
  // Closing waits for a running fill to finish; after it nothing touches the mixer or the sounds.
  if (fDevice != 0) SDL_CloseAudioDevice(fDevice);
  if (fAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Channel SdlAudio::allocateChannel() { return Channel{fChannels++}; }

void SdlAudio::prefetchSoundFiles() {
  std::string data;
  try {
    data = dataFolder();
  } catch (const LoadError&) {
    // Without the data there is nothing to get ready; the loads report what is missing.
    return;
  }
  for (const auto& [folder, loop] : {std::pair{"sound", false}, std::pair{"music", true}}) {
    std::error_code error;
    for (const std::filesystem::directory_entry& file :
         std::filesystem::directory_iterator(data + "/" + folder, error)) {
      if (!file.is_regular_file(error)) continue;
      // Named as assetPath names it, so loadSound finds it.
      const std::string path = assetPath(std::string(folder) + "/" + file.path().filename().string());
      fPrefetched.emplace(path, fPrefetcher.run<LoadedSoundFile>([path, loop = loop] {
        return loadSoundFile(path, loop, TRACK_WINDOW);
      }));
    }
  }
}

LoadedSoundFile SdlAudio::takeSoundFile(const std::string& path, bool loop) {
  const auto prefetched = fPrefetched.find(path);
  if (prefetched != fPrefetched.end()) {
    std::future<LoadedSoundFile> ready = std::move(prefetched->second);
    fPrefetched.erase(prefetched);
    // A file that failed fails here, with the same error a load of its own would give.
    LoadedSoundFile file = ready.get();
    if (file.sound->loop() == loop) return file;
  }
  return loadSoundFile(path, loop, TRACK_WINDOW);
}

Sound SdlAudio::loadSound(const std::string& path, bool loop) {
  LoadedSoundFile file = takeSoundFile(assetPath(path), loop);
  fSounds.push_back(std::move(file));
  if (fDecoding) startDecoder(fSounds.size() - 1);
  return Sound{static_cast<int>(fSounds.size() - 1)};
}

void SdlAudio::startDecoder(size_t index) {
  OggStream* stream = fSounds[index].stream.get();
  if (stream == nullptr) return;
  fDecoders.emplace_back([stream](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any rest;
    while (!stop.stop_requested() && !stream->done()) {
      if (stream->decodeSome()) continue;
      // Nothing to do until the player moves on; a stop ends the rest at once.
      std::unique_lock lock(mutex);
      rest.wait_for(lock, stop, DECODER_REST, [] { return false; });
    }
  });
}

void SdlAudio::cueSound(Sound sound, Channel channel) {
  const bool known = sound.id >= 0 && static_cast<size_t>(sound.id) < fSounds.size();
  const SoundData* data = known ? fSounds[static_cast<size_t>(sound.id)].sound.get() : nullptr;
  send({MixerCommand::CUE, channel.id, data, 0.0f, false});
}

void SdlAudio::setChannelVolume(Channel channel, float volume) {
  send({MixerCommand::VOLUME, channel.id, nullptr, volume, false});
}

void SdlAudio::setChannelPaused(Channel channel, bool paused) {
  send({MixerCommand::PAUSE, channel.id, nullptr, 0.0f, paused});
}

void SdlAudio::send(const MixerCommand& command) {
  if (fDevice == 0) {
    fMixer.apply(command);
    return;
  }
  // A full ring means the audio thread has stalled for thousands of commands; the change is
  // dropped rather than the game made to wait.
  fCommands.push(command);
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  MixerCommand command;
  while (audio.fCommands.pop(command)) audio.fMixer.apply(command);
  audio.fMixer.mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / (2 * sizeof(int16_t)));
}
