// The page's bundle on any static host, in headless Chromium: unpacked into a sub-folder of a
// site (/games/quorvel/), it plays there, asking for nothing outside its folder, and inside
// another page's iframe, as game portals show games, and from a host that does not call its
// program application/wasm. The console stays clean.
//   node bundle_test.js BUNDLE_ZIP
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const {withScratch, inBrowser, poll, firstFrameShown, differentPixels, run} = require("./page_lib");
const {TITLE_TEXT} = require("./game_regions");

const [bundle] = process.argv.slice(2);
const FOLDER = "/games/quorvel/";
const PORTAL = `<!doctype html><title>A portal</title><link rel="icon" href="data:,">
<iframe src="games/quorvel/" width="800" height="600" allow="fullscreen; gamepad"></iframe>`;

async function main() {
  await withScratch(async (scratch) => {
    const game = path.join(scratch, FOLDER);
    fs.mkdirSync(game, {recursive: true});
    const unpacked = childProcess.spawnSync("cmake", ["-E", "tar", "xf", path.resolve(bundle)], {cwd: game});
    if (unpacked.status !== 0) throw new Error(`cannot unpack ${bundle}`);
    fs.writeFileSync(path.join(scratch, "index.html"), PORTAL);
    const asked = [];
    const route = (name) => {
      asked.push(name);
      return name;
    };
    await inBrowser({folder: scratch, route}, async ({url, newPage}) => {
      const page = await newPage({viewport: {width: 800, height: 600}});
      await page.goto(url + FOLDER.slice(1));
      await firstFrameShown(page);
      const shot = () => page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
      const title = await shot();
      await page.keyboard.down("Space");
      await poll("a game from the sub-folder",
                 async () => (await differentPixels(page, title, await shot(), [TITLE_TEXT])).different > 0);
      await page.keyboard.up("Space");
      const outside = asked.filter((name) => !name.startsWith(FOLDER));
      if (outside.length > 0) throw new Error("the page asked for addresses outside its folder: " + outside.join(" "));
      console.log(`served from ${FOLDER}, the bundle plays and asks for ${asked.length} addresses, all inside it`);

      const portal = await newPage({viewport: {width: 900, height: 700}});
      await portal.goto(url);
      const frame = await poll("the game's frame", () => portal.frames().find((f) => f.url().endsWith(FOLDER)));
      await firstFrameShown(frame);
      console.log("inside another page's iframe the game shows its title");

      const plainHost = await newPage({viewport: {width: 800, height: 600}});
      await plainHost.route("**/index.wasm", async (request) => {
        const response = await request.fetch();
        await request.fulfill({response, headers: {...response.headers(), "content-type": "application/octet-stream"}});
      });
      await plainHost.goto(url + FOLDER.slice(1));
      await firstFrameShown(plainHost);
      console.log("served as application/octet-stream, the program still starts");
    });
  });
}

run(main);
