/*
 * Decodes an Ogg Vorbis file held in memory, piece by piece, into a SoundData. The constructor
 * checks the format and decodes the first frames; later calls to decodeUpTo or decodeSome carry on
 * from there. decodeSome fills the front of the track first and, when the sound has a ring, then
 * feeds the rest through it, going back to the end of the front for each new pass. fPosition must
 * match the decoder's place in the stream, and fDone ends the work for good.
 */
#include "platform/decode/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/load_error.h"

namespace {

constexpr size_t FIRST_FRAMES = 4096;
// Bytes, not frames: one piece is at most 4096 stereo or 8192 mono frames.
constexpr int PIECE_BYTES = 16384;

struct MemoryFile {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

size_t readMemory(void* target, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  // Whole items only, as with fread: 10 bytes left and a size of 4 give 2 items.
  const size_t items = std::min(count, (file->bytes.size() - file->position) / size);
  if (items == 0) return 0;
  std::memcpy(target, file->bytes.data() + file->position, items * size);
  file->position += items * size;
  return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(file->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->position);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t target = base + offset;
  // The position just past the last byte is allowed, since vorbisfile seeks to the end to learn
  // the length. A refused seek leaves the position unchanged.
  if (target < 0 || target > size) return -1;
  file->position = static_cast<size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

const char* openFault(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis file";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "damaged Vorbis header";
    default:
      return "damaged Ogg Vorbis file";
  }
}

}  // namespace

// The vorbis state keeps a pointer to file, so both live in one heap object whose address stays
// the same when the OggStream's pointer moves.
struct OggStream::Decoder {
  MemoryFile file;
  OggVorbis_File vorbis{};
  bool open = false;

  ~Decoder() {
    // Only a successful open is cleared here; ov_open_callbacks cleans up after its own failure.
    if (open) ov_clear(&vorbis);
  }
};

OggStream::OggStream(std::vector<uint8_t> bytes, const std::string& name, bool loop, TrackWindow window)
    : fDecoder(std::make_unique<Decoder>()) {
  fDecoder->file.bytes = std::move(bytes);
  // No close callback, because the Decoder owns the bytes.
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  const int opened = ov_open_callbacks(&fDecoder->file, &fDecoder->vorbis, nullptr, 0, callbacks);
  if (opened != 0) throw LoadError(name + ": " + openFault(opened));
  fDecoder->open = true;

  OggVorbis_File& vorbis = fDecoder->vorbis;
  // With a single stream, the rate and channels checked below hold for the whole track.
  if (ov_streams(&vorbis) != 1) throw LoadError(name + ": Ogg file with more than one stream");
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (info->rate != SoundData::RATE) {
    throw LoadError(name + ": Ogg Vorbis at " + std::to_string(info->rate) + " Hz (44100 expected)");
  }
  if (info->channels != 1 && info->channels != 2) {
    throw LoadError(name + ": Ogg Vorbis with " + std::to_string(info->channels) + " channels (1 or 2 expected)");
  }
  const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
  // Also catches the negative error code of ov_pcm_total before the cast to size_t below.
  if (frames <= 0) throw LoadError(name + ": Ogg Vorbis file without samples");
  if (static_cast<size_t>(frames) > MAX_TRACK_FRAMES) {
    throw LoadError(name + ": Ogg Vorbis track of " + std::to_string(frames / SoundData::RATE) + " s is too long");
  }
  fSound = std::make_shared<SoundData>(info->channels, static_cast<size_t>(frames), loop, window);

  decodeUpTo(FIRST_FRAMES);
  if (fSound->readyFrames() == 0) throw LoadError(name + ": damaged Ogg Vorbis audio");
}

OggStream::~OggStream() = default;

const std::vector<uint8_t>& OggStream::bytes() const { return fDecoder->file.bytes; }

void OggStream::decodeUpTo(size_t frames) {
  // Without this cap, a request beyond the head would run on into decodeRing.
  const size_t front = fSound->hasRing() ? std::min(frames, fSound->headFrames()) : frames;
  while (fSound->readyFrames() < front && decodeSome()) {
  }
}

// True means that another call may get further. False can be temporary, as when the ring has no
// room; only fDone makes it final.
bool OggStream::decodeSome() {
  if (fDone) return false;
  const SoundData& sound = *fSound;
  if (sound.readyFrames() < std::min(sound.frames(), sound.headFrames())) return decodeFront();
  if (!sound.hasRing() || sound.frames() <= sound.headFrames()) {
    fDone = true;
    return false;
  }
  return decodeRing();
}

bool OggStream::decodeFront() {
  SoundData& sound = *fSound;
  const size_t room = std::min(sound.frames(), sound.headFrames()) - sound.readyFrames();
  const long got = read(sound.appendPointer(), room);
  // A gap in the data yields no frames, but decoding can go on after it.
  if (got < 0) return true;
  if (got == 0) {
    // The stream ended or broke before its announced length: the track is what was decoded.
    sound.finishEarly(sound.readyFrames());
    fDone = true;
    return false;
  }
  sound.append(static_cast<size_t>(got));
  fPosition += static_cast<size_t>(got);
  return true;
}

bool OggStream::decodeRing() {
  SoundData& sound = *fSound;
  const size_t limit = sound.ringLimit();
  const size_t wanted = sound.wantedPass();
  if (wanted != fPassStart) {
    // A cue wants the track from its beginning again, after what the ring holds now.
    if (!seekToBody()) return false;
    // Recorded only after the seek has worked, so that fPassStart always names a pass that was
    // begun.
    fPassStart = wanted;
    sound.beginPass(wanted);
  }
  // The ring is written up to its limit; fDone stays unset, so a later call can continue.
  if (limit <= sound.ringWritten()) return false;
  const size_t room = limit - sound.ringWritten();
  if (fPosition >= sound.frames()) {
    if (!sound.loop()) return false;
    // A loop resumes at the end of the head, whose frames decodeFront has already stored.
    if (!seekToBody()) return false;
  }
  size_t contiguous = 0;
  int16_t* target = sound.ringPointer(contiguous);
  // The smallest limit wins: with room for 5000 frames, 3000 contiguous and 2000 left in the
  // track, 2000 are asked for.
  const long got = read(target, std::min({room, contiguous, sound.frames() - fPosition}));
  if (got < 0) return true;
  if (got == 0) {
    // The stream ends or breaks here, short of its announced length; each pass stops here too.
    sound.finishEarly(fPosition);
    return true;
  }
  sound.ringAppend(static_cast<size_t>(got));
  fPosition += static_cast<size_t>(got);
  return true;
}

// Returns whole frames, -1 for a gap, and 0 for both the end and any other error. The samples are
// 16-bit, signed and little-endian.
long OggStream::read(int16_t* target, size_t frames) {
  const size_t frameBytes = static_cast<size_t>(fSound->channels()) * 2;
  // 5000 stereo frames would be 20000 bytes, so the request is cut to 16384. Callers must accept
  // fewer frames than they asked for.
  const int wanted = static_cast<int>(std::min(frames * frameBytes, static_cast<size_t>(PIECE_BYTES)));
  int section = 0;
  const long got = ov_read(&fDecoder->vorbis, reinterpret_cast<char*>(target), wanted, 0, 2, 1, &section);
  if (got == OV_HOLE) return -1;
  if (got <= 0) return 0;
  return got / static_cast<long>(frameBytes);
}

bool OggStream::seekToBody() {
  const size_t head = fSound->headFrames();
  if (ov_pcm_seek(&fDecoder->vorbis, static_cast<ogg_int64_t>(head)) != 0) {
    // A stream that cannot find its way back plays its first pass only; readers then hold.
    fDone = true;
    return false;
  }
  // Set only after a successful seek, to keep it in step with the decoder.
  fPosition = head;
  return true;
}
