// Replays watched in the page, in headless Chromium: ?replay= on the page's address plays that
// file from the same site at the recorded pace to the line quorvel-replay check would give, and
// refuses another site's; "Back to the game" and Escape lead to a fresh game that plays; each
// golden game opened from a file and played at 8x ends with its golden end hash; a truncated
// file, one of a newer version, an empty one and a page dropped on the page each get one line
// naming the file while the game goes on. The console stays clean.
//   node replay_test.js PAGE_FOLDER GOLDEN_REPLAY_FOLDER
"use strict";
const fs = require("fs");
const path = require("path");
const {withScratch, inBrowser, poll, firstFrameShown, differentPixels, run} = require("./page_lib");
const {TITLE_TEXT} = require("./game_regions");

const [pageFolder, goldenFolder] = process.argv.slice(2);
// The golden game that ?replay= plays; short enough to watch at its own pace.
const SHARED = "short";
const PLAYED_TO_ITS_END = "played to its end as recorded";

function endLine(name) {
  const lines = fs.readFileSync(path.join(goldenFolder, name + ".hashes"), "utf8").trim().split("\n");
  return lines[lines.length - 1];
}

// The page's one line in place of the game (its buttons after it left out), once it starts with
// start.
function message(page, start) {
  return poll(`the page to say "${start}..."`, () => page.evaluate((start) => {
    const message = document.getElementById("message");
    const line = message.firstChild.textContent;
    return !message.hidden && line.startsWith(start) ? line : "";
  }, start));
}

// The page's notice over the game, once it starts with start.
function notice(page, start) {
  return poll(`a notice "${start}..."`, () => page.evaluate((start) => {
    const notice = document.getElementById("notice");
    return !notice.hidden && notice.textContent.startsWith(start) ? notice.textContent : "";
  }, start));
}

// Files that are no replay to play, and what the page must say of each.
function badFiles() {
  const good = fs.readFileSync(path.join(goldenFolder, SHARED + ".qrep"));
  const newer = Buffer.from(good);
  newer.writeUInt32LE(99, 8);
  return [
    {file: "cut.qrep", bytes: good.subarray(0, 40), says: "truncated replay"},
    {file: "newer.qrep", bytes: newer, says: "replay version 99 is newer"},
    {file: "empty.qrep", bytes: Buffer.alloc(0), says: "truncated replay"},
    {file: "notes.html", bytes: Buffer.from("<!doctype html><title>not a replay</title>"), says: "not a Quorvel replay",
     dropped: true},
  ];
}

function expectEnd(line, name, file) {
  const expected = `${file}: ${PLAYED_TO_ITS_END}; ${endLine(name)}`;
  if (line !== expected) throw new Error(`the page says "${line}", not "${expected}"`);
}

// The game shows and takes the player's keys: a fire key turns the title into a game.
async function playable(page, what) {
  const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
  const shown = await page.evaluate(() => !document.getElementById("canvas").hidden);
  if (!shown) throw new Error(what + ": the game is not shown");
  const title = await shot();
  await page.keyboard.down("Space");
  await poll(what + ": a game from the title",
             async () => (await differentPixels(page, title, await shot(), [TITLE_TEXT])).different > 0);
  await page.keyboard.up("Space");
}

async function backToTheGame(page, how) {
  await how();
  await poll("the game again", () => page.evaluate(() => !QuorvelPage.replaying && !document.getElementById("canvas").hidden));
}

async function watchFile(page, file, contents) {
  await page.setInputFiles("#replay-file", {name: file, mimeType: "application/octet-stream", buffer: contents});
}

async function main() {
  await withScratch((site) => {
    // The shared replay is served beside the page, as a player would put it on the same site.
    fs.cpSync(pageFolder, site, {recursive: true});
    fs.copyFileSync(path.join(goldenFolder, SHARED + ".qrep"), path.join(site, SHARED + ".qrep"));
    return inBrowser({folder: site}, (browsing) => watchReplays(browsing));
  });
}

async function watchReplays({url, newPage}) {
  const page = await newPage({viewport: {width: 800, height: 600}});

  await page.goto(url + "?replay=http://example.com/" + SHARED + ".qrep");
  await firstFrameShown(page);
  console.log(`another site's replay: ${await notice(page, "http://example.com/")}`);

  const started = Date.now();
  await page.goto(url + `?replay=${SHARED}.qrep`);
  expectEnd(await message(page, `${SHARED}.qrep: `), SHARED, `${SHARED}.qrep`);
  console.log(`?replay=${SHARED}.qrep played to its golden end hash at the recorded pace in ` +
              `${((Date.now() - started) / 1000).toFixed(1)} s`);
  await backToTheGame(page, () => page.click("#message button:has-text('Back to the game')"));
  await playable(page, "after Back to the game");
  console.log("Back to the game gave a game that plays");

  for (const {file, bytes, says, dropped} of badFiles()) {
    if (dropped) {
      await page.evaluate(({file, bytes}) => {
        const files = new DataTransfer();
        files.items.add(new File([new Uint8Array(bytes)], file));
        window.dispatchEvent(new DragEvent("drop", {dataTransfer: files, cancelable: true}));
      }, {file, bytes: [...bytes]});
    } else {
      await watchFile(page, file, bytes);
    }
    console.log(`${dropped ? "dropped, " : ""}${await notice(page, `${file}: ${says}`)}`);
  }
  await page.keyboard.press("Escape");
  await playable(page, "after the bad files");
  console.log("the game went on");

  const goldens = fs.readdirSync(goldenFolder).filter((file) => file.endsWith(".qrep")).sort();
  for (const file of goldens) {
    const name = path.basename(file, ".qrep");
    const begun = Date.now();
    await watchFile(page, file, fs.readFileSync(path.join(goldenFolder, file)));
    await poll("the replay to start", () => page.evaluate(() => QuorvelPage.replaying));
    await page.mouse.move(400, 300);
    await page.mouse.move(410, 310);
    await page.click("#bar .speed[data-speed='8']");
    expectEnd(await message(page, file + ": "), name, file);
    console.log(`${file} at 8x ended with its golden end hash in ${((Date.now() - begun) / 1000).toFixed(1)} s`);
  }

  await watchFile(page, goldens[0], fs.readFileSync(path.join(goldenFolder, goldens[0])));
  await poll("the replay to start", () => page.evaluate(() => QuorvelPage.replaying));
  await backToTheGame(page, () => page.keyboard.press("Escape"));
  await playable(page, "after Escape");
  console.log("Escape in a replay gave a game that plays");
}

run(main);
