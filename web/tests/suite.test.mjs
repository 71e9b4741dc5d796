// The suite in a real browser, screen for screen as in a terminal: each tab its own
// session, a reload finds its session again, a closed tab leaves no program behind.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, waitForScreen, screenText, sessionProcesses, sleep } from './browser.mjs';

let server;
let browser;

before(async () => {
  // Started in the C locale: the page's terminal is UTF-8 whatever the server's locale is.
  server = await startServer(['--reattach-seconds', '3'], { LANG: 'C', LC_ALL: 'C' });
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function openSuite(context = browser) {
  const page = await context.newPage({ viewport: { width: 1024, height: 720 } });
  await page.goto(server.address);
  await waitForScreen(page, 'Press any key to start the program');
  return page;
}

async function toMainMenu(page) {
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
}

test('the title, then the main menu, and the key left the address bar', async () => {
  const page = await openSuite();
  assert.equal(new URL(page.url()).hash, '');
  assert.match(await screenText(page), /╔═+╗/);
  await toMainMenu(page);
  const rows = (await screenText(page)).split('\n');
  assert.equal(rows.length, 25);
  assert.ok(rows.some((r) => r.includes('3  =  SATELLITE  INFO')));
  assert.equal(await page.textContent('#connection'), 'connected');
  await page.close();
});

test('a wrong key at the menu: its 42 tones arrive back to back with their lengths', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  // Headless chromium runs with the autoplay policy lifted, so "Sound on" needs no gesture.
  await page.click('#sound');
  await page.waitForFunction(() => document.getElementById('sound-state').textContent === 'sound on');
  await page.keyboard.press('9');
  await page.waitForFunction(() => window.zenolaTones.length >= 42, null, { timeout: 10000 });
  const tones = await page.evaluate(() => window.zenolaTones);
  assert.equal(tones.length, 42);
  const fineTick = 2048 / 1193182;
  for (let i = 0; i < tones.length; i++) {
    assert.ok(Math.abs(tones[i].stop - tones[i].start - 6 * fineTick) < 1e-6, `tone ${i} lasts 6 fine ticks`);
    if (i > 0) assert.ok(Math.abs(tones[i].start - tones[i - 1].stop) < 1e-6, `tone ${i} follows the one before`);
  }
  assert.ok(Math.abs(tones[0].hz - 1193182 / 1909) < 0.01);
  await page.close();
});

test('tones before "Sound on" are dropped, not queued', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  await page.keyboard.press('9');
  await sleep(1500);  // the warble has sounded meanwhile
  await page.click('#sound');
  await page.waitForFunction(() => document.getElementById('sound-state').textContent === 'sound on');
  await sleep(300);
  assert.equal(await page.evaluate(() => window.zenolaTones.length), 0);
  await page.close();
});

test('two tabs are two sessions with screens of their own', async () => {
  const context = await browser.newContext();
  const first = await openSuite(context);
  const second = await openSuite(context);
  await toMainMenu(first);
  assert.match(await screenText(second), /Press any key to start the program/);
  await toMainMenu(second);
  await first.keyboard.press('3');
  await waitForScreen(first, 'SATELLITE INFORMATION');
  assert.match(await screenText(second), /ENTER  YOUR  SELECTION/);
  assert.notEqual(await first.evaluate(() => sessionStorage.getItem('zenola.session')),
    await second.evaluate(() => sessionStorage.getItem('zenola.session')));
  await context.close();
});

test('a reload finds its session again, whole screen redrawn', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  await page.keyboard.press('3');
  const before = await waitForScreen(page, 'SATELLITE INFORMATION');
  const id = await page.evaluate(() => sessionStorage.getItem('zenola.session'));
  await page.reload();
  const after = await waitForScreen(page, 'SATELLITE INFORMATION');
  assert.equal(after, before);
  assert.equal(await page.evaluate(() => sessionStorage.getItem('zenola.session')), id);
  // And it goes on from there: the keys reach the same tool.
  await page.keyboard.press('5');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.close();
});

test('a closed tab leaves no program running once its session gives up waiting', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  await page.keyboard.press('3');
  await waitForScreen(page, 'SATELLITE INFORMATION');
  const before = await sessionProcesses(server);
  assert.ok(before.some((p) => p.name === 'ORBENTA.EXE'), JSON.stringify(before));
  await page.close();
  // This server waits 3 s for a page to come back (30 s by default).
  const deadline = Date.now() + 12000;
  let left = before;
  while (Date.now() < deadline) {
    const ids = new Set(before.map((p) => p.pid));
    left = (await sessionProcesses(server)).filter((p) => ids.has(p.pid));
    if (!left.length) break;
    await sleep(200);
  }
  assert.deepEqual(left, []);
});

test('function keys, Esc and the Ctrl+Break button reach the program', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  // At the main menu every other key warbles and shows the prompt again: the menu stays.
  for (const key of ['F1', 'F10', 'Escape']) await page.keyboard.press(key);
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.keyboard.press('3');
  await waitForScreen(page, 'SATELLITE INFORMATION');
  await page.keyboard.press('1');
  await waitForScreen(page, /PRINTER/);
  await page.click('#break');
  // Ctrl+Break ends the tool at the key it waits for; the launcher's menu comes back.
  await page.keyboard.press('1');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.close();
});

test('Ctrl+C ends the server and every session with it', async () => {
  const own = await startServer();
  const page = await browser.newPage();
  await page.goto(own.address);
  await waitForScreen(page, 'Press any key to start the program');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.keyboard.press('3');
  await waitForScreen(page, 'SATELLITE INFORMATION');
  const programs = await sessionProcesses(own);
  assert.ok(programs.some((p) => p.name === 'ORBENTA.EXE'));
  const exit = await own.stop('SIGINT');
  assert.deepEqual(exit, { code: 0, sig: null });
  const alive = programs.filter((p) => {
    try { process.kill(p.pid, 0); return true; } catch { return false; }
  });
  assert.deepEqual(alive, []);
  await page.close();
});

test('the 80 x 25 grid is scaled to the window by its font, never given more columns', async () => {
  const sizes = [];
  for (const viewport of [{ width: 800, height: 500 }, { width: 1600, height: 1000 }]) {
    const page = await browser.newPage({ viewport });
    await page.goto(server.address);
    await waitForScreen(page, 'Press any key to start the program');
    await sleep(300);
    sizes.push(await page.evaluate(() => {
      const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
      const area = document.getElementById('screen-area').getBoundingClientRect();
      const rows = document.querySelectorAll('.xterm-accessibility-tree > div').length;
      return { width: screen.width, height: screen.height, areaWidth: area.width, areaHeight: area.height, rows };
    }));
    await page.close();
  }
  for (const s of sizes) {
    assert.equal(s.rows, 25);
    assert.ok(s.width <= s.areaWidth + 1 && s.height <= s.areaHeight + 1, JSON.stringify(s));
    assert.ok(s.width > 0.85 * s.areaWidth || s.height > 0.85 * s.areaHeight, `fills the window: ${JSON.stringify(s)}`);
  }
  assert.ok(sizes[1].width > 1.6 * sizes[0].width, 'a window twice as large, a screen about twice as large');
});

test('a session opened in a second tab moves there, and the first tab is told so', async () => {
  const first = await openSuite();
  const id = await first.evaluate(() => sessionStorage.getItem('zenola.session'));
  const second = await browser.newPage();
  await second.goto(`${server.origin}/`);
  await second.evaluate(({ token, session }) => {
    sessionStorage.setItem('zenola.token', token);
    sessionStorage.setItem('zenola.session', session);
  }, { token: server.token, session: id });
  await second.reload();
  await waitForScreen(second, 'Press any key to start the program');
  await first.waitForSelector('#notice:not([hidden])');
  assert.match(await first.textContent('#notice'), /now shown in another tab/);
  assert.equal(await second.evaluate(() => sessionStorage.getItem('zenola.session')), id);
  await toMainMenu(second);
  await first.close();
  await second.close();
});
