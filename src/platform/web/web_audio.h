#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decode/ogg_decoder.h"

// Sound through the page's Web Audio: every loaded sound becomes an audio buffer, every channel
// a gain on the way to the speakers (web_audio.js). Browsers let a page make sound only after
// the player's first key or click; until then the channels keep their state without sounding,
// and the music asked for by then starts at that moment.
class WebAudio : public Audio {
 public:
  WebAudio();
  // Every channel falls silent; the next WebAudio starts afresh.
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  Channel allocateChannel() override;
  // The file is only named here: decodeSome() reads it once the sounds' files have come, after the
  // first picture, which no sound is in, and decodes a track a piece at a time, which sounds once
  // it is whole (Web Audio plays whole buffers), so loading does not hold up the page.
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

  // Reads the files named so far, once they have come, and hands their effects to the page, then
  // decodes tracks, for about `milliseconds`; of the tracks, the one a playing channel waits for
  // comes first. Throws LoadError, with the file's name, for a file that cannot be read or decoded.
  void decodeSome(double milliseconds);

 private:
  struct File {
    int sound;
    std::string path;
    bool loop;
  };
  struct Track {
    int sound;
    std::unique_ptr<OggStream> stream;
  };
  struct ChannelState {
    int sound = -1;
    bool paused = false;
  };

  bool valid(Channel channel) const { return channel.id >= 0 && static_cast<size_t>(channel.id) < fChannels.size(); }
  // The waiting track that a playing channel holds, else the first one.
  size_t nextTrack() const;

  std::vector<ChannelState> fChannels;
  // Files named by loadSound() and not read yet, in the order they were named.
  std::deque<File> fFiles;
  std::vector<Track> fTracks;
  int fSounds = 0;
};
