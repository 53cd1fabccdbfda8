// The page's gamepad in headless Chromium, through a scripted navigator.getGamepads installed
// before the page's scripts run: Start starts a game, the D-pad and the stick (past half way
// only) turn the gun, A fires, Y switches the music, a pad unplugged while it holds a turning and
// a fire control lets go of both, and Back leads back to the title. The console stays clean.
//   node gamepad_test.js PAGE_FOLDER
"use strict";
const {inBrowser, poll, firstFrameShown, differentPixels, comesToRest, staysStill,
       run} = require("./page_lib");
const {TURRET, TITLE_TEXT, musicOn} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
// Buttons and axes of the standard gamepad layout.
const A = 0;
const Y = 3;
const BACK = 8;
const START = 9;
const DPAD_LEFT = 14;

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
    await page.addInitScript(scriptPad);
    await page.goto(url);
    await firstFrameShown(page);
    const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
    const button = (index, down) => page.evaluate(({index, down}) => {
      Object.assign(window.testPad.buttons[index], {pressed: down, touched: down, value: down ? 1 : 0});
    }, {index, down});
    const stick = (x) => page.evaluate((x) => { window.testPad.axes[0] = x; }, x);
    const changes = async (what, region) => {
      const before = await shot();
      await poll(what, async () => (await differentPixels(page, before, await shot(), [region])).different > 0);
    };
    // What the last input did may still show for a few frames of a busy machine; then nothing
    // there moves, where a control still held would go on turning or firing.
    const stays = (what, region) => comesToRest(page, shot, what, region);

    const title = await shot();
    await button(START, true);
    await poll("Start to start a game", async () => (await differentPixels(page, title, await shot(), [TITLE_TEXT])).different > 0);
    await button(START, false);
    console.log("Start started a game");

    await button(DPAD_LEFT, true);
    await changes("the D-pad to turn the gun", TURRET);
    await stays("the gun did not stop at its left limit", TURRET);
    await button(DPAD_LEFT, false);
    await button(A, true);
    await changes("A to fire", TURRET);
    await button(A, false);
    await stays("the gun fired on after A was let go", TURRET);
    console.log("the D-pad turned the gun, A fired");

    await stick(1);
    await changes("the stick to turn the gun", TURRET);
    await stays("the gun did not stop at its right limit", TURRET);
    await stick(-0.3);
    await staysStill(page, shot, "the stick turned the gun at less than half way", TURRET);
    await stick(0);
    console.log("the stick turned the gun past half way only");

    if (!(await page.evaluate(musicOn))) throw new Error("the game's music is not on");
    await button(Y, true);
    await poll("Y to switch the music off", async () => !(await page.evaluate(musicOn)));
    await button(Y, false);
    console.log("Y switched the music off");

    await button(DPAD_LEFT, true);
    await button(A, true);
    await changes("the gun to fire", TURRET);
    await page.evaluate(() => { window.testPad.connected = false; });
    await stays("the gun fired or turned on after its pad was unplugged", TURRET);
    console.log("unplugging the pad let go of every key it held");

    await page.evaluate(() => {
      for (const pressed of window.testPad.buttons) Object.assign(pressed, {pressed: false, touched: false, value: 0});
      window.testPad.connected = true;
    });
    await button(BACK, true);
    await poll("Back to lead back to the title", async () => {
      const {different, total} = await differentPixels(page, title, await shot(), [TITLE_TEXT]);
      return different <= total * 0.005;
    });
    await button(BACK, false);
    console.log("Back led back to the title");
  });
}

run(main);
