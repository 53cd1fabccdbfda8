// Builds of the game's page side by side with bare_page.html: the first title frame of cached
// visits, and the CPU time all of Chromium's processes spent on each, in ROUNDS rounds that visit
// every page in turn after a first visit each, in one headless Chromium with a browser context (and
// so a cache) per page. On a machine whose speed drifts from one minute to the next, only pages
// measured in the same rounds can be compared; CPU time drifts far less than the time to the frame.
//   node bench/web/page_ab.js ROUNDS PAGE_FOLDER...
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch, firstFrameShown} = require("../../tests/web/page_lib");

const [roundsArgument, ...folders] = process.argv.slice(2);
const ROUNDS = Number(roundsArgument);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

async function main() {
  if (!(ROUNDS > 0) || folders.length === 0) throw new Error("usage: page_ab.js ROUNDS PAGE_FOLDER...");
  // One site: each page in a folder of its own, numbered, and the bare page in /bare/.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-ab-"));
  const pages = folders.map((folder, index) => ({name: folder, address: `/${index}/`}));
  folders.forEach((folder, index) => fs.symlinkSync(path.resolve(folder), path.join(site, String(index))));
  fs.symlinkSync(__dirname, path.join(site, "bare"));
  pages.push({name: "bare page", address: "/bare/"});
  const server = await serve(site, (name) => name === "/bare/" ? "/bare/bare_page.html" : name, 3600);
  const url = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const session = await browser.newBrowserCDPSession();
  const cpuSeconds = async () => {
    const {processInfo} = await session.send("SystemInfo.getProcessInfo");
    return processInfo.reduce((sum, process) => sum + process.cpuTime, 0);
  };
  try {
    for (const page of pages) {
      page.context = await browser.newContext({viewport: {width: 800, height: 600}, serviceWorkers: "block"});
      page.times = [];
      page.cpu = [];
      const first = await page.context.newPage();
      await first.goto(url + page.address);
      await firstFrameShown(first);
      await first.close();
    }
    for (let round = 0; round < ROUNDS; ++round) {
      for (const page of pages) {
        const visit = await page.context.newPage();
        const cpuBefore = await cpuSeconds();
        await visit.goto(url + page.address);
        page.times.push(await firstFrameShown(visit));
        page.cpu.push((await cpuSeconds() - cpuBefore) * 1000);
        await visit.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
  for (const page of pages) {
    console.log(`${page.name}: first title frame of a cached visit, median of ${ROUNDS}: ` +
                `${median(page.times).toFixed(0)} ms, CPU until then ${median(page.cpu).toFixed(0)} ms`);
  }
}

main().catch((error) => {
  console.error("page_ab: " + error.message);
  process.exitCode = 1;
});
