'use strict';
// The viewer's web page in a real browser, as a user would drive it:
//   node browser_suite.cjs chromium|firefox http|file PAGE PICTURES [SCREENSHOTS]
// PAGE is quorvane.html, PICTURES the folder of the 36 frame pictures, and
// SCREENSHOTS, where given, a folder for pictures of the page.

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const web = require('./browser.cjs');

const [browserName, origin, pageFile, pictureFolder, screenshotFolder] = process.argv.slice(2);
const frames = web.framePictures(pictureFolder);
const endedLine = 'The viewer has ended. A click or Enter starts it again from the start values.';
const startPassTime = 100.0001;  // 1000001 counts at 100 ns

let browser;
let server;
let url;

before(async () => {
  browser = await web.launch(browserName);
  if (origin === 'http') {
    server = await web.servePage(pageFile);
    url = server.url;
  } else {
    url = pathToFileURL(path.resolve(pageFile)).href;
  }
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const l = (entry) => entry % 18;
const liftSet = (entry) => (entry >= 18 ? 1 : 0);
const entryOf = (frame, set) => (((frame % 18) + 18) % 18) + 18 * set;

// One viewer page for a test; every test ends by checking that the page
// raised no script error.
async function withViewer(body, viewport) {
  const viewer = await web.openViewer(browser.browser, url, viewport);
  try {
    await body(viewer.page);
    assert.deepEqual(viewer.errors, [], 'no script error');
  } finally {
    await viewer.page.close();
  }
}

const draws = (page) => web.drawsSoFar(page, frames);
const waitFor = (page, done, what) => web.waitForDraws(page, frames, done, what);

// Does `act`, then waits until the draws after it satisfy `done(fresh,
// last)`: `fresh` the draws since, `last` the one before them.
async function drawsAfter(page, act, done, what) {
  const before = await draws(page);
  const last = before[before.length - 1];
  await act();
  const all = await waitFor(page, (d) => d.length > before.length && done(d.slice(before.length), last), what);
  return { fresh: all.slice(before.length), last };
}

// The frame-index steps from `last` through `fresh`, modulo 18.
const steps = (fresh, last) =>
  fresh.map((d, i) => (((l(d.entry) - l((i === 0 ? last : fresh[i - 1]).entry)) % 18) + 18) % 18);

// A run command from a stopped state: the pass that takes it moves two
// frames, the next one more.
async function expectRun(page, act, step, what) {
  const { fresh, last } = await drawsAfter(page, act, (d) => d.length >= 2, what);
  assert.equal(fresh[0].entry, entryOf(l(last.entry) + 2 * step, liftSet(last.entry)), `${what}: two frames`);
  assert.equal(fresh[1].entry, entryOf(l(last.entry) + 3 * step, liftSet(last.entry)), `${what}: then one`);
}

// A stop command, then the lift switch as a probe: the other lift setting's
// first frame has the frame index of the frame before it, as the animation
// stands. (A run going on would have moved it.)
async function expectStop(page, act, probe, what) {
  const before = (await draws(page)).length;
  await act();
  await probe();
  const switchAt = (d) =>
    d.findIndex((x, i) => i >= before && i > 0 && liftSet(x.entry) !== liftSet(d[i - 1].entry));
  const all = await waitFor(page, (d) => switchAt(d) >= 0, what);
  const i = switchAt(all);
  assert.equal(l(all[i].entry), l(all[i - 1].entry), `${what}: stopped on its frame`);
}

async function pressKey(page, key) {
  if (key === '+' || key === '*') {
    await page.keyboard.down('Shift');
    await page.keyboard.press(key === '+' ? 'Equal' : 'Digit8');
    await page.keyboard.up('Shift');
  } else {
    await page.keyboard.press({ '-': 'Minus', '/': 'Slash', ',': 'Comma', '.': 'Period' }[key] || key);
  }
}

// Where box pixel (x, y) is on the page, in CSS pixels.
async function boxPoint(page, x, y) {
  const r = await page.$eval('#box', (box) => {
    const b = box.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + ((x + 0.5) * r.width) / 264, y: r.top + ((y + 0.5) * r.height) / 312 };
}

async function expectEnded(page) {
  await page.waitForFunction((line) => document.getElementById('state').textContent === line,
                             { polling: 50, timeout: 20000 }, endedLine);
  assert.deepEqual(await web.boxOnScreen(page, frames, 1), { cleared: true }, 'the box is cleared');
  assert.ok(await page.$$eval('#commands button', (all) => all.every((b) => b.disabled)),
            'the command buttons rest');
}

// A new run after the end: the start-up's frame, then the next ones.
async function expectStartedAgain(page, act) {
  const { fresh } = await drawsAfter(page, act, (d) => d.length >= 3, 'a new run');
  assert.deepEqual(fresh.slice(0, 3).map((d) => d.entry), [0, 1, 2], 'from the start values');
  assert.equal(await page.$eval('#state', (p) => p.textContent), '');
}

test('shows an exact frame at once, then the frames forward at the start pace', async () => {
  await withViewer(async (page) => {
    const first = await waitFor(page, (d) => d.length >= 1, 'the first frame');
    assert.equal(first[0].entry, 0, 'the start-up shows frames(0)');
    const shown = await web.boxOnScreen(page, frames, 1);
    assert.ok(shown.entry !== undefined, `a frame exactly on screen: ${JSON.stringify(shown)}`);
    assert.ok(shown.entry < 18, 'in the large lift setting');

    const d = await waitFor(page, (all) => all.length >= 12, 'eleven passes');
    assert.deepEqual(d.slice(0, 12).map((x) => x.entry), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    // Each pass comes no sooner than its count's time from the first pass on,
    // and in the first frame callback once the pass before it has had that
    // time: the callback before it came sooner.
    const callbacks = await web.frameTimes(page);
    for (let i = 2; i < 12; ++i) {
      assert.ok(d[i].time - d[1].time >= (i - 1) * startPassTime - 0.01,
                `pass ${i} came ${d[i].time - d[1].time} ms after the first`);
      assert.ok(callbacks[d[i].frame - 1] < d[i - 1].time + startPassTime,
                `pass ${i} waited a refresh longer than its time`);
    }

    if (screenshotFolder && browserName === 'chromium' && origin === 'http') {
      const around = await page.$eval('main', (main) => {
        const r = main.getBoundingClientRect();
        return { x: r.left - 8, y: 0, width: r.width + 16, height: r.bottom + 8 };
      });
      await page.screenshot({ path: path.join(screenshotFolder, 'web-page.png'), clip: around });
    }
  });
});

test('each key command acts on the next pass, the keypad keys too', async () => {
  await withViewer(async (page) => {
    const space = () => pressKey(page, ' ');
    await waitFor(page, (d) => d.length >= 2, 'the start');
    // "-" in the start-up run: two frames back on the pass that takes it,
    // then one a pass.
    await drawsAfter(page, () => pressKey(page, '-'), (d, last) => {
      const s = steps(d, last);
      const jump = s.indexOf(16);
      return jump >= 0 && s.length > jump + 1 && s[jump + 1] === 17;
    }, 'the backward run');
    await expectStop(page, () => pressKey(page, '/'), space, '/ during the backward run');
    // Stopped: "." steps one frame forward and "/" one back, once each.
    for (const [key, step] of [['.', 1], ['/', 17]]) {
      const { fresh, last } = await drawsAfter(page, () => pressKey(page, key), (d) => d.length >= 1, key);
      assert.deepEqual(steps(fresh, last), [step], `${key} steps one frame`);
    }
    await expectRun(page, () => pressKey(page, '+'), 1, '+ from stopped');
    await expectStop(page, () => pressKey(page, '*'), space, '* during the forward run');
    await expectRun(page, () => pressKey(page, ','), 1, ', from stopped');
    await expectStop(page, () => pressKey(page, '.'), space, '. during the forward run');
    await expectRun(page, () => page.keyboard.press('NumpadSubtract'), -1, 'keypad - from stopped');
    await expectStop(page, () => page.keyboard.press('NumpadDivide'), space, 'keypad / in the backward run');
    await expectRun(page, () => page.keyboard.press('NumpadAdd'), 1, 'keypad + from stopped');
    await expectStop(page, () => page.keyboard.press('NumpadMultiply'), space, 'keypad * in the forward run');
  });
});

test('the pointer over the picture sets the pace', async () => {
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    const corner = await boxPoint(page, 2, 2);  // X = 0 there: a pacing count of 0
    const moves = () => page.evaluate(() => window.quorvaneDrawRecord.moves);
    const movesBefore = await moves();
    await page.mouse.move(corner.x, corner.y);
    await page.waitForFunction((n) => window.quorvaneDrawRecord.moves > n, { polling: 10 }, movesBefore);
    // The move has reached the page: the next pass takes it, and after that
    // pass comes one in every frame callback, however fast the browser makes them.
    const { fresh } = await drawsAfter(page, async () => {}, (d) => d.length >= 21,
                                       'twenty passes at the pointer pace');
    const run = fresh.slice(0, 20);
    assert.deepEqual(steps(run.slice(1), run[0]), Array(19).fill(1), 'forward, a frame a pass');
    assert.deepEqual(run.slice(1).map((d, i) => d.frame - run[i].frame), Array(19).fill(1),
                     'a pass in every frame callback');
  });
});

test('a click enters mouse-drive mode, moves up and down step the frames, a click leaves it', async () => {
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    const at = async (y) => boxPoint(page, 130, y);
    let p = await at(100);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.up();
    const move = async (y) => {
      p = await at(y);
      await page.mouse.move(p.x, p.y);
    };
    // Down: a step forward, which in the start-up run also stops it.
    await drawsAfter(page, () => move(120), (d) => d.length >= 1, 'a move down');
    // Up steps back (which no run does), down forward, one frame a move.
    for (const [y, step] of [[110, 17], [125, 1], [124, 17]]) {
      const { fresh, last } = await drawsAfter(page, () => move(y), (d) => d.length >= 1, `a move to ${y}`);
      assert.deepEqual(steps(fresh, last), [step], `a move to ${y}`);
    }
    await expectStop(page, async () => {}, () => pressKey(page, ' '), 'after the moves');
    // Leaving the mode puts back the start-up run from before it.
    const { fresh, last } = await drawsAfter(page, async () => {
      await page.mouse.down();
      await page.mouse.up();
    }, (d) => d.length >= 2, 'the run again');
    assert.deepEqual(steps(fresh.slice(0, 2), last), [1, 1]);
  });
});

// Presses twice at `p` with `pressTwice` and expects the end. The second
// press must reach the page within the double-click time of the first (half
// a second); where a loaded machine made it later, the two were two clicks,
// and it tries again.
async function expectDoubleEnds(page, p, pressTwice) {
  for (let attempt = 1; ; ++attempt) {
    const presses = (await page.evaluate(() => window.quorvaneDrawRecord.presses)).length;
    await pressTwice(p);
    const [first, second] = await page.evaluate((n) => window.quorvaneDrawRecord.presses.slice(n), presses);
    if (second - first < 500 || attempt === 5) {
      assert.ok(second - first < 500, `the presses came ${second - first} ms apart, five times over`);
      await expectEnded(page);
      return;
    }
    // The next press must not make a double-click with this one.
    await page.waitForFunction((t) => performance.now() > t + 500, { polling: 50 }, second);
  }
}

test('a double-click ends and a click starts again; ESC ends and Enter starts again', async () => {
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    const p = await boxPoint(page, 130, 150);
    await expectDoubleEnds(page, p, (at) => page.mouse.click(at.x, at.y, { count: 2 }));
    await expectStartedAgain(page, () => page.mouse.click(p.x, p.y));
    await page.keyboard.press('Escape');
    await expectEnded(page);
    await expectStartedAgain(page, () => page.keyboard.press('Enter'));
  });
});

test('a double tap ends as a double-click does', async () => {
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    const p = await boxPoint(page, 100, 100);
    await expectDoubleEnds(page, p, async (at) => {
      await page.touchscreen.tap(at.x, at.y);
      await page.touchscreen.tap(at.x, at.y);
    });
  });
});

test('the buttons under the box send the keys the title lists', async () => {
  await withViewer(async (page) => {
    const buttons = await page.$$eval('#commands button', (all) =>
      all.map((b) => ({ text: b.textContent, label: b.getAttribute('aria-label'), key: b.dataset.key })));
    assert.deepEqual(buttons.map((b) => b.text), ['SpaceBar', '+', '-', '/', '*', ',', '.', 'ESC']);
    assert.deepEqual(buttons.map((b) => Number(b.key)), [32, 43, 45, 47, 42, 44, 46, 27]);
    for (const b of buttons) {
      assert.ok(b.label.startsWith(`${b.text}: `) && b.label.length > b.text.length + 5,
                `${b.text} says what it does: ${b.label}`);
    }
    const press = (text) => page.click(`#commands button[data-key="${buttons.find((b) => b.text === text).key}"]`);
    const spaceBar = () => press('SpaceBar');
    await waitFor(page, (d) => d.length >= 2, 'the start');
    await drawsAfter(page, () => press('-'), (d, last) => steps(d, last).includes(16), 'the - button');
    await expectStop(page, () => press('/'), spaceBar, 'the / button');
    const { fresh, last } = await drawsAfter(page, () => press('.'), (d) => d.length >= 1, 'the . button');
    assert.deepEqual(steps(fresh, last), [1], 'the . button steps');
    await expectRun(page, () => press(','), 1, 'the , button');
    await expectStop(page, () => press('*'), spaceBar, 'the * button');
    await expectRun(page, () => press('+'), 1, 'the + button');
    await expectStop(page, () => press('.'), spaceBar, 'the . button in the run');
    await press('ESC');
    await expectEnded(page);
  });
});

test('crisp at two device pixels a pixel, and fits a phone 360 pixels wide', async () => {
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    assert.deepEqual(await page.$eval('#box', (b) => [b.width, b.height]), [528, 624]);
    const shown = await web.boxOnScreen(page, frames, 2);
    assert.ok(shown.entry !== undefined, `a frame exactly, each pixel 2 x 2: ${JSON.stringify(shown)}`);
  }, { width: 800, height: 700, deviceScaleFactor: 2 });
  await withViewer(async (page) => {
    await waitFor(page, (d) => d.length >= 2, 'the start');
    const fit = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth,
      canvas: document.getElementById('box').width,
      css: document.getElementById('box').getBoundingClientRect().width,
    }));
    assert.deepEqual(fit, { scroll: 360, canvas: 792, css: 264 });
    const shown = await web.boxOnScreen(page, frames, 3);
    assert.ok(shown.entry !== undefined, `a frame exactly, each pixel 3 x 3: ${JSON.stringify(shown)}`);
    if (screenshotFolder && browserName === 'chromium' && origin === 'http') {
      await page.screenshot({ path: path.join(screenshotFolder, 'web-page-phone.png') });
    }
  }, { width: 360, height: 740, deviceScaleFactor: 3 });
});
