// The page's bundle on any static host, in headless Chromium: unpacked into a sub-folder of a
// site (/games/quorvel/), it plays there, asking for nothing outside its folder, and inside
// another page's iframe, as game portals show games. The console stays clean.
//   node bundle_test.js BUNDLE_ZIP
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch, poll, watchConsole, firstFrameShown, differentPixels, run} = require("./page_lib");
const {TITLE_TEXT} = require("./game_regions");

const [bundle] = process.argv.slice(2);
const FOLDER = "/games/quorvel/";
const PORTAL = `<!doctype html><title>A portal</title><link rel="icon" href="data:,">
<iframe src="games/quorvel/" width="800" height="600" allow="fullscreen; gamepad"></iframe>`;

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-bundle-"));
  const game = path.join(scratch, FOLDER);
  fs.mkdirSync(game, {recursive: true});
  const unpacked = childProcess.spawnSync("cmake", ["-E", "tar", "xf", path.resolve(bundle)], {cwd: game});
  if (unpacked.status !== 0) throw new Error(`cannot unpack ${bundle}`);
  fs.writeFileSync(path.join(scratch, "index.html"), PORTAL);
  const asked = [];
  const server = await serve(scratch, (name) => {
    asked.push(name);
    return name;
  });
  const site = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const complaints = [];
  try {
    const page = await browser.newPage({viewport: {width: 800, height: 600}});
    watchConsole(page, complaints);
    await page.goto(site + FOLDER);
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

    const portal = await browser.newPage({viewport: {width: 900, height: 700}});
    watchConsole(portal, complaints);
    await portal.goto(site + "/");
    const frame = await poll("the game's frame", () => portal.frames().find((f) => f.url().endsWith(FOLDER)));
    await firstFrameShown(frame);
    console.log("inside another page's iframe the game shows its title");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  if (complaints.length > 0) throw new Error("the console was not clean:\n" + complaints.join("\n"));
  console.log("the console stayed clean");
}

run(main);
