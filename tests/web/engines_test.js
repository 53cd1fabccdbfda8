// The game's page in one browser engine (engines/ENGINE.js): the title shows (the time to its
// first frame printed); once the service worker holds the build, the page reloads with the HTTP
// server stopped and everything after plays from that copy; Space starts a game showing SCORE 0
// and WAVE 1, an arrow turns the gun and a fire key fires; a touch shows the touch controls and a
// tap on "Fire" fires, where the driver makes real touch events; back on the title F switches full
// screen on and off; the game saved from the page plays to its end in the desktop's quorvel-replay; every
// golden game watched in the page at 8x ends with its golden end hash; and the console stays
// clean, where the driver shows it. Prints the time the whole test took.
//   node engines_test.js ENGINE PAGE_FOLDER GOLDEN_REPLAY_FOLDER QUORVEL_REPLAY
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const {withScratch, serve, poll, cacheContents, differentPixels, animationFrames, comesToRest, run} =
  require("./page_lib");
const {TURRET, GUN_SKY, SCORE_TEXT, WAVE_TEXT, TITLE_TEXT} = require("./game_regions");

const [engine, pageFolder, goldenFolder, quorvelReplay] = process.argv.slice(2);
const PLAYED_TO_ITS_END = "played to its end as recorded";
// The share of the title's words that may differ when it comes back (the credits scroll beside them).
const PIXEL_SHARE = 0.005;
// Frames drawn in full screen before it is switched off.
const FULL_SCREEN_FRAMES = 10;

// The first frame's time after the navigation, once the title shows; a page that says it cannot
// start (as one without WebGL 2 does) fails at once with its line.
async function titleShown(session) {
  const seen = await poll("the title", () => session.evaluate(() => {
    const mark = performance.getEntriesByName("quorvel-first-frame")[0];
    const message = document.getElementById("message");
    if (mark !== undefined && !document.getElementById("canvas").hidden) return {firstFrame: mark.startTime};
    return !message.hidden && message.textContent.startsWith("Quorvel cannot start") ? {line: message.textContent} : null;
  }));
  if (seen.line !== undefined) throw new Error(`${engine} cannot show the title: ${seen.line}`);
  return seen.firstFrame;
}

function messageLine(session, start) {
  return poll(`the page to say "${start}..."`, () => session.evaluate((start) => {
    const message = document.getElementById("message");
    const line = message.firstChild === null ? "" : message.firstChild.textContent;
    return !message.hidden && line.startsWith(start) ? line : "";
  }, start));
}

// The first visit fills the service worker's cache with the whole build; with the server stopped
// the page comes back from it.
async function reloadOffline(session, server, url) {
  const files = fs.readdirSync(pageFolder).length;
  await poll("the service worker to keep the build", async () => {
    const found = Object.values(await cacheContents(session));
    return found.length === 1 && found[0].length === files;
  });
  await poll("the service worker to take the page", () => session.evaluate(
    () => navigator.serviceWorker.ready.then((ready) => ready.active !== null)));
  await new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  await session.goto(url);
  const firstFrame = await titleShown(session);
  const offline = await session.evaluate(() => navigator.serviceWorker.controller !== null);
  if (!offline) throw new Error("the reload was not served by the service worker");
  console.log(`${engine}: with the HTTP server stopped, a reload showed the title from the service worker's ` +
              `copy, its first frame ${Math.round(firstFrame)} ms after navigation`);
}

// F on the title switches full screen on and off. After a touch the page is laid out for touch
// and fills the screen at any scale, so the game draws through its offscreen picture there.
async function fullScreen(session) {
  await session.press("f");
  await poll("full screen", () => session.evaluate(() => document.fullscreenElement !== null));
  await animationFrames(session, FULL_SCREEN_FRAMES);
  const size = await session.evaluate(() => `${Module.canvas.width} x ${Module.canvas.height}`);
  await session.press("f");
  await poll("the window again", () => session.evaluate(() => document.fullscreenElement === null));
  console.log(`F switched full screen on (a canvas of ${size}) and off`);
}

// Space starts a game: the title's words go, the score stays the title's 0 and the wave becomes 1.
// An arrow turns the gun; a fire key fires, and the shot stops the gun turning.
async function playByKeys(session, title) {
  const shot = () => session.screenshot();
  await session.keyDown("Space");
  await poll("a game with SCORE 0 and WAVE 1", async () => {
    const now = await shot();
    const gone = await differentPixels(session, title, now, [TITLE_TEXT]);
    const score = await differentPixels(session, title, now, [SCORE_TEXT]);
    const wave = await differentPixels(session, title, now, [WAVE_TEXT]);
    return gone.different > gone.total / 20 && score.different === 0 && wave.different > 0;
  });
  await session.keyUp("Space");
  console.log("Space started a game showing SCORE 0 and WAVE 1");

  await comesToRest(session, shot, "the gun moved on after the start", TURRET);
  const resting = await shot();
  await session.keyDown("ArrowLeft");
  await poll("the gun to turn", async () => (await differentPixels(session, resting, await shot(), [TURRET])).different > 0);
  await session.keyUp("ArrowLeft");
  const beforeFire = await shot();
  await session.keyDown("ArrowUp");
  await poll("shots in the sky",
             async () => (await differentPixels(session, beforeFire, await shot(), [GUN_SKY])).different > 0);
  await session.keyUp("ArrowUp");
  await comesToRest(session, shot, "the gun turned on after it fired", TURRET);
  console.log("an arrow turned the gun and a fire key fired");
}

// A touch on the picture shows the touch controls; a tap on "Fire" holds it and lets it go, and
// puts shots in the sky.
async function playByTouch(session) {
  if (!session.touch) {
    console.log(`${engine}'s driver turns touch into mouse events: touch skipped`);
    return;
  }
  // "Fire" is drawn held while the page holds it down in the game.
  await session.evaluate(() => {
    const fire = document.getElementById("fire");
    window.fireHeld = [];
    new MutationObserver(() => window.fireHeld.push(fire.classList.contains("held")))
      .observe(fire, {attributeFilter: ["class"]});
  });
  await session.touchTap(400, 300);
  await poll("the touch controls", () => session.evaluate(() => !document.getElementById("touch").hidden));
  const shot = () => session.screenshot();
  await comesToRest(session, shot, "the gun moved on after the touch", TURRET);
  const before = await shot();
  const fire = await session.evaluate(() => {
    const box = document.getElementById("fire").getBoundingClientRect();
    return {x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2)};
  });
  await session.touchTap(fire.x, fire.y);
  const held = await poll("the tap's end", () => session.evaluate(
    () => (window.fireHeld.length >= 2 ? window.fireHeld : null)));
  if (JSON.stringify(held) !== "[true,false]") throw new Error(`a tap on Fire held it so: ${JSON.stringify(held)}`);
  await poll("a shot from a tap on Fire",
             async () => (await differentPixels(session, before, await shot(), [GUN_SKY])).different > 0);
  console.log("a touch showed the touch controls and a tap on Fire fired");
}

// Escape in a game leads back to the title.
async function backToTitle(session, title) {
  await session.press("Escape");
  await poll("the title again", async () => {
    const {different, total} = await differentPixels(session, title, await session.screenshot(), [TITLE_TEXT]);
    return different <= total * PIXEL_SHARE;
  });
}

// Escape on the title ends the game; "Save replay" hands over the game's file, which the desktop
// plays to its end.
async function saveAndCheck(session, scratch) {
  await session.press("Escape");
  await messageLine(session, "The game has ended.");
  // The page saves through a link to the file; the test takes the file from that link.
  await session.evaluate(() => {
    const follow = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return follow.call(this);
      window.savedReplay = {name: this.download, address: this.href};
    };
  });
  await session.click("#message button:nth-of-type(2)");
  const saved = await poll("the saved replay", () => session.evaluate(async () => {
    if (!window.savedReplay) return null;
    const bytes = new Uint8Array(await (await fetch(window.savedReplay.address)).arrayBuffer());
    return {name: window.savedReplay.name, base64: btoa(String.fromCharCode(...bytes))};
  }));
  const replay = path.join(scratch, saved.name);
  fs.writeFileSync(replay, Buffer.from(saved.base64, "base64"));
  const result = childProcess.spawnSync(quorvelReplay, ["check", replay], {encoding: "utf8"});
  if (result.status !== 0 || result.stderr !== "") {
    throw new Error(`quorvel-replay check failed (${result.status}): ${result.stderr}`);
  }
  const lines = result.stdout.trim().split("\n");
  console.log(`the desktop plays the game saved in ${engine}: ${lines[lines.length - 1]}`);
  await session.click("#message button:nth-of-type(1)");
  await poll("a fresh game", () => session.evaluate(() => !document.getElementById("canvas").hidden));
}

// Each golden game, dropped on the page and played at 8x, ends with its golden end hash.
async function watchGoldens(session) {
  const goldens = fs.readdirSync(goldenFolder).filter((file) => file.endsWith(".qrep")).sort();
  for (const file of goldens) {
    const name = path.basename(file, ".qrep");
    const begun = Date.now();
    await session.evaluate(({file, base64}) => {
      const files = new DataTransfer();
      files.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], file));
      window.dispatchEvent(new DragEvent("drop", {dataTransfer: files, cancelable: true}));
    }, {file, base64: fs.readFileSync(path.join(goldenFolder, file)).toString("base64")});
    await poll("the replay to start", () => session.evaluate(() => QuorvelPage.replaying));
    // The speed buttons show while the mouse moves over the page.
    await poll("8x", async () => {
      await session.evaluate(() => window.dispatchEvent(new MouseEvent("mousemove")));
      await session.click("#bar .speed[data-speed='8']");
      return session.evaluate(() => document.querySelector("#bar .speed[data-speed='8']").ariaPressed === "true");
    });
    const hashes = fs.readFileSync(path.join(goldenFolder, name + ".hashes"), "utf8").trim().split("\n");
    const expected = `${file}: ${PLAYED_TO_ITS_END}; ${hashes[hashes.length - 1]}`;
    const line = await messageLine(session, file + ": ");
    if (line !== expected) throw new Error(`the page says "${line}", not "${expected}"`);
    console.log(`${file} at 8x ended with its golden end hash in ${((Date.now() - begun) / 1000).toFixed(1)} s`);
    await session.click("#message button");
    await poll("the game again", () => session.evaluate(() => !QuorvelPage.replaying));
  }
}

async function main() {
  const begun = Date.now();
  const {launch} = require(`./engines/${engine}`);
  await withScratch(async (scratch) => {
    const server = await serve(pageFolder);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const session = await launch({profile: path.join(scratch, "profile")});
    try {
      await session.goto(url);
      console.log(`${engine}: first title frame ${Math.round(await titleShown(session))} ms after navigation`);
      await reloadOffline(session, server, url);
      const title = await session.screenshot();
      await playByKeys(session, title);
      await playByTouch(session);
      await backToTitle(session, title);
      await fullScreen(session);
      await saveAndCheck(session, scratch);
      await watchGoldens(session);
      const complaints = session.complaints();
      if (complaints === null) {
        console.log(`${engine}'s driver does not show the console`);
      } else if (complaints.length > 0) {
        throw new Error("the console was not clean:\n" + complaints.join("\n"));
      } else {
        console.log("the console stayed clean");
      }
    } finally {
      await session.close();
      server.close();
    }
  });
  console.log(`${engine}: the whole test took ${((Date.now() - begun) / 1000).toFixed(1)} s`);
}

run(main);
