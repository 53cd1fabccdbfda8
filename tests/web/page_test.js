// The game's page in Debian's headless Chromium, served from this machine: the title screen
// matches the desktop's in everything that does not move, the title's music starts at the first
// key and not before, F switches the browser's full screen on and off, a fire key starts a game
// that shows "SCORE 0" and "WAVE 1" as the desktop's does, Escape on the title ends the game with
// the page saying so and "Start again" starting it afresh with the title's music, the game saved
// from the page plays to its end in the desktop's quorvel-replay, and the console stays clean
// throughout. A page whose data file is missing says so in one line, and so does one whose data
// holds a damaged picture, or whose sounds' package is missing or holds a damaged sound file (the
// page fetches and reads sounds after its first picture). (Music the browser cannot decode is
// fallbacks_test.js's.) Prints the time to the first title frame.
//   node page_test.js PAGE_FOLDER REFERENCE_FOLDER QUORVEL_REPLAY
// REFERENCE_FOLDER holds the desktop's title.png and game.png (desktop_frames); QUORVEL_REPLAY is
// the desktop's program.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const {withScratch, inBrowser, poll, firstFrameShown, differentPixels, run} = require("./page_lib");
const {SCORE_TEXT, WAVE_TEXT, TITLE_TEXT} = require("./game_regions");

const [pageFolder, referenceFolder, quorvelReplay] = process.argv.slice(2);
// A frame may have this share of different pixels (rounding in another GL's sampling), no more.
const PIXEL_SHARE = 0.005;
// Parts of the 800 x 600 frame: x, y, width, height.
const ABOVE_CREDITS = [0, 0, 800, 544];
const BELOW_CREDITS = [0, 562, 800, 38];
// Below this path the page is served without its data file.
const WITHOUT_DATA = "/without-data/";

async function expectLike(page, what, shot, reference, regions) {
  const {different, total} = await differentPixels(page, shot, reference, regions);
  console.log(`${what}: ${different} of ${total} pixels differ from the desktop's`);
  if (different > total * PIXEL_SHARE) throw new Error(`${what} does not look like the desktop's`);
}

// The channel that plays a looping sound, the music: its place, its sound and its volume, or null
// while none plays.
function playingMusic(page) {
  return page.evaluate(() => {
    const audio = Module.quorvelAudio;
    const index = audio.channels.findIndex(
        (channel) => channel.source !== null && audio.sounds[channel.sound].loop);
    if (index < 0) return null;
    const channel = audio.channels[index];
    return {channel: index, sound: channel.sound, volume: channel.volume};
  });
}

function pageMessage(page, start) {
  return page.evaluate((start) => {
    const message = document.getElementById("message");
    return !message.hidden && message.textContent.startsWith(start) ? message.textContent : "";
  }, start);
}

// The recorded game, played by the desktop's quorvel-replay: it must reach the recording's end
// with every read as recorded.
function checkOnTheDesktop(replay) {
  const result = childProcess.spawnSync(quorvelReplay, ["check", replay], {encoding: "utf8"});
  if (result.status !== 0 || result.stderr !== "") {
    throw new Error(`quorvel-replay check failed (${result.status}): ${result.stderr}`);
  }
  const lines = result.stdout.trim().split("\n");
  console.log(`the desktop plays the saved game: ${lines[lines.length - 1]}`);
}

async function main() {
  const route = (name) => {
    if (!name.startsWith(WITHOUT_DATA)) return name;
    return name.endsWith(".data") ? null : "/" + name.slice(WITHOUT_DATA.length);
  };
  await withScratch((scratch) => inBrowser({folder: pageFolder, route}, async ({url, browser, newPage}) => {
    const page = await newPage({viewport: {width: 800, height: 600}, acceptDownloads: true});
    const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});

    await page.goto(url);
    const firstFrame = await firstFrameShown(page);
    console.log(`first title frame ${Math.round(firstFrame)} ms after navigation`);

    const title = fs.readFileSync(path.join(referenceFolder, "title.png"));
    await expectLike(page, "the title screen", await shot(), title, [ABOVE_CREDITS, BELOW_CREDITS]);

    // Sound waits for the player's first key, then the title's music plays. (The tracks are
    // decoded first, so that the key, not the decoder, starts the music.)
    await poll("the music decoded",
               () => page.evaluate(() => Module.quorvelAudio.sounds.every((sound) => sound.buffer !== null)));
    const silent = await page.evaluate(() => Module.quorvelAudio.context === null);
    if (!silent) throw new Error("the page made sound before the player's first key");
    await page.keyboard.press("F");
    const titleMusic = await poll("the title's music", () => playingMusic(page));
    console.log("the music started at the first key");
    await poll("full screen", () => page.evaluate(() => document.fullscreenElement !== null));
    await page.keyboard.press("F");
    await poll("the window again", () => page.evaluate(() => document.fullscreenElement === null));
    console.log("F on the title switched full screen on and off");

    const game = fs.readFileSync(path.join(referenceFolder, "game.png"));
    // The title reads the fire keys as held, so a press must last until a logic step sees it.
    await page.keyboard.down("Space");
    await poll("a game with SCORE 0 and WAVE 1", async () => {
      const {different} = await differentPixels(page, await shot(), game, [SCORE_TEXT, WAVE_TEXT]);
      return different === 0;
    });
    await page.keyboard.up("Space");
    console.log("a fire key started a game showing SCORE 0 and WAVE 1");

    // Escape in a game leads back to the title, a second one ends the game.
    await page.keyboard.press("Escape");
    await poll("the title screen again", async () => {
      const {different, total} = await differentPixels(page, await shot(), title, [TITLE_TEXT]);
      return different <= total * PIXEL_SHARE;
    });
    await page.keyboard.press("Escape");
    const ended = await poll("the page to say the game has ended", () => pageMessage(page, "The game has ended."));
    console.log(`the page says: ${ended}`);

    const save = page.click("#message button:has-text('Save replay')");
    const [download] = await Promise.all([page.waitForEvent("download"), save]);
    const replay = path.join(scratch, download.suggestedFilename());
    await download.saveAs(replay);
    checkOnTheDesktop(replay);

    // Space on "Start again" starts the page afresh (the ended game no longer takes the keys).
    await page.focus("#message button:has-text('Start again')");
    await page.keyboard.press("Space");
    await poll("the title after starting again", () => page.evaluate(() => {
      const shown = performance.getEntriesByName("quorvel-first-frame").length > 0;
      return shown && !document.getElementById("canvas").hidden;
    }).catch(() => false));
    console.log("Start again brought the title back");
    // The game started again is a fresh one: its title's track plays on the same channel at the
    // same volume as the first title's did.
    const musicAgain = await poll("the title's music after starting again", () => playingMusic(page));
    if (JSON.stringify(musicAgain) !== JSON.stringify(titleMusic)) {
      throw new Error(`after starting again the music is ${JSON.stringify(musicAgain)}, ` +
                      `on the first title it was ${JSON.stringify(titleMusic)}`);
    }
    console.log("the title's music plays again after starting again");

    // The loading line shows only while a start is slow, here with the data file held back.
    const slow = await browser.newPage();
    let release = null;
    const held = new Promise((resolve) => { release = resolve; });
    await slow.route("**/index.data", async (request) => { await held; await request.continue(); });
    await slow.goto(url);
    const loading = await poll("the page to say it is loading", () => pageMessage(slow, "Loading"));
    release();
    await firstFrameShown(slow);
    if (await pageMessage(slow, "")) throw new Error("the loading line stayed over the game");
    console.log(`while its data was held back the page said: ${loading}`);

    const broken = await browser.newPage();
    await broken.goto(url + WITHOUT_DATA.slice(1));
    const line = await poll("the page to say it cannot start", () => pageMessage(broken, "Quorvel cannot start: "));
    console.log(`without its data file the page says: ${line}`);

    const withoutSounds = await browser.newPage();
    await withoutSounds.route("**/sounds.data", (request) => request.fulfill({status: 404}));
    await withoutSounds.goto(url);
    const soundsMissing = await poll("the page to say it cannot go on",
                                     () => pageMessage(withoutSounds, "Quorvel cannot start: "));
    if (!soundsMissing.includes("sounds.data")) throw new Error(`the page says: ${soundsMissing}`);
    console.log(`without its sounds' package the page says: ${soundsMissing}`);

    // The gun's sound loses the first bytes that make it a WAV file.
    const gun = /filename['"]: *['"](\/sound\/qv_gun_[^'"]+)['"], *['"]start['"]: *(\d+)/.exec(
      fs.readFileSync(path.join(pageFolder, "sounds.js"), "utf8"));
    const damaged = await browser.newPage();
    await damaged.route("**/sounds.data", async (request) => {
      const response = await request.fetch();
      const body = await response.body();
      body.write("NOPE", Number(gun[2]));
      await request.fulfill({response, body});
    });
    await damaged.goto(url);
    const soundLine = await poll("the page to say it cannot start", () => pageMessage(damaged, "Quorvel cannot start: "));
    if (!soundLine.includes(`${gun[1]}: not a WAV or Ogg Vorbis file`)) throw new Error(`the page says: ${soundLine}`);
    console.log(`with a damaged sound file the page says: ${soundLine}`);

    // The background's pixel data is overwritten: the browser's decoder refuses it or forgives it,
    // and either way the game's own decoder names the file.
    const background = /filename['"]: *['"]\/(graphics\/background\.png)['"], *['"]start['"]: *(\d+), *['"]end['"]: *(\d+)/.exec(
      fs.readFileSync(path.join(pageFolder, "index.js"), "utf8"));
    const scrambled = await browser.newPage();
    await scrambled.route("**/index.data", async (request) => {
      const response = await request.fetch();
      const body = await response.body();
      body.fill(0x5a, Number(background[2]) + 100, Number(background[3]) - 100);
      await request.fulfill({response, body});
    });
    await scrambled.goto(url);
    const pictureLine = await poll("the page to say it cannot start",
                                   () => pageMessage(scrambled, "Quorvel cannot start: "));
    if (!pictureLine.includes(`${background[1]}: damaged PNG`)) throw new Error(`the page says: ${pictureLine}`);
    console.log(`with a damaged picture the page says: ${pictureLine}`);
  }));
}

run(main);
