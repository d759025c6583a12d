'use strict';
// The web page's figures, one a line:
//   node bench/web_bench.cjs PAGE PICTURES [LOADS]
// its size gzip-compressed; the time from navigation to its first exact
// frame in headless Chromium, over LOADS loads (15 by default) from
// http://127.0.0.1; and at the start pace the passes a second and how busy
// the page's main thread is. Needs NODE_PATH to hold puppeteer-core (the
// release tree installs it in build/release/tests/web/driver/node_modules).

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('../tests/web/browser.cjs');

const [pageFile, pictureFolder, loadsArgument] = process.argv.slice(2);
const loads = Number(loadsArgument || 15);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const spread = (values, digits = 0) =>
  `median ${median(values).toFixed(digits)}, ${Math.min(...values).toFixed(digits)} to ` +
  `${Math.max(...values).toFixed(digits)}`;

async function main() {
  const page = fs.readFileSync(pageFile);
  const gzip = zlib.gzipSync(page, { level: 9 }).length;
  console.log(`web page: ${page.length} bytes, ${(gzip / 1024).toFixed(1)} KiB gzip-compressed ` +
              `(${gzip} bytes, gzip -9), one file: ${path.basename(pageFile)}`);

  const frames = web.framePictures(pictureFolder);
  const server = await web.servePage(pageFile);
  const chromium = await web.launch('chromium');
  try {
    // The first frame: the frame callback that drew it, and the next one,
    // by which that frame has gone to the screen. Times from the start of
    // the navigation.
    const drawn = [];
    const presented = [];
    for (let i = 0; i < loads; ++i) {
      const viewer = await web.openViewer(chromium.browser, server.url);
      await viewer.page.evaluate(() => new Promise((resolve) => {
        const wait = () => (window.quorvaneDrawRecord.draws.length > 0 ? resolve() : setTimeout(wait, 5));
        wait();
      }));
      const first = (await web.drawsSoFar(viewer.page, frames))[0];
      if (first.entry !== 0) {
        throw new Error(`the first picture drawn is not frames(0) exactly (entry ${first.entry})`);
      }
      const next = await viewer.page.evaluate(() => window.quorvaneDrawRecord.frameAfterFirst);
      drawn.push(first.time);
      presented.push(next);
      if (viewer.errors.length > 0) {
        throw new Error(viewer.errors.join('\n'));
      }
      await viewer.page.close();
    }
    console.log(`web first exact frame, headless Chromium, ${loads} loads over http://127.0.0.1: ` +
                `drawn ${spread(drawn)} ms after navigation, on screen by ${spread(presented)} ms`);

    // The start pace: ten seconds with no input.
    const viewer = await web.openViewer(chromium.browser, server.url);
    const session = await viewer.page.createCDPSession();
    await session.send('Performance.enable');
    await web.waitForDraws(viewer.page, frames, (d) => d.length >= 3, 'the start');
    const metric = async () => {
      const { metrics } = await session.send('Performance.getMetrics');
      const value = (name) => metrics.find((m) => m.name === name).value;
      return { busy: value('TaskDuration'), at: value('Timestamp') };
    };
    const before = await metric();
    const drawsBefore = (await web.drawsSoFar(viewer.page, frames)).length;
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const afterwards = await metric();
    const passes = (await web.drawsSoFar(viewer.page, frames)).length - drawsBefore;
    const seconds = afterwards.at - before.at;
    const share = (100 * (afterwards.busy - before.busy)) / seconds;
    console.log(`web start pace, headless Chromium: ${(passes / seconds).toFixed(2)} passes a second, ` +
                `main thread busy ${share.toFixed(2)} % of ${seconds.toFixed(1)} s`);
    await viewer.page.close();
  } finally {
    await chromium.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
