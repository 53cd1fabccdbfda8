#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decode/ogg_decoder.h"
#include "platform/web/web_platform.h"

// Sound through the page's Web Audio: every loaded sound becomes an audio buffer, every channel
// a gain on the way to the speakers (web_audio.js). Browsers let a page make sound only after
// the player's first key or click; until then the channels keep their state without sounding,
// and the music asked for by then starts at that moment. The sound stands still while the page's
// game is paused.
class WebAudio : public Audio {
 public:
  // Follows the pauses of `page`, which must outlive the audio.
  explicit WebAudio(WebPlatform& page);
  // Every channel falls silent; the next WebAudio starts afresh, but for the tracks decoded.
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  Channel allocateChannel() override;
  // The file is only named here: readSome() reads it once the sounds' files have come, after the
  // first picture, which no sound is in. An effect sounds once it is read. A track is checked here
  // and then decoded whole by the browser's own decoder, away from the page's main thread, and
  // sounds once it is whole (Web Audio plays whole buffers); the browser keeps it for the games
  // after. A track the browser refuses is decoded here instead, a piece each frame. So loading
  // never holds up the page.
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

  // Reads the files named so far, once they have come, for about `milliseconds`: hands effects'
  // samples to the page and tracks' files to the browser's decoder, and decodes tracks that the
  // browser refused. Throws LoadError, with the file's name, for a file that cannot be read.
  void readSome(double milliseconds);

 private:
  struct File {
    std::string path;
    bool loop;
  };
  // A track that the browser would not decode, decoded by the game's own decoder.
  struct Refused {
    int sound;
    std::unique_ptr<OggStream> stream;
  };
  bool valid(Channel channel) const { return channel.id >= 0 && channel.id < fChannelCount; }
  // Reads again, to decode them here, the tracks that the browser refused.
  void takeRefusedTracks();
  // Decodes the refused tracks until the deadline, and hands each over once it is whole.
  void decodeRefusedTracks(double deadline);

  WebPlatform& fPage;
  // The channels' state is the page's (web_audio.js).
  int fChannelCount = 0;
  // Every file named by loadSound(), by sound; those before fRead have been read.
  std::vector<File> fFiles;
  size_t fRead = 0;
  // In the order refused; the first is decoded first.
  std::vector<Refused> fRefused;
};
