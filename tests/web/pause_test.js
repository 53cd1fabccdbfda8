// The pause in the page, in headless Chromium. In a game P pauses: the picture stays, dimmed under
// the pause sign, and the sound's context is suspended; a pad's Start goes on with it (the paused
// page still reads the pad) and pauses it again, and a click on the picture goes on. A page that
// loses the focus pauses its game too, and a page hidden for a minute (its window minimised)
// comes back paused and goes on at the next key; 25 s later the game is still in wave 1, and the
// game saved from the page never saw its clock jump by the minute. The console stays clean.
//   node pause_test.js PAGE_FOLDER
"use strict";
const path = require("path");
const zlib = require("zlib");
const {withScratch, inBrowser, poll, firstFrameShown, differentPixels, whitePixels, run} = require("./page_lib");
const {WAVE_TEXT, TITLE_TEXT, PAUSE_BARS} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
const AWAY_MS = 60000;
const PLAY_MS = 25000;
// A busy machine may stall the page for seconds; the clock of a game that ran on while hidden
// would step by the whole minute.
const LONGEST_CLOCK_STEP_MS = AWAY_MS / 2;
const START = 9;

// One standard pad whose Start the test presses, in place of the browser's gamepads.
function scriptPad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: "Quorvel test pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
               axes: [0, 0, 0, 0], buttons};
  window.testPad = pad;
  Object.defineProperty(navigator, "getGamepads", {value: () => [pad]});
}

// The largest step of the game's clock between two reads in a replay file (replay/replay_file.h):
// a header of 28 bytes, the zlib payload, a CRC. The payload holds tagged reads, each step's closed
// by a zero; after the start-up's come runs of steps, a varint count before each.
function largestClockStep(file) {
  const payload = zlib.inflateSync(file.subarray(28, 28 + file.readUInt32LE(24)));
  let at = 0;
  const varint = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = payload[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) return value;
    }
  };
  const clockSteps = () => {
    const steps = [];
    for (let tag = payload[at++]; tag !== 0; tag = payload[at++]) {
      if (tag === 1) {
        const zigzag = varint();
        steps.push(zigzag % 2 === 0 ? zigzag / 2 : -(zigzag + 1) / 2);
      } else if (tag === 2 || tag === 3) {
        at += 1;
      } else if (tag === 4) {
        at += 1;
        varint();
      }
    }
    return steps;
  };
  clockSteps();
  let largest = 0;
  while (at < payload.length) {
    varint();
    for (const step of clockSteps()) largest = Math.max(largest, Math.abs(step));
  }
  return largest;
}

async function main() {
  await withScratch((scratch) => inBrowser({folder: pageFolder, profile: path.join(scratch, "profile"), hideable: true}, async ({url, newPage}) => {
    const page = await newPage({viewport: {width: 800, height: 600}});
    await page.addInitScript(scriptPad);
    const session = await page.context().newCDPSession(page);
    const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
    const signShown = async () => {
      const {white, total} = await whitePixels(page, await shot(), PAUSE_BARS);
      return white === total;
    };
    const paused = (what) => poll(what, signShown);
    const goesOn = (what) => poll(what, async () => !(await signShown()));
    const sound = () => page.evaluate(() => Module.quorvelAudio.context.state);
    // The pad's Start pressed or let go, and read by the page on its next frames.
    const pad = (down) => page.evaluate(({button, down}) => {
      Object.assign(window.testPad.buttons[button], {pressed: down, touched: down, value: down ? 1 : 0});
      return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }, {button: START, down});
    const windowState = async (state) => {
      const {windowId} = await session.send("Browser.getWindowForTarget");
      await session.send("Browser.setWindowBounds", {windowId, bounds: {windowState: state}});
      const visibility = state === "minimized" ? "hidden" : "visible";
      await poll(`the page ${visibility}`, () => page.evaluate((v) => document.visibilityState === v, visibility));
    };

    await page.goto(url);
    await firstFrameShown(page);
    const title = await shot();
    // The title reads the fire keys as held, so the press lasts until a logic step sees it.
    await page.keyboard.down("Space");
    await poll("a fire key to start a game",
               async () => (await differentPixels(page, title, await shot(), [TITLE_TEXT])).different > 0);
    await page.keyboard.up("Space");
    const waveOne = await shot();

    await page.keyboard.press("P");
    await paused("P to pause the game");
    const still = await shot();
    await poll("the sound to stop", async () => (await sound()) === "suspended");
    await new Promise((resolve) => setTimeout(resolve, 500));
    if ((await differentPixels(page, still, await shot(), [[0, 0, 800, 600]])).different > 0) {
      throw new Error("the paused game moved");
    }
    await pad(true);
    await goesOn("the pad's Start to go on with the game");
    await pad(false);
    await poll("the sound to go on", async () => (await sound()) === "running");
    console.log("P paused the game, dimmed and silent, and the pad's Start went on with it");
    await pad(true);
    await paused("the pad's Start to pause the game");
    await pad(false);
    await page.mouse.click(400, 100);
    await goesOn("a click to go on with the game");
    console.log("the pad's Start paused the game and a click went on with it");

    await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
    await paused("a page that lost the focus to pause its game");
    await page.keyboard.press("ArrowLeft");
    await goesOn("a key to go on with the game");
    console.log("a page that lost the focus paused its game");

    await windowState("minimized");
    await new Promise((resolve) => setTimeout(resolve, AWAY_MS));
    await windowState("normal");
    await paused("the game to come back paused");
    await page.keyboard.press("Space");
    await goesOn("Space to go on with the game");
    console.log(`the page hidden for ${AWAY_MS / 1000} s came back paused and went on at a key`);

    await new Promise((resolve) => setTimeout(resolve, PLAY_MS));
    if ((await differentPixels(page, waveOne, await shot(), [WAVE_TEXT])).different > 0) {
      throw new Error(`the game is no longer in wave 1 ${PLAY_MS / 1000} s after it went on`);
    }
    const saved = await page.evaluate(() => {
      const size = Module._quorvelSaveReplay();
      const start = Module._quorvelReplayData();
      return Array.from(HEAPU8.subarray(start, start + size));
    });
    const largest = largestClockStep(Buffer.from(saved));
    if (largest <= 0 || largest > LONGEST_CLOCK_STEP_MS) {
      throw new Error(`the saved game's clock stepped ${largest} ms at once`);
    }
    console.log(`still wave 1 ${PLAY_MS / 1000} s later; the game's clock never stepped more than ${largest} ms`);
  }));
}

run(main);
