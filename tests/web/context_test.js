// The page's WebGL context taken away and given back in headless Chromium, through the
// WEBGL_lose_context extension: while it is away the game is paused, neither playing nor drawing
// (a fire key pressed meanwhile fires no shot, and only goes on with the game); once it is back
// the picture is the same game's, the gun where it was, and the game moves on. A context that is
// still away after 5 s of the page's clock gets one line in place of the game, which goes, with
// the game shown again and paused until a key, when the context comes back. The console stays
// clean.
//
// Once the title shows, the page runs on a clock that the test moves itself, so that the game
// plays only the frames the checks ask for, however slowly a busy machine lets the test go.
//   node context_test.js PAGE_FOLDER
"use strict";
const {TIMEOUT_MS, inBrowser, poll, differentPixels, whitePixels, testClock, run} = require("./page_lib");
const {TURRET, SCORE_TEXT, WAVE_TEXT, TITLE_TEXT, PAUSE_BARS} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
const FRAME_MS = 1000 / 60;
// Longer than a whole sweep of the gun from one limit to the other (0.9 s), and than the recoil
// and flash of a shot.
const SWEEP_FRAMES = 72;
// A second of the page's clock: a game that played it with a fire key held would fire.
const SECOND_FRAMES = 60;
// The page waits this long for a lost context before it says so: 5 s of its clock.
const CONTEXT_WAIT_FRAMES = 300;
const CONTEXT_GONE = "The browser has not given the game's graphics back";

// Runs in the page: takes the canvas's context away or gives it back through the extension on
// that context (getContext gives the one the program made; a lost one gives no extension, so it is
// kept from the first time) and waits for the event that says so, which reaches the program's
// handlers before this one. The browser gives a context back only to a page that asked for it.
function loseContext({restore, timeout}) {
  const canvas = document.getElementById("canvas");
  window.testLoseContext ||= canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
  const extension = window.testLoseContext;
  const kind = restore ? "webglcontextrestored" : "webglcontextlost";
  const done = new Promise((resolve, reject) => {
    canvas.addEventListener(kind, resolve, {once: true});
    setTimeout(() => reject(new Error(`no ${kind} event`)), timeout);
  });
  if (restore) {
    extension.restoreContext();
  } else {
    extension.loseContext();
  }
  return done.then(() => undefined);
}

function pageMessage(page) {
  return page.evaluate(() => {
    const message = document.getElementById("message");
    return message.hidden ? "" : message.textContent;
  });
}

async function main() {
  await inBrowser({folder: pageFolder}, async ({url, newPage}) => {
    const page = await newPage({viewport: {width: 800, height: 600}});
    // The page loads on the browser's clock, which stops at the title once the sounds are decoded:
    // the page reads a few milliseconds' worth of sound files a frame, by its clock.
    await page.addInitScript(testClock, FRAME_MS);
    await page.goto(url);
    await poll("the sounds to be decoded", () => page.evaluate(() => QuorvelAudio.filesArrived &&
        Module.quorvelAudio.sounds.every((sound) => sound.buffer !== null)));
    await page.evaluate(() => window.testClock.stop());

    const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
    const play = (frames) => page.evaluate((frames) => window.testClock.play(frames), frames);
    const differs = async (from, regions) => (await differentPixels(page, from, await shot(), regions)).different > 0;
    // The gun, the score and the wave: what the game shows of its state while nothing happens.
    const kept = [TURRET, SCORE_TEXT, WAVE_TEXT];

    // The title reads the fire keys as held; the game it starts forgets them, so nothing fires.
    const title = await shot();
    await page.keyboard.down("Space");
    for (let played = 0; !(await differs(title, [TITLE_TEXT])); played += 6) {
      if (played > SECOND_FRAMES) throw new Error("Space did not start a game");
      await play(6);
    }
    await page.keyboard.up("Space");
    // The gun turns to its left limit and stays there.
    await page.keyboard.down("ArrowLeft");
    await play(SWEEP_FRAMES);
    await page.keyboard.up("ArrowLeft");
    await play(SWEEP_FRAMES);
    const before = await shot();

    await page.evaluate(loseContext, {restore: false, timeout: TIMEOUT_MS});
    await page.keyboard.down("Space");
    await play(SECOND_FRAMES);
    await page.keyboard.up("Space");
    await page.evaluate(loseContext, {restore: true, timeout: TIMEOUT_MS});
    await play(1);
    if (await differs(before, kept)) {
      throw new Error("after the context came back the gun, the score or the wave is not as it was");
    }
    console.log("the context came back: the same game, the gun where it was, no shot fired while it was away");

    await page.keyboard.down("ArrowRight");
    await play(SWEEP_FRAMES);
    await page.keyboard.up("ArrowRight");
    if (!(await differs(before, [TURRET]))) throw new Error("the gun does not turn after the context came back");
    console.log("the game moves on");

    await play(SWEEP_FRAMES);
    const beforeGone = await shot();
    await page.evaluate(loseContext, {restore: false, timeout: TIMEOUT_MS});
    await play(CONTEXT_WAIT_FRAMES - SECOND_FRAMES);
    if (await pageMessage(page)) throw new Error(`the page spoke too soon: ${await pageMessage(page)}`);
    await play(2 * SECOND_FRAMES);
    const line = await pageMessage(page);
    console.log(`the context still away after 6 s of the page's clock, the page says: ${line}`);
    if (!line.startsWith(CONTEXT_GONE)) throw new Error("the page does not say that the context is gone");

    await page.evaluate(loseContext, {restore: true, timeout: TIMEOUT_MS});
    await play(1);
    if (await pageMessage(page)) throw new Error("the line stayed after the context came back");
    if (await page.evaluate(() => Module.canvas.hidden)) throw new Error("the game is not shown again");
    // Nobody saw the game while the context was away: it came back paused, waiting for a key.
    const {white, total} = await whitePixels(page, await shot(), PAUSE_BARS);
    if (white !== total) throw new Error("the game that came back is not paused");
    await page.keyboard.press("Enter");
    await play(1);
    if (await differs(beforeGone, kept)) throw new Error("the game shown again is not the same game");
    console.log("the context came back after the line: the line went and the same game shows, paused until a key");
  });
}

run(main);
