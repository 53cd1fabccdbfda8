// Game controllers reach the game as the keys they stand for. A virtual controller, which SDL
// announces and reads like a plugged-in pad, plays the headless game through the real mapping.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "entities/bullet.h"
#include "entities/player.h"
#include "platform/keys.h"
#include "platform/sdl/gamepad.h"
#include "platform/toolkit/pause_state.h"
#include "sound/sound_player.h"
#include "support/game_fixture.h"

namespace {

// A controller with every standard button and axis, plugged in for as long as it lives or until
// unplug(). Its virtual buttons and axes are numbered like SDL's controller buttons and axes.
class VirtualPad {
 public:
  // The mapping needs the joystick subsystem running, so a pad can only be built once the
  // fixture's constructor has called SDL_Init. Attaching or opening that fails throws, which ends
  // the test at once instead of letting it go on with a null handle.
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each axis or button that exists: shifting 1 by the count and subtracting 1 sets
    // all the bits below it, so 6 axes give binary 111111, or 63.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Quorvel test pad";
    // This is a device index, good for opening the pad now but liable to shift as other
    // controllers come and go. Later lookups therefore go by the instance id, which stays with the
    // device.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) throw std::runtime_error(std::string("cannot attach a virtual controller: ") + SDL_GetError());
    fJoystick = SDL_JoystickOpen(index);
    if (fJoystick == nullptr) throw std::runtime_error(std::string("cannot open the virtual controller: ") + SDL_GetError());
    // A trigger at rest reads the lowest value of its axis.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Only stores the new state. SDL turns it into events when it next updates its joysticks, which
  // polling for events does, so a change reaches the keys through the fixture's pump().
  void button(SDL_GameControllerButton which, bool down) {
    SDL_JoystickSetVirtualButton(fJoystick, which, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(fJoystick, which, value); }
  SDL_JoystickID id() const { return SDL_JoystickInstanceID(fJoystick); }
  // Detaching wants a device index, so the current one is searched for by instance id, which has
  // to be read before the handle is closed. Clearing the handle makes a second call do nothing, so
  // a test may unplug a pad itself and still leave the destructor to run.
  void unplug() {
    if (fJoystick == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(fJoystick);
    SDL_JoystickClose(fJoystick);
    fJoystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
  }

 private:
  SDL_Joystick* fJoystick = nullptr;
};

// The headless game after start-up, with SDL's event queue and the controller mapping feeding
// its keys. No window and no display are needed.
class GamepadTest : public GameTest {
 protected:
  // Runs before the test body, so SDL is up by the time a test attaches its first pad.
  GamepadTest() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) throw std::runtime_error(SDL_GetError());
  }
  // The mapping is destroyed by hand because members outlive the destructor's body: left to
  // itself, it would go only after SDL_Quit. The pads are locals of the test bodies and are
  // already unplugged by now.
  ~GamepadTest() override {
    fPads.reset();
    SDL_Quit();
  }

  // Kept out of the constructor so that a test can plug a pad in before the mapping exists. It
  // must be called before the first pump(), which uses fPads unchecked.
  void startGamepads() {
    fPads = std::make_unique<Gamepads>(
        [this](int key, bool down) { down ? fPlatform.pressKey(key) : fPlatform.releaseKey(key); });
  }
  // What the platform does before each frame: every waiting event goes to the mapping.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) fPads->handle(event);
  }
  // Delivers the key change but runs no game step, so a test decides how many steps see the key
  // held. A press and release with no step between them still reach the game as a hit.
  void press(VirtualPad& pad, SDL_GameControllerButton which) {
    pad.button(which, true);
    pump();
  }
  void release(VirtualPad& pad, SDL_GameControllerButton which) {
    pad.button(which, false);
    pump();
  }
  void tilt(VirtualPad& pad, SDL_GameControllerAxis which, Sint16 value) {
    pad.axis(which, value);
    pump();
  }
  // Counts the bullets alive at this moment, not the shots fired so far.
  int bullets() {
    int count = 0;
    TEntity::forEach<TBullet>([&](TBullet&) { ++count; });
    return count;
  }
  bool anyKeyDown() {
    for (int key = 0; key < Key::COUNT; ++key) {
      if (fPlatform.keyDown(key)) return true;
    }
    return false;
  }

  std::unique_ptr<Gamepads> fPads;
};

// Space stands in the table three times and must show exactly one hit each time, so the check
// relies on keyHit clearing its count when read.
TEST_F(GamepadTest, EveryButtonStandsForItsKey) {
  startGamepads();
  VirtualPad pad;
  pump();
  const struct {
    SDL_GameControllerButton button;
    int key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RIGHT},
      {SDL_CONTROLLER_BUTTON_A, Key::SPACE},        {SDL_CONTROLLER_BUTTON_B, Key::SPACE},
      {SDL_CONTROLLER_BUTTON_X, Key::SPACE},        {SDL_CONTROLLER_BUTTON_START, PauseKey::START},
      {SDL_CONTROLLER_BUTTON_BACK, Key::ESCAPE},    {SDL_CONTROLLER_BUTTON_Y, Key::M},
  };
  for (const auto& c : cases) {
    press(pad, c.button);
    EXPECT_TRUE(fPlatform.keyDown(c.key)) << "button " << c.button;
    EXPECT_EQ(fPlatform.keyHit(c.key), 1) << "button " << c.button;
    release(pad, c.button);
    EXPECT_FALSE(fPlatform.keyDown(c.key)) << "button " << c.button;
  }
  // Buttons the game has no use for press nothing; D-pad up is not the Up arrow's fire.
  for (const SDL_GameControllerButton unused :
       {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_GUIDE}) {
    press(pad, unused);
    EXPECT_FALSE(anyKeyDown()) << "button " << unused;
    release(pad, unused);
  }
}

// A stick value of 12000 is about 37% of the full 32767, short of half way, so it must press
// nothing in either direction, while the end values must press. The vertical axis and the left
// trigger stay without a key even at their ends.
TEST_F(GamepadTest, StickAndTriggerPressPastHalfWay) {
  startGamepads();
  VirtualPad pad;
  pump();
  const struct {
    SDL_GameControllerAxis axis;
    Sint16 value;
    int key;  // -1: no key
  } cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, Key::LEFT},    {SDL_CONTROLLER_AXIS_LEFTX, 32767, Key::RIGHT},
      {SDL_CONTROLLER_AXIS_LEFTX, -12000, -1},           {SDL_CONTROLLER_AXIS_LEFTX, 12000, -1},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, Key::SPACE}, {SDL_CONTROLLER_AXIS_LEFTY, -32768, -1},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -1},
  };
  for (const auto& c : cases) {
    tilt(pad, c.axis, c.value);
    if (c.key >= 0) {
      EXPECT_TRUE(fPlatform.keyDown(c.key)) << "axis " << c.axis << " at " << c.value;
    } else {
      EXPECT_FALSE(anyKeyDown()) << "axis " << c.axis << " at " << c.value;
    }
    // Rest differs by axis: a stick centres at 0, but a trigger's 0 is the middle of its travel
    // and its rest is -32768. Each case goes back to rest because the checks look at all keys, and
    // one left held would spoil the next case.
    const bool trigger = c.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || c.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    tilt(pad, c.axis, trigger ? -32768 : 0);
    EXPECT_FALSE(anyKeyDown()) << "axis " << c.axis << " back at rest";
  }
}

// Three controls hold Space after the presses. Letting go of A and the trigger leaves one, so the
// key stays down, and it comes up only with B. Passing every release straight on would drop the
// key at the first of them.
TEST_F(GamepadTest, AKeyHeldByTwoControlsIsLetGoByTheLast) {
  startGamepads();
  VirtualPad pad;
  pump();
  press(pad, SDL_CONTROLLER_BUTTON_A);
  press(pad, SDL_CONTROLLER_BUTTON_B);
  tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_EQ(fPlatform.keyHit(Key::SPACE), 1) << "only the first control presses";
  release(pad, SDL_CONTROLLER_BUTTON_A);
  tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  EXPECT_TRUE(fPlatform.keyDown(Key::SPACE));
  release(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(fPlatform.keyDown(Key::SPACE));
}

TEST_F(GamepadTest, PlaysAGameFromStartToLeaving) {
  startGamepads();
  VirtualPad pad;
  pump();

  press(pad, SDL_CONTROLLER_BUTTON_A);
  step();
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION) << "A starts a game";
  // Let go at once, since A is also fire: held on, it would shoot during the turning below and
  // break the check that no bullets exist before the firing part.
  release(pad, SDL_CONTROLLER_BUTTON_A);

  const float upright = TGameMode::player->fBarrelAngle;
  press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  run(20);
  release(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_LT(TGameMode::player->fBarrelAngle, upright) << "the D-pad turns the gun left";
  const float turnedLeft = TGameMode::player->fBarrelAngle;
  tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  run(80);
  tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_GT(TGameMode::player->fBarrelAngle, turnedLeft) << "the stick turns it right";

  ASSERT_EQ(bullets(), 0);
  press(pad, SDL_CONTROLLER_BUTTON_A);
  // One step more than a reload, so that a shot falls within the hold even if the gun has to
  // reload first.
  run(TPlayer::RELOAD_COUNT + 1);
  release(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_GE(bullets(), 1) << "A fires";

  // The test compares with the value before the press, so it holds whether the music starts on or
  // off.
  const int musicOff = TSoundPlayer::musicOff;
  press(pad, SDL_CONTROLLER_BUTTON_Y);
  release(pad, SDL_CONTROLLER_BUTTON_Y);
  step();
  EXPECT_NE(TSoundPlayer::musicOff, musicOff) << "Y toggles the music";

  press(pad, SDL_CONTROLLER_BUTTON_BACK);
  release(pad, SDL_CONTROLLER_BUTTON_BACK);
  step();
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE) << "Back leaves the game";
  // The same button means something else now that the title is showing. The step above was needed
  // first, so that the game had acted on the earlier press.
  press(pad, SDL_CONTROLLER_BUTTON_BACK);
  release(pad, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(step(), 0) << "Back on the title screen leaves the program";
}

// Left and Right are held together by different controls, and Space by two at once, so the removal
// has to clear opposite keys as well as a key with several holders.
TEST_F(GamepadTest, UnpluggedMidGameLeavesNoKeyHeld) {
  startGamepads();
  VirtualPad pad;
  pump();
  press(pad, SDL_CONTROLLER_BUTTON_A);
  step();
  release(pad, SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);

  press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(pad, SDL_CONTROLLER_BUTTON_X);
  tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  run(10);
  ASSERT_TRUE(fPlatform.keyDown(Key::RIGHT) && fPlatform.keyDown(Key::LEFT) && fPlatform.keyDown(Key::SPACE));
  pad.unplug();
  pump();
  EXPECT_FALSE(anyKeyDown());

  // Fire was held for fewer steps than a reload takes; had it stuck, the gun would shoot now.
  run(TPlayer::RELOAD_COUNT * 2);
  EXPECT_EQ(bullets(), 0) << "the gun fires on after the controller went";
}

// SDL lets go of a vanishing controller's buttons itself before it reports the removal; the
// removal alone must do the same, whatever came before it.
TEST_F(GamepadTest, RemovalAloneLetsGoOfEveryKey) {
  startGamepads();
  VirtualPad pad;
  pump();
  press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  press(pad, SDL_CONTROLLER_BUTTON_A);
  press(pad, SDL_CONTROLLER_BUTTON_BACK);
  tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  ASSERT_TRUE(fPlatform.keyDown(Key::LEFT) && fPlatform.keyDown(Key::RIGHT) && fPlatform.keyDown(Key::SPACE));

  // The event is made by hand while the pad is still attached, so SDL sends no button releases
  // ahead of it and the mapping must release the keys from its own record. For a removal, `which`
  // carries the instance id, not a device index.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = pad.id();
  fPads->handle(removed);
  EXPECT_FALSE(anyKeyDown());
  // Whatever the controller still sends is not read any more.
  press(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(anyKeyDown());
}

// Both pads hold Left, so the key has two holders. Unplugging one must take away only its own
// hold, leaving the key down until the other pad releases it.
TEST_F(GamepadTest, ControllerPluggedInBeforeTheGameAndAnotherDuringItBothPlay) {
  VirtualPad early;
  startGamepads();
  pump();
  VirtualPad late;
  pump();
  press(early, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(fPlatform.keyDown(Key::LEFT)) << "the controller plugged in before start";
  press(late, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  late.unplug();
  pump();
  EXPECT_TRUE(fPlatform.keyDown(Key::LEFT)) << "pulling one out keeps what the other holds";
  release(early, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_FALSE(fPlatform.keyDown(Key::LEFT));
}

}  // namespace
