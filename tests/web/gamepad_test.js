// The page's gamepad in headless Chromium, through a scripted navigator.getGamepads installed
// before the page's scripts run: Start starts a game, the D-pad and the stick (past half way
// only) turn the gun, A fires, Y switches the music, a pad unplugged while it holds a turning and
// a fire control lets go of both, and Back leads back to the title. The console stays clean.
//
// Once the title shows, the page runs on a clock that the test moves itself, so the game plays only
// the few seconds the checks ask for, however slowly a busy machine lets the test go: on the
// browser's own clock a starved test could watch a paratrooper land beside the gun or end the game.
//   node gamepad_test.js PAGE_FOLDER
"use strict";
const {inBrowser, poll, differentPixels, testClock, run} = require("./page_lib");
const {TURRET, TITLE_TEXT, musicOn} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
// Buttons and axes of the standard gamepad layout.
const A = 0;
const Y = 3;
const BACK = 8;
const START = 9;
const DPAD_LEFT = 14;
// A frame of the page's clock, and how many of them the test plays while it waits for something.
const FRAME_MS = 1000 / 60;
const SLICE_FRAMES = 6;
// Longer than a whole sweep of the gun from one limit to the other (0.9 s).
const SWEEP_FRAMES = 72;
// A region counts as still when nothing in it changed over this many frames.
const STILL_FRAMES = 30;

// Stands in for the browser's gamepads: one standard pad that the test presses, tilts and unplugs.
function scriptPad() {
  const pad = {id: "Quorvel test pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
               axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.testPad = pad;
  Object.defineProperty(navigator, "getGamepads", {value: () => [pad.connected ? pad : null]});
}

async function main() {
  await inBrowser({folder: pageFolder}, async ({url, newPage}) => {
    const page = await newPage({viewport: {width: 800, height: 600}});
    // The page loads on the browser's clock, which stops at the title once the sounds are decoded:
    // the page reads a few milliseconds' worth of sound files a frame, by its clock, and on a
    // stopped clock it would read them all in one frame.
    await page.addInitScript(testClock, FRAME_MS);
    await page.addInitScript(scriptPad);
    await page.goto(url);
    await poll("the sounds to be decoded", () => page.evaluate(() => QuorvelAudio.filesArrived &&
        Module.quorvelAudio.sounds.every((sound) => sound.buffer !== null)));
    await page.evaluate(() => window.testClock.stop());

    const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
    const play = (frames) => page.evaluate((frames) => window.testClock.play(frames), frames);
    const button = (index, down) => page.evaluate(({index, down}) => {
      Object.assign(window.testPad.buttons[index], {pressed: down, touched: down, value: down ? 1 : 0});
    }, {index, down});
    const stick = (x) => page.evaluate((x) => { window.testPad.axes[0] = x; }, x);
    // Plays on in slices until check() holds, for at most `frames` frames.
    const within = async (frames, what, check) => {
      for (let played = 0; played < frames; played += SLICE_FRAMES) {
        await play(SLICE_FRAMES);
        if (await check()) return;
      }
      throw new Error(what);
    };
    const differs = async (from, region) => (await differentPixels(page, from, await shot(), [region])).different > 0;
    const changes = async (what, region) => {
      const before = await shot();
      await within(SWEEP_FRAMES, what, () => differs(before, region));
    };
    const staysStill = async (what, region) => {
      const before = await shot();
      await play(STILL_FRAMES);
      if (await differs(before, region)) throw new Error(what);
    };

    const title = await shot();
    await button(START, true);
    await changes("Start did not start a game", TITLE_TEXT);
    await button(START, false);
    console.log("Start started a game");

    await button(DPAD_LEFT, true);
    await changes("the D-pad did not turn the gun", TURRET);
    await play(SWEEP_FRAMES);
    await staysStill("the gun did not stop at its left limit", TURRET);
    await button(DPAD_LEFT, false);
    await button(A, true);
    await changes("A did not fire", TURRET);
    await button(A, false);
    // The barrel's recoil and the muzzle's flash settle first.
    await play(STILL_FRAMES);
    await staysStill("the gun fired on after A was let go", TURRET);
    console.log("the D-pad turned the gun, A fired");

    await stick(1);
    await changes("the stick did not turn the gun", TURRET);
    await play(SWEEP_FRAMES);
    await staysStill("the gun did not stop at its right limit", TURRET);
    await stick(-0.3);
    await staysStill("the stick turned the gun at less than half way", TURRET);
    await stick(0);
    console.log("the stick turned the gun past half way only");

    if (!(await page.evaluate(musicOn))) throw new Error("the game's music is not on");
    await button(Y, true);
    await within(SWEEP_FRAMES, "Y did not switch the music off", async () => !(await page.evaluate(musicOn)));
    await button(Y, false);
    console.log("Y switched the music off");

    // The gun at its right limit: held left it would turn for most of a second after the unplugging.
    await button(DPAD_LEFT, true);
    await button(A, true);
    await changes("the gun did not fire", TURRET);
    await page.evaluate(() => { window.testPad.connected = false; });
    await play(STILL_FRAMES);
    await staysStill("the gun fired or turned on after its pad was unplugged", TURRET);
    console.log("unplugging the pad let go of every key it held");

    await page.evaluate(() => {
      for (const pressed of window.testPad.buttons) Object.assign(pressed, {pressed: false, touched: false, value: 0});
      window.testPad.connected = true;
    });
    await button(BACK, true);
    await within(300, "Back did not lead back to the title", async () => {
      const {different, total} = await differentPixels(page, title, await shot(), [TITLE_TEXT]);
      return different <= total * 0.005;
    });
    await button(BACK, false);
    console.log("Back led back to the title");
  });
}

run(main);
