// The page on the screens people use: a HiDPI laptop and phones and tablets (touch, device
// scale 2), drawn whole and readable, with the keys a touch keyboard lacks, and a sound
// button that says what it does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, waitForScreen, screenRows, sleep } from './browser.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 };
const touch = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

async function openSession(options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(server.address);
  await page.waitForFunction(() => document.getElementById('connection').textContent === 'connected');
  return { context, page };
}

// Where the screen's text says ink should be, and where the screenshot has it, in CSS pixels.
async function inkAndText(page) {
  const layout = await page.evaluate(() => {
    const box = document.querySelector('.xterm-screen').getBoundingClientRect();
    const webgl = Array.from(document.querySelectorAll('.xterm-screen canvas')).find((c) => c.getContext('webgl2'));
    return {
      box: { left: box.left, top: box.top, width: box.width, height: box.height },
      area: document.getElementById('screen-area').getBoundingClientRect().toJSON(),
      ratio: devicePixelRatio,
      canvas: webgl ? { width: webgl.width, height: webgl.height, css: webgl.getBoundingClientRect().toJSON() } : null,
    };
  });
  const rows = await screenRows(page);
  const inked = rows.map((row, r) => ({ r, first: row.search(/\S/), last: row.length - 1 })).filter((x) => x.first >= 0);
  const cell = { width: layout.box.width / 80, height: layout.box.height / 25 };
  const text = {
    left: layout.box.left + Math.min(...inked.map((x) => x.first)) * cell.width,
    right: layout.box.left + (Math.max(...inked.map((x) => x.last)) + 1) * cell.width,
    top: layout.box.top + inked[0].r * cell.height,
    bottom: layout.box.top + (inked[inked.length - 1].r + 1) * cell.height,
  };
  // The screenshot is decoded by the browser; ink is any pixel clearly brighter than the
  // black background, looked for in the whole of the screen's area.
  const png = (await page.screenshot()).toString('base64');
  const ink = await page.evaluate(async ({ png, area, ratio }) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const x0 = Math.round(area.left * ratio);
    const y0 = Math.round(area.top * ratio);
    const width = Math.round(area.width * ratio);
    const height = Math.round(area.height * ratio);
    const { data } = context.getImageData(x0, y0, width, height);
    let left = Infinity; let right = -Infinity; let top = Infinity; let bottom = -Infinity;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const i = (y * width + x) * 4;
        if (data[i] + data[i + 1] + data[i + 2] > 180) {
          left = Math.min(left, x); right = Math.max(right, x + 1);
          top = Math.min(top, y); bottom = Math.max(bottom, y + 1);
        }
      }
    }
    const css = (v, o) => (v + o) / ratio;
    return { left: css(left, x0), right: css(right, x0), top: css(top, y0), bottom: css(bottom, y0) };
  }, { png, area: layout.area, ratio: layout.ratio });
  return { ...layout, cell, text, ink };
}

// The ink lies inside the screen's box, centred where the text is, and as large as the text.
function assertDrawnWhole({ box, cell, text, ink, ratio, canvas }, what) {
  const say = `${what}: ink ${JSON.stringify(ink)}, text ${JSON.stringify(text)}, box ${JSON.stringify(box)}`;
  assert.ok(ink.left >= box.left - 1 && ink.right <= box.left + box.width + 1
    && ink.top >= box.top - 1 && ink.bottom <= box.top + box.height + 1, `inside the box; ${say}`);
  const centre = (a, b) => (a + b) / 2;
  assert.ok(Math.abs(centre(ink.left, ink.right) - centre(text.left, text.right)) < cell.width / 2, `centred across; ${say}`);
  assert.ok(Math.abs(centre(ink.top, ink.bottom) - centre(text.top, text.bottom)) < cell.height / 2, `centred down; ${say}`);
  assert.ok(Math.abs((ink.right - ink.left) - (text.right - text.left)) < 2 * cell.width, `as wide as the text; ${say}`);
  assert.ok(Math.abs((ink.bottom - ink.top) - (text.bottom - text.top)) < 2 * cell.height, `as high as the text; ${say}`);
  // Sharp: the WebGL renderer draws one of its pixels to each device pixel, from a corner
  // on a whole device pixel.
  assert.ok(canvas, `${what}: drawn by the WebGL renderer`);
  assert.deepEqual([canvas.width, canvas.height], [Math.round(canvas.css.width * ratio), Math.round(canvas.css.height * ratio)], what);
  assert.equal(canvas.css.left * ratio, Math.round(canvas.css.left * ratio), `${what}: on a device pixel across`);
  assert.equal(canvas.css.top * ratio, Math.round(canvas.css.top * ratio), `${what}: on a device pixel down`);
  assert.ok(cell.height >= 11, `${what}: readable rows (${cell.height} px)`);
}

// A key typed while the title is still being written brings the main menu too.
async function mainMenu(page) {
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await sleep(300);  // the cursor and the last frame drawn
}

test('at device scale 2 the main menu is drawn whole and centred, on a laptop, a tablet and a phone held sideways', async () => {
  for (const [what, options] of [['1280 x 800 window', desktop], ['tablet 1024 x 700', touch(1024, 700)],
    ['phone sideways 915 x 412', touch(915, 412)]]) {
    const { context, page } = await openSession(options);
    await mainMenu(page);
    assertDrawnWhole(await inkAndText(page), what);
    assert.equal(await page.isVisible('#too-small'), false, what);
    await context.close();
  }
});

test('a phone held upright is asked to turn sideways, and then draws the screen', async () => {
  const { context, page } = await openSession(touch(412, 915));
  await page.waitForSelector('#too-small:not([hidden])');
  assert.match(await page.textContent('#too-small'), /turn the device sideways/);
  assert.equal(await page.$eval('#terminal', (t) => getComputedStyle(t).opacity), '0');
  // Keys still reach the program while the screen is not drawn.
  await mainMenu(page);
  await page.setViewportSize({ width: 915, height: 412 });
  await page.waitForSelector('#too-small', { state: 'hidden' });
  await sleep(300);
  assertDrawnWhole(await inkAndText(page), 'turned sideways');
  await context.close();
});

// The physical key's name (as the browser names it) for each on-screen key.
const physical = { Esc: 'Escape', Backspace: 'Backspace', Left: 'ArrowLeft', Enter: 'Enter', 'Ctrl+Break': 'Control+c',
  ...Object.fromEntries(Array.from({ length: 10 }, (_, i) => [`F${i + 1}`, `F${i + 1}`])) };

test('each on-screen key sends the bytes of its physical key, and a tap on the screen brings up the keyboard', async () => {
  const { context, page } = await openSession(touch(915, 412));
  // Key messages are recorded and held back from the server from here on, so that no key
  // (Ctrl+Break least of all) changes the session under the test.
  await page.evaluate(() => {
    window.keysSent = [];
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function hold(data) {
      if (data instanceof Uint8Array && data[0] === 2) window.keysSent.push(Array.from(data.subarray(1)));
      else send.call(this, data);
    };
  });
  assert.equal(await page.isVisible('#keys'), true, 'shown at first on a touch screen');
  await page.tap('#terminal');
  const focused = () => page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea'));
  assert.equal(await focused(), true, 'the terminal takes the focus, which brings up the keyboard');
  const names = await page.$$eval('#keys button', (buttons) => buttons.map((b) => b.dataset.key));
  assert.deepEqual(names.sort(), Object.keys(physical).sort());
  const sent = () => page.evaluate(() => window.keysSent.splice(0));
  for (const name of names) {
    await page.keyboard.press(physical[name]);
    const fromKey = await sent();
    await page.tap(`#keys button[data-key="${name}"]`);
    const fromButton = await sent();
    assert.ok(fromKey.length === 1 && fromKey[0].length > 0, `${name}: the physical key sends ${JSON.stringify(fromKey)}`);
    assert.deepEqual(fromButton, fromKey, name);
    assert.equal(await focused(), true, `${name}: the keyboard stays up`);
  }
  await context.close();
});

const key = (page, name) => page.tap(`#keys button[data-key="${name}"]`);

test('a site typed on a phone and edited with the on-screen Backspace, Left and Esc', async () => {
  const { context, page } = await openSession(touch(915, 412));
  await page.tap('#terminal');
  await mainMenu(page);
  await page.keyboard.type('3');
  await waitForScreen(page, 'SATELLITE INFORMATION');
  await page.keyboard.type('4');
  await waitForScreen(page, 'DO YOU WANT THE PRINTER');
  await page.keyboard.type('2');
  await waitForScreen(page, 'WHICH SATELLITES');
  await page.keyboard.type('2');
  await waitForScreen(page, /^CITY$/m);  // a row's trailing blanks are not read
  const row = async (r) => (await screenRows(page))[r - 1];
  await page.keyboard.type('DENVRE');
  await key(page, 'Backspace');
  await key(page, 'Backspace');
  await waitForScreen(page, /^CITY DENV$/m);
  await page.keyboard.type('ER');
  await key(page, 'Enter');
  await waitForScreen(page, /^STATE$/m);
  await page.keyboard.type('TEXAS');
  await waitForScreen(page, /^STATE TEXAS$/m);
  await key(page, 'Esc');
  await waitForScreen(page, /^STATE$/m);
  await page.keyboard.type('CO');
  await key(page, 'Enter');
  const answers = [['SITE LATITUDE DEGREES (NORTH / SOUTH)', '40'], ['MINUTES', '35'], ['SECONDS', '0'],
    ['SITE LONGITUDE DEGREES (EAST / WEST)', '-74'], ['MINUTES', '0'], ['SECONDS', '0'],
    ['MAGNETIC DECLINATION (+ EAST) (- WEST)', '10']];
  const literally = (text) => text.replace(/[()+/]/g, '\\$&');
  for (const [index, [prompt, answer]] of answers.entries()) {
    await waitForScreen(page, new RegExp(`^${literally(prompt)}$`, 'm'));
    await page.keyboard.type(answer);
    if (index === 1) {  // 35 made 30: the Left key takes back a character as Backspace does
      await key(page, 'Left');
      await page.keyboard.type('0');
    }
    const typed = new RegExp(`^${literally(prompt)} ${index === 1 ? '30' : answer}$`, 'm');
    if (index < answers.length - 1) await waitForScreen(page, typed);  // the last is followed by the report at once
    await key(page, 'Enter');
  }
  await waitForScreen(page, 'THESE ARE THE KU BAND SATELLITES');
  assert.match(await row(1), /^LATITUDE +40\.00 DEGREES +30\.00 MIN +0\.00 SEC +FOR --- DENVER$/);
  assert.match(await row(2), /^LONGITUDE +-74\.00 DEGREES +0\.00 MIN +0\.00 SEC +CO$/);
  await context.close();
});

test('the sound button names what it does and the status says what is', async () => {
  const { context, page } = await openSession(touch(1024, 700));
  const words = () => page.evaluate(() => [document.getElementById('sound').textContent,
    document.getElementById('sound-state').textContent]);
  assert.deepEqual(await words(), ['Turn sound on', 'sound off']);
  await page.tap('#sound');
  await page.waitForFunction(() => document.getElementById('sound-state').textContent === 'sound on');
  assert.deepEqual(await words(), ['Turn sound off', 'sound on']);
  await page.tap('#sound');
  await page.waitForFunction(() => document.getElementById('sound-state').textContent === 'sound off');
  assert.deepEqual(await words(), ['Turn sound on', 'sound off']);
  await context.close();
});
