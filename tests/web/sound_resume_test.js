// The page's sound in headless Chromium when the browser stops it (a background tab; a call, which
// Safari's "interrupted" state is): the test suspends the page's AudioContext, and the player's next
// key, or the page shown again after its window was minimised, sets it running again, with the
// title's music going on from where it was rather than from its start. The console stays clean.
//   node sound_resume_test.js PAGE_FOLDER
"use strict";
const path = require("path");
const {withScratch, inBrowser, poll, run} = require("./page_lib");
const {musicOn} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);

// Runs in the page: the state of the page's sound and how far its music has played, in seconds
// from the track's start over all its loops.
function sound() {
  const audio = Module.quorvelAudio;
  const music = audio.channels.find((channel) => channel.source !== null && audio.sounds[channel.sound].loop);
  return {state: audio.context.state, played: music === undefined ? -1 : audio.context.currentTime - music.startedAt};
}

// The ways back to sound: a key that the game does not read, and the page hidden and shown again
// through its browser window, minimised and then restored (a page of a hideable browser).
const WAYS = [
  {what: "a key", act: (page) => page.keyboard.press("Shift")},
  {what: "the page shown again", act: async (page) => {
    const session = await page.context().newCDPSession(page);
    const {windowId} = await session.send("Browser.getWindowForTarget");
    const visible = (state) => page.evaluate((state) => document.visibilityState === state, state);
    await session.send("Browser.setWindowBounds", {windowId, bounds: {windowState: "minimized"}});
    await poll("the page hidden", () => visible("hidden"));
    await session.send("Browser.setWindowBounds", {windowId, bounds: {windowState: "normal"}});
    await poll("the page shown", () => visible("visible"));
    await session.detach();
  }},
];

async function main() {
  const profile = (scratch) => path.join(scratch, "profile");
  await withScratch((scratch) => inBrowser({folder: pageFolder, profile: profile(scratch), hideable: true}, async ({url, newPage}) => {
    const page = await newPage({viewport: {width: 800, height: 600}});
    await page.goto(url);
    await poll("the sounds to be decoded", () => page.evaluate(() => QuorvelAudio.filesArrived &&
        Module.quorvelAudio.sounds.every((sound) => sound.buffer !== null)));
    // Sound starts at the player's first key, with the title's music.
    await page.keyboard.press("Shift");
    await poll("the title's music", () => page.evaluate(() => Module.quorvelAudio.context !== null));
    // Far enough into the track that going back to its start would show.
    await poll("half a second of the title's music", async () => (await page.evaluate(sound)).played > 0.5);
    if (!(await page.evaluate(musicOn))) throw new Error("the title's music is not on");

    for (const {what, act} of WAYS) {
      await page.evaluate(() => Module.quorvelAudio.context.suspend());
      const stopped = await page.evaluate(sound);
      if (stopped.state !== "suspended" || stopped.played < 0) {
        throw new Error(`the suspended sound is ${JSON.stringify(stopped)}, not the music suspended`);
      }
      await act(page);
      const resumed = await poll(`the sound running again after ${what}`, async () => {
        const now = await page.evaluate(sound);
        return now.state === "running" ? now : null;
      });
      // The context's clock stood still while it was suspended, and the music with it.
      if (resumed.played < stopped.played) {
        throw new Error(`after ${what} the music went back from ${stopped.played} s to ${resumed.played} s`);
      }
      await poll(`the music to play on after ${what}`, async () => (await page.evaluate(sound)).played > resumed.played + 0.2);
      if (!(await page.evaluate(musicOn))) throw new Error(`the music is not on after ${what}`);
      console.log(`suspended at ${stopped.played.toFixed(2)} s of the music, ${what} set the sound running ` +
                  `and the music playing on from ${resumed.played.toFixed(2)} s`);
    }
  }));
}

run(main);
