'use strict';
// What the browser suite and the web benchmark share: the system's Chromium
// and Firefox started through puppeteer-core, the page served from
// 127.0.0.1 or opened from disk, the frame pictures as the page must show
// them, and a record, made inside the page, of every picture the page draws
// into its display box.

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const browsers = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
};

// A scratch home and XDG folders for one browser, removed by `close`.
function scratchHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-web-'));
  const env = { ...process.env, HOME: home };
  for (const name of ['CONFIG', 'CACHE', 'DATA', 'STATE', 'RUNTIME']) {
    const folder = path.join(home, name.toLowerCase());
    fs.mkdirSync(folder, { mode: 0o700 });
    env[`XDG_${name}_${name === 'RUNTIME' ? 'DIR' : 'HOME'}`] = folder;
  }
  return { home, env };
}

// Starts `name` (chromium or firefox) headless; Chromium over CDP, Firefox
// over WebDriver BiDi. Chromium's sandbox cannot run as root, and only then
// is it turned off.
async function launch(name) {
  const { home, env } = scratchHome();
  const options = { executablePath: browsers[name], headless: true, env };
  if (name === 'firefox') {
    options.browser = 'firefox';
  } else {
    options.args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  }
  const browser = await puppeteer.launch(options);
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// Serves the one page file on 127.0.0.1, on a port of the system's choice.
async function servePage(file) {
  const body = fs.readFileSync(file);
  const server = http.createServer((request, response) => {
    if (request.url === '/' || request.url === '/quorvane.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(body);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/quorvane.html`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// The 36 frames as the box must show them, from the BMP files: for each, one
// byte a pixel, 1 for white, rows from the top.
function framePictures(folder) {
  const frames = [];
  for (let holder = 1; holder <= 36; ++holder) {
    const file = fs.readFileSync(path.join(folder, `image${String(holder).padStart(2, '0')}.bmp`));
    const pixels = new Uint8Array(260 * 310);
    for (let y = 0; y < 310; ++y) {
      const row = 62 + (309 - y) * 36;
      for (let x = 0; x < 260; ++x) {
        pixels[y * 260 + x] = (file[row + (x >> 3)] >> (7 - (x & 7))) & 1;
      }
    }
    frames.push(Buffer.from(pixels).toString('base64'));
  }
  return frames;
}

// Runs in the page before its own script: every picture drawn into the
// display box is recorded with the time and the picture. The page
// draws the shown picture again when the box is laid out anew (a resize); a
// draw of the picture already there is not a new one, unless the box was
// cleared in between.
function recordDraws() {
  const record = { draws: [], pictures: [], sources: [], onCanvas: null, frames: [] };
  window.quorvaneDrawRecord = record;
  // The presses (their times) and pointer moves as the page receives them.
  record.presses = [];
  record.moves = 0;
  window.addEventListener('pointerdown', (event) => record.presses.push(event.timeStamp), true);
  window.addEventListener('pointermove', () => ++record.moves, true);
  // The page's frame callbacks, each with its time (the same for every
  // callback of one refresh).
  const requestFrame = window.requestAnimationFrame.bind(window);
  let inCallback = false;
  window.requestAnimationFrame = (callback) => requestFrame((now) => {
    record.frames.push(now);
    inCallback = true;
    try {
      callback(now);
    } finally {
      inCallback = false;
    }
  });
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (...args) {
    if (this.canvas && this.canvas.id === 'box' && args[2] >= 260 && args[3] >= 300) {
      record.onCanvas = null;  // the interior filled: no picture
    }
    return fillRect.apply(this, args);
  };
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (source, ...rest) {
    if (this.canvas && this.canvas.id === 'box' && source !== record.onCanvas) {
      record.onCanvas = source;
      let index = record.sources.indexOf(source);
      if (index < 0) {
        index = record.sources.push(source) - 1;
      }
      // Drawn in one of the page's frame callbacks (its number and time) or
      // between them (no number, the time of the draw).
      const frame = inCallback ? record.frames.length - 1 : null;
      record.draws.push({ picture: index, frame, time: inCallback ? record.frames[frame] : performance.now() });
      if (record.draws.length === 1) {
        // The browser puts the drawing on screen at the end of the frame
        // callbacks of this refresh, or of the next where it was drawn
        // between them; when the frame callbacks after that refresh run, it
        // is on screen.
        const onScreen = () => {
          record.frameAfterFirst = performance.now();
        };
        requestFrame(inCallback ? onScreen : () => requestFrame(onScreen));
      }
    }
    return drawImage.call(this, source, ...rest);
  };
}

// A page of the viewer with its draws recorded and its script errors kept.
async function openViewer(browser, url, viewport = { width: 800, height: 700, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(`console error: ${message.text()}`);
    }
  });
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(recordDraws);
  await page.goto(url);
  return { page, errors };
}

// The draws so far, each as the frame-table entry (0..35) it showed, the
// number of the page's frame callback it came in (from 0) and that
// callback's time in milliseconds since the navigation began; `frames` from
// framePictures. A picture that is none of the 36 frames is entry -1.
async function drawsSoFar(page, frames) {
  const record = await page.evaluate(() => {
    // The pictures drawn for the first time since the last look, told by
    // their pixels (read here, not while the page draws).
    const r = window.quorvaneDrawRecord;
    for (let i = r.pictures.length; i < r.sources.length; ++i) {
      const source = r.sources[i];
      const data = source.getContext('2d').getImageData(0, 0, source.width, source.height).data;
      const bits = new Uint8Array(data.length / 4);
      for (let j = 0; j < bits.length; ++j) {
        bits[j] = data[4 * j] === 255 && data[4 * j + 1] === 255 && data[4 * j + 2] === 255 ? 1 : 0;
      }
      let text = '';
      for (let j = 0; j < bits.length; j += 8192) {
        text += String.fromCharCode.apply(null, bits.subarray(j, j + 8192));
      }
      r.pictures.push(btoa(text));
    }
    return { draws: r.draws, pictures: r.pictures };
  });
  const entries = record.pictures.map((picture) => frames.indexOf(picture));
  return record.draws.map((draw) => ({ entry: entries[draw.picture], frame: draw.frame, time: draw.time }));
}

// The times of the page's frame callbacks so far.
const frameTimes = (page) => page.evaluate(() => window.quorvaneDrawRecord.frames);

// Waits until `done(draws)` holds, polling; gives up after `seconds`.
async function waitForDraws(page, frames, done, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const draws = await drawsSoFar(page, frames);
    if (done(draws)) {
      return draws;
    }
    if (Date.now() > end) {
      throw new Error(`gave up waiting for ${what}; the draws: ${JSON.stringify(draws.map((d) => d.entry))}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
}

// A PNG screenshot as RGB pixels (8-bit RGB or RGBA, not interlaced, as the
// browsers write them).
function decodePng(png) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error(`unexpected PNG form: depth ${body[8]}, colour type ${body[9]}`);
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return { width, height, pixels };
}

module.exports = {
  browsers,
  decodePng,
  drawsSoFar,
  framePictures,
  frameTimes,
  launch,
  openViewer,
  servePage,
  waitForDraws,
};

// The window's interior as the page must show it, pixel by pixel in the
// box's own pixels: the two-tone sunken edge (the box's bottom lies below
// the window) around the interior.
const shades = {
  face: [0xef, 0xef, 0xef],
  light: [0xff, 0xff, 0xff],
  midlight: [0xca, 0xca, 0xca],
  dark: [0x9f, 0x9f, 0x9f],
  shadow: [0x76, 0x76, 0x76],
};

function edgeShade(x, y) {
  if (x === 263) return shades.light;
  if (x === 0 || y === 0) return shades.dark;
  if (x === 262) return shades.midlight;
  if (x === 1 || y === 1) return shades.shadow;
  return null;
}

// Reads the window's interior off the screen (a screenshot of the canvas)
// and says what it shows: { entry } for an exact frame (0..35), { cleared }
// for the box with no picture, or { wrong } with the first pixel that is
// neither. Each pixel must be `scale` x `scale` device pixels of one colour.
async function boxOnScreen(page, frames, scale) {
  const clip = await page.$eval('#box', (box) => {
    const r = box.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  // Within the viewport as it is: a capture beyond it would lay the page out anew.
  const shot = await page.screenshot({ clip, encoding: 'base64', captureBeyondViewport: false });
  const png = decodePng(Buffer.from(shot, 'base64'));
  if (png.width !== 264 * scale || png.height !== 312 * scale) {
    return { wrong: `the screenshot is ${png.width} x ${png.height} device pixels` };
  }
  const at = (x, y) => {
    const i = (y * png.width + x) * 3;
    return [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
  };
  const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
  // Every box pixel is a square of one colour.
  const colour = (x, y) => {
    const c = at(x * scale, y * scale);
    for (let dy = 0; dy < scale; ++dy) {
      for (let dx = 0; dx < scale; ++dx) {
        if (!same(at(x * scale + dx, y * scale + dy), c)) return null;
      }
    }
    return c;
  };
  for (let y = 0; y < 312; ++y) {
    for (let x = 0; x < 264; ++x) {
      const shade = edgeShade(x, y);
      if (shade && !same(colour(x, y) || [], shade)) {
        return { wrong: `edge pixel (${x}, ${y}) is ${colour(x, y)}, expected ${shade}` };
      }
    }
  }
  const interior = new Uint8Array(260 * 310);
  let faces = 0;
  for (let y = 0; y < 310; ++y) {
    for (let x = 0; x < 260; ++x) {
      const c = colour(x + 2, y + 2);
      if (!c) return { wrong: `interior pixel (${x}, ${y}) is not one colour across its device pixels` };
      if (same(c, shades.face)) ++faces;
      else if (same(c, [255, 255, 255])) interior[y * 260 + x] = 1;
      else if (!same(c, [0, 0, 0])) return { wrong: `interior pixel (${x}, ${y}) is ${c}` };
    }
  }
  if (faces === 260 * 310) return { cleared: true };
  if (faces > 0) return { wrong: `${faces} interior pixels show the box's face among a picture` };
  const entry = frames.indexOf(Buffer.from(interior).toString('base64'));
  return entry >= 0 ? { entry } : { wrong: 'the interior is black and white but none of the 36 frames' };
}

module.exports.boxOnScreen = boxOnScreen;
