// The WebKit session (webkit.js) against the built page, on the X display in DISPLAY: WebGL 2 in
// MiniBrowser, the title's first frame, F switching full screen on and off, the service worker
// keeping the build and the title shown again with the server gone, Space starting a game, a held
// arrow turning the gun, and the game's replay read through evaluate. Prints the time to the first
// title frame, cold and from the service worker, and what WebKit lacks of what the page can use.
//   node webkit_check.js PAGE_FOLDER
"use strict";
const fs = require("fs");
const zlib = require("zlib");
const {serve, poll, withScratch, differentPixels, run} = require("../page_lib");
const {TITLE_TEXT, TURRET} = require("../game_regions");
const webkit = require("./webkit");

const [pageFolder] = process.argv.slice(2);

function firstFrame(session) {
  return poll("the first title frame", () => session.evaluate(() => {
    const mark = performance.getEntriesByName("quorvel-first-frame")[0];
    return mark === undefined ? 0 : mark.startTime;
  }));
}

// Polls until the region of the screenshot differs from the one in before.
function changes(session, what, before, region) {
  return poll(what, async () => (await differentPixels(session, before, await session.screenshot(), [region])).different > 0);
}

// The replay file's header: magic, version, seed, steps, payload size; its payload must inflate to
// that size.
function readReplay(bytes) {
  const magic = bytes.toString("latin1", 0, 8);
  if (magic !== "QVREPLAY") throw new Error(`the replay starts with ${JSON.stringify(magic)}`);
  const [version, , steps, payloadSize, compressedSize] = [0, 1, 2, 3, 4].map((at) => bytes.readUInt32LE(8 + 4 * at));
  const payload = zlib.inflateSync(bytes.subarray(28, 28 + compressedSize));
  if (payload.length !== payloadSize) throw new Error(`the replay's payload is ${payload.length} bytes, not ${payloadSize}`);
  return {version, steps};
}

async function check(session, server, url) {
  await session.goto(url);
  const cold = await firstFrame(session);
  console.log(`first title frame ${Math.round(cold)} ms after navigation (cold)`);

  // Asked again with the page's own kind, the canvas gives back the context the game made.
  const gl = await session.evaluate(() => {
    const context = document.getElementById("canvas").getContext("webgl2");
    return context === null ? null : context.getParameter(context.VERSION);
  });
  if (gl === null) throw new Error("the page has no WebGL 2 context");
  console.log(`the page draws with ${gl}`);
  const lacks = await session.evaluate(() => ["ImageDecoder", "OffscreenCanvas", "AudioContext", "Gamepad"].filter(
      (name) => !(name in window)));
  console.log(`WebKit lacks: ${lacks.join(", ") || "nothing the page looks for"}`);

  const title = await session.screenshot();
  const size = [title.readUInt32BE(16), title.readUInt32BE(20)];
  if (size[0] !== 800 || size[1] !== 600) throw new Error(`the screenshot is ${size.join(" x ")}`);

  await session.press("f");
  await poll("full screen", () => session.evaluate(() => document.fullscreenElement !== null));
  // Without a window manager the window keeps its size and loses only MiniBrowser's toolbar.
  const viewport = await session.evaluate(() => [innerWidth, innerHeight]);
  const full = await session.screenshot();
  const fullSize = [full.readUInt32BE(16), full.readUInt32BE(20)];
  if (fullSize[0] !== 800 || fullSize[1] !== 600) throw new Error(`the full-screen screenshot is ${fullSize.join(" x ")}`);
  console.log(`F asked for full screen: a viewport of ${viewport.join(" x ")}, its screenshot cropped to 800 x 600`);
  await session.press("f");
  await poll("the window again", () => session.evaluate(() => document.fullscreenElement === null));
  console.log("F again left full screen");
  // What the first key let the page's sound do; Chromium decodes the music itself.
  const sound = await poll("the sound decoded", () => session.evaluate(() => {
    const audio = Module.quorvelAudio;
    if (audio.context === null || !audio.sounds.every((sound) => sound.buffer !== null)) return null;
    return {state: audio.context.state, undecodedTrack: audio.undecodedTrack};
  }));
  console.log(`after the first key the sound is ${sound.state}, ${sound.undecodedTrack < 0 ? "the music decoded by WebKit" :
              "a track refused by WebKit and decoded by the game"}`);

  const cached = await poll("the service worker to keep the build", () => session.evaluate(async () => {
    const names = await caches.keys();
    return names.length === 1 ? [names[0], (await (await caches.open(names[0])).keys()).length] : null;
  }));
  const files = fs.readdirSync(pageFolder).length;
  if (cached[1] !== files) throw new Error(`the service worker keeps ${cached[1]} addresses, not ${files}`);
  console.log(`the service worker keeps ${cached[1]} addresses in ${cached[0]}`);

  server.close();
  server.closeAllConnections();
  await session.goto(url);
  const fromWorker = await firstFrame(session);
  const controlled = await session.evaluate(() => navigator.serviceWorker.controller !== null);
  if (!controlled) throw new Error("the page was not served by its service worker");
  console.log(`with the server gone: first title frame ${Math.round(fromWorker)} ms after navigation (service worker)`);

  const shownTitle = await session.screenshot();
  await session.keyDown("Space");
  await changes(session, "a game from the title", shownTitle, TITLE_TEXT);
  await session.keyUp("Space");
  console.log("Space started a game");

  const still = await session.screenshot();
  await session.keyDown("ArrowLeft");
  await changes(session, "the gun to turn", still, TURRET);
  await session.keyUp("ArrowLeft");
  console.log("a held left arrow turned the gun");

  const replay = Buffer.from(await session.evaluate(() => {
    const size = Module._quorvelSaveReplay();
    const start = Module._quorvelReplayData();
    let text = "";
    for (const byte of HEAPU8.subarray(start, start + size)) text += String.fromCharCode(byte);
    return btoa(text);
  }), "base64");
  const {version, steps} = readReplay(replay);
  if (steps === 0) throw new Error("the replay holds no step");
  console.log(`the page's replay, read through evaluate: ${replay.length} bytes, version ${version}, ${steps} steps`);
  await checkInput(session);
}

// On a blank page, away from the game: every key the tests press arrives as the browser's own
// KeyboardEvent with its code and key, and a click as a trusted mouse click on its element.
async function checkInput(session) {
  await session.goto("about:blank");
  await session.evaluate(() => {
    window.seen = [];
    for (const kind of ["keydown", "keyup", "click"]) {
      window.addEventListener(kind, (event) => seen.push(
          [event.type, event.isTrusted, event.code || event.target.id, event.key || ""]));
    }
    document.body.innerHTML = '<button id="button" style="margin: 300px">here</button>';
  });
  const expected = [];
  for (const [name, code, key] of [["Space", "Space", " "], ["Escape", "Escape", "Escape"], ["Enter", "Enter", "Enter"],
      ["ArrowLeft", "ArrowLeft", "ArrowLeft"], ["ArrowRight", "ArrowRight", "ArrowRight"], ["ArrowUp", "ArrowUp", "ArrowUp"],
      ["f", "KeyF", "f"], ["p", "KeyP", "p"]]) {
    await session.press(name);
    expected.push(["keydown", true, code, key], ["keyup", true, code, key]);
  }
  await session.click("#button");
  expected.push(["click", true, "button", ""]);
  const seen = await poll("the keys and the click", () => session.evaluate(
      (count) => (seen.length >= count ? seen : null), expected.length));
  if (JSON.stringify(seen) !== JSON.stringify(expected)) {
    throw new Error(`the page saw ${JSON.stringify(seen)},\nnot ${JSON.stringify(expected)}`);
  }
  console.log("every key arrived with its code and key, and the click on its button");
}

async function main() {
  await withScratch(async (scratch) => {
    const server = await serve(pageFolder);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const started = Date.now();
    const session = await webkit.launch({profile: scratch});
    console.log(`MiniBrowser ready in ${Date.now() - started} ms`);
    try {
      await check(session, server, url);
    } finally {
      await session.close();
      server.close();
    }
  });
}

run(main);
