// The page installs and plays offline, in headless Chromium: Chromium finds no installability
// error; after a first visit the service worker holds every file of the build, and a reload with
// the network switched off shows the title from that cache; a new build, once served, replaces the
// old one as a whole at a later visit, its cache the only one left. The console stays clean.
//   node offline_test.js PAGE_FOLDER WEB_SOURCE_FOLDER
// WEB_SOURCE_FOLDER holds the service worker's template and the script that writes it.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const {withScratch, inBrowser, poll, cacheContents, firstFrameShown, run} = require("./page_lib");

const [pageFolder, webSources] = process.argv.slice(2);
// What the next build's page holds in its head, and the first build's does not.
const NEW_BUILD_MARK = '<meta name="build" content="next">';

// A build that differs from the first in its page, with its own service worker.
function makeNextBuild(folder) {
  const next = path.join(folder, "next");
  fs.cpSync(path.join(folder, "first"), next, {recursive: true});
  const page = path.join(next, "index.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<head>", "<head>" + NEW_BUILD_MARK));
  const written = childProcess.spawnSync("cmake", [`-DPAGE_DIR=${next}`,
      `-DTEMPLATE=${path.join(webSources, "service_worker.js")}`, "-P",
      path.join(webSources, "write_service_worker.cmake")], {encoding: "utf8"});
  if (written.status !== 0) throw new Error("cannot write the next build's service worker: " + written.stderr);
}

async function main() {
  await withScratch(async (scratch) => {
    fs.cpSync(pageFolder, path.join(scratch, "first"), {recursive: true});
    let served = "first";
    const route = (name) => "/" + served + name;
    const profile = path.join(scratch, "profile");
    await inBrowser({folder: scratch, route, profile}, async ({url, browser: context, newPage}) => {
      const visit = async () => {
        const page = await newPage();
        await page.goto(url);
        await firstFrameShown(page);
        return page;
      };
      const page = await visit();
      // Every file of the build but the worker itself, and "./" for the page.
      const files = fs.readdirSync(pageFolder).length;
      const kept = await poll("the service worker to keep the build", async () => {
        const found = Object.entries(await cacheContents(page));
        return found.length === 1 && found[0][1].length === files ? found[0] : null;
      });
      console.log(`the service worker keeps ${kept[1].length} addresses in ${kept[0]}`);

      const session = await context.newCDPSession(page);
      const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
      if (installabilityErrors.length > 0) {
        throw new Error("Chromium finds the page not installable: " + JSON.stringify(installabilityErrors));
      }
      console.log("Chromium finds no installability error");

      await context.setOffline(true);
      await page.reload();
      await firstFrameShown(page);
      const offline = await page.evaluate(() => navigator.serviceWorker.controller !== null);
      if (!offline) throw new Error("the reload was not served by the service worker");
      console.log("with the network off, a reload showed the title from the cache");
      await context.setOffline(false);

      makeNextBuild(scratch);
      served = "next";
      await page.close();
      // The first visit after the new build finds the new worker and lets it fill its cache; the
      // old build plays on until its last page goes.
      const updating = await visit();
      await poll("the next build's cache", async () => Object.keys(await cacheContents(updating)).length === 2);
      await updating.close();
      const updated = await poll("a visit that shows the next build", async () => {
        const next = await visit();
        const shown = await next.evaluate(() => document.querySelector("meta[name=build]") !== null);
        const names = Object.keys(await cacheContents(next));
        if (shown && names.length === 1 && !names.includes(kept[0])) return names[0];
        await next.close();
        return null;
      });
      console.log(`the next build replaced the first as a whole: only ${updated} is left`);
    });
  });
}

run(main);
