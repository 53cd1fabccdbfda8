#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/decode/ogg_decoder.h"
#include "platform/decode/sound_file.h"
#include "platform/toolkit/mixer.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/toolkit/sound_data.h"
#include "platform/toolkit/spsc_queue.h"
#include "platform/toolkit/worker_thread.h"

// The audio layer on the system's default sound output through SDL. The game's thread only queues
// commands; SDL's audio thread takes them and mixes, so neither ever waits for the other, and the
// audio thread neither allocates nor reads files. Music tracks are decoded by threads of their own
// while they play, each keeping only a few seconds decoded. Every file of sound/ and music/ is
// read and decoded in the background from the start, while the window opens, and a load takes
// what is ready (or fails as it would have). The device opens once the platform's first frame is
// on the screen, so that nothing on the way to it waits for sound; until then tracks are not
// decoded beyond their heads. Without a sound device the game plays silently: one line says so,
// and every call is accepted and changes the mixer, which then stands still. When the device in
// use goes away (a headset unplugged), the default device is opened in its place, or the game
// plays silently after one line until a device is added; either way the mixer goes on where it
// was. The device stands still while the window's game is paused.
class SdlAudio : public Audio {
 public:
  // Frames per device buffer: 5.8 ms at 44100 Hz. A sound asked for waits in the command ring for
  // the next buffer and then for that buffer to play; the two together stay within the 16.7 ms of
  // one frame, so a shot is heard with the picture that shows it, not a frame or two after.
  static constexpr int DEVICE_FRAMES = 256;
  // A track keeps 3 s decoded instead of all of it. The head of 1 s lets a cue or a loop start
  // at once while its decoder, which needs about 10 ms for a second of music, seeks back and
  // refills the ring; the ring of 2 s lets that thread be kept from running for well over a
  // second before the music would hold.
  static constexpr TrackWindow TRACK_WINDOW{size_t{1} * Mixer::RATE, size_t{2} * Mixer::RATE};
  // How long a decoder whose ring is full rests before it looks again: a small part of the ring.
  static constexpr std::chrono::milliseconds DECODER_REST{50};

  // Opens the device after the first frame `window` shows, and follows its pauses; the window
  // must outlive the audio.
  explicit SdlAudio(SdlPlatform& window);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  Channel allocateChannel() override;
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

 private:
  // Starts SDL's audio and the default device; without a device, says that the game plays silently.
  void openDevice();
  // Opens the default device and plays there, starting the tracks' decoders the first time; false
  // (with SDL's reason) when there is none.
  bool startDevice();
  // A device was added or removed: one in place of the device that went away, or of none.
  void deviceChanged(const SDL_AudioDeviceEvent& event);
  // Keeps the ring of the track in fSounds[index] filled from now on.
  void startDecoder(size_t index);
  // Hands every file of sound/ and music/ to the prefetcher; effects are prepared to play once,
  // tracks to loop, as the game plays them.
  void prefetchSoundFiles();
  // The file as loaded for this loop flag, from the prefetcher when it prepared it so.
  LoadedSoundFile takeSoundFile(const std::string& path, bool loop);
  static void fill(void* self, Uint8* stream, int length);
  void send(const MixerCommand& command);

  SdlPlatform& fWindow;
  // While it is 0, no audio thread runs and the mixer is the game thread's.
  SDL_AudioDeviceID fDevice = 0;
  bool fAudioStarted = false;
  bool fDecoding = false;
  int fChannels = 0;
  Mixer fMixer;
  SpscQueue<MixerCommand, 4096> fCommands;
  std::vector<LoadedSoundFile> fSounds;
  std::map<std::string, std::future<LoadedSoundFile>> fPrefetched;
  WorkerThread fPrefetcher;
  // Declared after the sounds, so the decoders stop before the streams they decode go away.
  std::vector<std::jthread> fDecoders;
};
