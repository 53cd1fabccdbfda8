/*
 * Tests the sound player at two depths against a headless audio device. The first tests compare
 * the exact cue, volume and pause calls that each request produces; the hearing tests render
 * frames through the headless mixer and check the level and the position of the music. Both use
 * synthetic sounds of constant, known level, so the expected numbers can be worked out by hand. A
 * last test loads the real files. The player keeps its state in static members, so a case that
 * wants a fresh program has to clear them and run init again.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "support/synthetic_sounds.h"

namespace {

using TSP = TSoundPlayer;

// The synthetic sounds are provided before init, because init is what loads the sounds.
class SoundPlayerTest : public HeadlessTest {
 protected:
  SoundPlayerTest() {
    provideSyntheticSounds(fAudio);
    TSP::init();
  }

  // These builders fill in just the fields that belong to their kind of call; expectCalls ignores
  // the others.
  static AudioCall cue(Sound sound, Channel channel) {
    AudioCall call;
    call.kind = AudioCall::CUE;
    call.sound = sound;
    call.channel = channel;
    return call;
  }
  static AudioCall volume(Channel channel, float value) {
    AudioCall call;
    call.kind = AudioCall::VOLUME;
    call.channel = channel;
    call.volume = value;
    return call;
  }
  static AudioCall pause(Channel channel, bool paused) {
    AudioCall call;
    call.kind = AudioCall::PAUSE;
    call.channel = channel;
    call.paused = paused;
    return call;
  }

  // Takes the calls recorded since the last look.
  std::vector<AudioCall> takeCalls() {
    // Copied before the clear, which empties the list the reference points to.
    std::vector<AudioCall> calls = fAudio.calls();
    fAudio.clearCalls();
    return calls;
  }
};

// A different number of calls ends the comparison, since the lists are matched index by index.
// Order counts: a volume set before the cue is a mismatch.
void expectCalls(const std::vector<AudioCall>& actual, const std::vector<AudioCall>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_EQ(actual[i].kind, expected[i].kind);
    EXPECT_EQ(actual[i].channel, expected[i].channel);
    if (expected[i].kind == AudioCall::CUE) {
      EXPECT_EQ(actual[i].sound, expected[i].sound);
    }
    if (expected[i].kind == AudioCall::VOLUME) {
      EXPECT_FLOAT_EQ(actual[i].volume, expected[i].volume);
    }
    if (expected[i].kind == AudioCall::PAUSE) {
      EXPECT_EQ(actual[i].paused, expected[i].paused);
    }
  }
}

TEST_F(SoundPlayerTest, InitAllocatesTenEffectChannelsThenTheMusicChannelAndLoadsEveryFileInIdOrder) {
  const std::vector<std::string> effects = {
      "sound/qv_gun_44100_16.wav",          "sound/qv_explosion_1_44100_16.wav", "sound/qv_explosion_2_44100_16.wav",
      "sound/qv_explosion_3_44100_16.wav",  "sound/qv_explosion_4_44100_16.wav", "sound/qv_fall_44100_16.wav",
      "sound/qv_hurt_1_44100_16.wav",       "sound/qv_hurt_2_44100_16.wav",      "sound/qv_hurt_3_44100_16.wav",
      "sound/qv_hurt_4_44100_16.wav",       "sound/qv_hurt_5_44100_16.wav",      "sound/qv_attack_44100_16.wav",
      "sound/qv_landed_44100_16.wav",       "sound/qv_jumper_scared_44100_16.wav",
      "sound/qv_dog_attack_44100_16.wav",   "sound/qv_jet1_44100_16.wav",        "sound/qv_jet2_44100_16.wav",
      "sound/qv_jet3_44100_16.wav",         "sound/qv_jethit1_44100_16.wav",     "sound/qv_jethit2_44100_16.wav",
      "sound/qv_jethit3_44100_16.wav",      "sound/qv_bomb_drop_1_44100_16.wav", "sound/qv_bomb_air_expl_44100_16.wav"};
  ASSERT_EQ(fAudio.channelCount(), 11);
  ASSERT_EQ(TSP::soundChannels.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TSP::soundChannels[i], Channel{i});
  // The ten effect channels take numbers 0 to 9, so the music gets the eleventh and shares none
  // with them.
  EXPECT_EQ(TSP::musicChannel, Channel{10});
  EXPECT_EQ(TSP::nextChannel, 0);

  // 23 effects and then 2 tracks, so the first track has number 23.
  ASSERT_EQ(fAudio.soundCount(), 25);
  for (int id = 0; id < TSP::SOUND_COUNT; ++id) {
    EXPECT_EQ(TSP::sounds[id], Sound{id});
    EXPECT_EQ(fAudio.soundPath(TSP::sounds[id]), effects[id]);
    EXPECT_FALSE(fAudio.soundLoops(TSP::sounds[id]));
  }
  EXPECT_EQ(fAudio.soundPath(TSP::musicTracks[TSP::MUSIC_SPACE_DRINK]), "music/drink.it.ogg");
  EXPECT_EQ(fAudio.soundPath(TSP::musicTracks[TSP::MUSIC_TECHNO_SCIENCE]), "music/tech.it.ogg");
  EXPECT_EQ(TSP::musicTracks[0], Sound{23});
  // Tracks are loaded as loops and effects, checked above, are not.
  for (Sound track : TSP::musicTracks) EXPECT_TRUE(fAudio.soundLoops(track));
  EXPECT_TRUE(fAudio.calls().empty()) << "loading plays nothing";
}

TEST_F(SoundPlayerTest, ElevenEffectsUseTheRingInTurnAndTheEleventhTakesTheFirstChannelAgain) {
  for (int i = 0; i < 11; ++i) TSP::play(i % TSP::SOUND_COUNT);
  const std::vector<AudioCall> calls = takeCalls();
  // Three calls for each effect: cue, volume and start. The cue of effect i is therefore at 3 * i.
  ASSERT_EQ(calls.size(), 33u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("effect " + std::to_string(i));
    EXPECT_EQ(calls[3 * i].kind, AudioCall::CUE);
    EXPECT_EQ(calls[3 * i].sound, TSP::sounds[i]);
    // Effect 10 comes out at channel 0, which leaves 1 as the next channel.
    EXPECT_EQ(calls[3 * i].channel, Channel{i % 10});
  }
  EXPECT_EQ(TSP::nextChannel, 1);
}

// One table of what the game asks of the player and the audio calls each request makes, every case
// from a freshly started program.
TEST_F(SoundPlayerTest, EachRequestMakesItsAudioCalls) {
  enum Kind { MUSIC, SWITCH, EFFECT };
  // One request and the calls it must make. A switch uses neither id nor volume, and an effect has
  // no volume here because play takes none.
  struct Request {
    Kind kind;
    int id;
    float volume;
    std::vector<AudioCall> calls;
  };
  // The requests run in order on one player; the last three fields are the state expected after
  // all of them, with -1 for no track asked for yet.
  struct Case {
    std::string what;
    std::vector<Request> requests;
    int currentMusic;
    float currentMusicVolume;
    int musicOff;
  };
  // A fresh program lays out its channels and sounds alike every time.
  const Channel music = TSP::musicChannel;
  // Taken from the fixture's own init and used in the expected calls of every case, which is why
  // the loop asserts that the music channel and first track come out the same.
  const Channel first = TSP::soundChannels[0];
  const Channel second = TSP::soundChannels[1];
  const Sound drink = TSP::musicTracks[TSP::MUSIC_SPACE_DRINK];
  const Sound techno = TSP::musicTracks[TSP::MUSIC_TECHNO_SCIENCE];
  const auto effect = [](int id) { return TSP::sounds[static_cast<size_t>(id)]; };
  const float high = TSP::MUSIC_VOLUME_HIGH;
  const float low = TSP::MUSIC_VOLUME_LOW;
  const auto track = [](int id, float value, std::vector<AudioCall> calls) {
    return Request{MUSIC, id, value, std::move(calls)};
  };
  const auto toggle = [](std::vector<AudioCall> calls) { return Request{SWITCH, 0, 0.0f, std::move(calls)}; };
  const auto sound = [](int id, std::vector<AudioCall> calls) { return Request{EFFECT, id, 0.0f, std::move(calls)}; };
  const int DRINK = TSP::MUSIC_SPACE_DRINK;
  const int TECHNO = TSP::MUSIC_TECHNO_SCIENCE;
  const AudioCall go = pause(music, false);
  // The levels 0.8, 0.5 and 0.4 are written out while the requests pass the constants, so a
  // changed constant fails the table.
  const std::vector<AudioCall> startsDrinkHigh = {cue(drink, music), volume(music, 0.8f), go};
  const std::vector<AudioCall> startsTechnoLow = {cue(techno, music), volume(music, 0.5f), go};
  const std::vector<AudioCall> pausesMusic = {pause(music, true)};
  // The channel is a parameter because a second effect in the same case must land on the second
  // channel.
  const auto startsEffect = [&](int id, Channel channel) {
    return std::vector<AudioCall>{cue(effect(id), channel), volume(channel, 0.4f), pause(channel, false)};
  };

  const Case cases[] = {
      {"an effect is cued, set to its volume, then started",
       {sound(TSP::SOUND_DOG_ATTACK, startsEffect(TSP::SOUND_DOG_ATTACK, first))}, -1, 0.0f, 0},
      {"the first track is cued at its volume and started", {track(DRINK, high, startsDrinkHigh)}, DRINK, 0.8f, 0},
      {"the same track at another volume only changes the volume",
       {track(DRINK, high, startsDrinkHigh), track(DRINK, low, {volume(music, 0.5f), go})}, DRINK, 0.5f, 0},
      {"another track is cued from its beginning",
       {track(DRINK, high, startsDrinkHigh), track(TECHNO, low, startsTechnoLow)}, TECHNO, 0.5f, 0},
      {"the switch pauses and then resumes the same track at the recorded volume",
       {track(TECHNO, low, startsTechnoLow), toggle(pausesMusic), toggle({volume(music, 0.5f), go})}, TECHNO, 0.5f, 0},
      {"the switch before any track pauses the idle channel and then does nothing else",
       {toggle(pausesMusic), toggle({})}, -1, 0.0f, 0},
      {"while music is off a request is only recorded",
       {track(DRINK, high, startsDrinkHigh), toggle(pausesMusic), track(TECHNO, low, {})}, TECHNO, 0.5f, 1},
      {"effects play while music is off",
       {track(DRINK, high, startsDrinkHigh), toggle(pausesMusic),
        sound(TSP::SOUND_GUN, startsEffect(TSP::SOUND_GUN, first)),
        sound(TSP::SOUND_EXPLOSION_3, startsEffect(TSP::SOUND_EXPLOSION_3, second))},
       DRINK, 0.8f, 1},
      // Music switched off on the title screen, then a game started: switching it back on plays
      // the game's track from its beginning, not the title track where it was paused.
      {"switching back on after another track was asked for starts that track",
       {track(DRINK, high, startsDrinkHigh), toggle(pausesMusic), track(TECHNO, low, {}), toggle(startsTechnoLow),
        track(TECHNO, low, {volume(music, 0.5f), go})},
       TECHNO, 0.5f, 0},
      // Off on the title, a game started and ended again before the switch: the title track held
      // by the channel goes on where it was paused, at the title volume.
      {"switching back on when the asked track is the one held resumes it",
       {track(DRINK, high, startsDrinkHigh), toggle(pausesMusic), track(TECHNO, low, {}), track(DRINK, high, {}),
        toggle({volume(music, 0.8f), go})},
       DRINK, 0.8f, 0},
      {"music switched off before the first track starts that track when switched on",
       {toggle(pausesMusic), track(DRINK, high, {}), toggle(startsDrinkHigh)}, DRINK, 0.8f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own audio device. It is installed and the player's static state cleared
    // before init, so that channels and sounds are numbered from 0 again and nothing of the
    // previous case remains.
    HeadlessAudio audio;
    installAudio(&audio);
    TSP::clearState();
    provideSyntheticSounds(audio);
    TSP::init();
    ASSERT_EQ(TSP::musicChannel, music);
    ASSERT_EQ(TSP::musicTracks[TSP::MUSIC_SPACE_DRINK], drink);
    for (size_t i = 0; i < c.requests.size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i));
      const Request& request = c.requests[i];
      // Drops the calls of the previous request, so the comparison sees those of this one.
      audio.clearCalls();
      if (request.kind == MUSIC) TSP::playMusic(request.id, request.volume);
      if (request.kind == SWITCH) TSP::toggleMusic();
      if (request.kind == EFFECT) TSP::play(request.id);
      expectCalls(audio.calls(), request.calls);
    }
    // Checked even where no call is expected: a track asked for while music is off shows up in
    // this state and nowhere in the calls.
    EXPECT_EQ(TSP::currentMusic, c.currentMusic);
    EXPECT_FLOAT_EQ(TSP::currentMusicVolume, c.currentMusicVolume);
    EXPECT_EQ(TSP::musicOff, c.musicOff);
    // The case's device is a local variable, so the fixture's is put back before it goes.
    installAudio(&fAudio);
  }
}

// What the player would hear, rendered through the headless mixer from the synthetic sounds:
// effect id at (id + 1) * 64, track id at (id + 1) * 4000, before the channel volume.
class SoundPlayerHearingTest : public SoundPlayerTest {
 protected:
  // The level of the left side on the last of `frames` rendered frames.
  int levelAfter(size_t frames) { return fAudio.render(frames)[2 * frames - 2]; }
  // Counted in frames. It tells a resumed track from a restarted one, which the level alone
  // cannot, as a synthetic track has the same level throughout.
  size_t musicPosition() const { return fAudio.mixer().position(TSP::musicChannel.id); }
};

TEST_F(SoundPlayerHearingTest, TheEleventhEffectIsHeardInsteadOfTheFirst) {
  for (int id = 0; id <= 10; ++id) TSP::play(id);
  // Ids 1 to 10 at 0.4: 0.4 * 64 * (2 + ... + 11); id 0 would add 26 more.
  EXPECT_EQ(levelAfter(Mixer::FADE_FRAMES + 10), 1664);
}

TEST_F(SoundPlayerHearingTest, TheMusicSwitchSilencesTheTrackAndResumesItWhereItStopped) {
  TSP::playMusic(TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_HIGH);
  // Track 0 at high volume: 4000 * 0.8.
  EXPECT_EQ(levelAfter(1000), 3200);
  TSP::toggleMusic();
  EXPECT_EQ(musicPosition(), 1000u);
  // The position is still 1000 after these 5000 silent frames and the 10 below, so pausing holds
  // the track in place.
  EXPECT_EQ(levelAfter(5000), 0);
  TSP::play(TSP::SOUND_GUN);
  // Effect 0 at 0.4 of 64 is 25.6, rounded to 26.
  EXPECT_EQ(levelAfter(10), 26) << "effects sound while music is off";
  EXPECT_EQ(musicPosition(), 1000u);
  TSP::toggleMusic();
  // The gun goes on sounding under the resumed track, so both levels add up.
  EXPECT_EQ(levelAfter(Mixer::FADE_FRAMES + 10), 3200 + 26);
  // Counts on from 1000 by the frames rendered since the switch.
  EXPECT_EQ(musicPosition(), 1000u + Mixer::FADE_FRAMES + 10);
}

TEST_F(SoundPlayerHearingTest, TheSameTrackChangesItsVolumeWithoutStartingAgain) {
  TSP::playMusic(TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_HIGH);
  levelAfter(2000);
  TSP::playMusic(TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_LOW);
  // 4000 * 0.5, in force on the very next frame; the position of 2001 shows that the track ran on.
  EXPECT_EQ(levelAfter(1), 2000);
  EXPECT_EQ(musicPosition(), 2001u);
  TSP::playMusic(TSP::MUSIC_TECHNO_SCIENCE, TSP::MUSIC_VOLUME_LOW);
  // Track 1 at low volume, 8000 * 0.5, read once the fade from the first track is over.
  EXPECT_EQ(levelAfter(Mixer::FADE_FRAMES + 1), 4000);
  EXPECT_EQ(musicPosition(), Mixer::FADE_FRAMES + 1u) << "another track starts from its beginning";
}

TEST_F(SoundPlayerHearingTest, SwitchedBackOnDuringAGameThePlayerHearsTheGameTrack) {
  TSP::playMusic(TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_HIGH);
  levelAfter(3000);
  TSP::toggleMusic();
  TSP::playMusic(TSP::MUSIC_TECHNO_SCIENCE, TSP::MUSIC_VOLUME_LOW);
  EXPECT_EQ(levelAfter(3000), 0) << "nothing is heard while music is off";
  TSP::toggleMusic();
  // Already at full level on the first frame: the title track was silent, so nothing is left to
  // fade out. Position 1 shows that the game track began at its start and did not run on unheard.
  EXPECT_EQ(levelAfter(1), 4000);
  EXPECT_EQ(musicPosition(), 1u);
}

// The game's own files, as the program loads them.
class SoundPlayerFilesTest : public HeadlessTest {};

TEST_F(SoundPlayerFilesTest, EveryEffectAndBothTracksLoadAndTheTitleMusicIsHeardUnclipped) {
  TSP::init();
  for (Sound sound : TSP::sounds) {
    SCOPED_TRACE(fAudio.soundPath(sound));
    EXPECT_TRUE(fAudio.soundData(sound).complete());
    // More than 10 ms at 44100 Hz.
    EXPECT_GT(fAudio.soundData(sound).frames(), 441u);
  }
  for (Sound track : TSP::musicTracks) EXPECT_GT(fAudio.soundData(track).frames(), 30u * 44100);

  TSP::playMusic(TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_HIGH);
  // Two seconds, which come back as 176,400 samples because left and right alternate.
  const std::vector<int16_t> out = fAudio.render(2 * 44100);
  double sum = 0.0;
  int peak = 0;
  for (int16_t sample : out) {
    sum += static_cast<double>(sample) * sample;
    // Widened to int before abs, since 32768, the size of the lowest sample, does not fit in 16
    // bits.
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  const double rms = std::sqrt(sum / static_cast<double>(out.size()));
  EXPECT_GT(rms, 1000.0) << "the title music is heard";
  // Fails on a sample at either end of the range, 32767 or -32768.
  EXPECT_LT(peak, 32767) << "and it is not clipped";
}

}  // namespace
