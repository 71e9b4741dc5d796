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
  const page = await browser.newPage({ viewport: { width: 1024, height: 720 } });
  const failures = [];
  page.on('response', (r) => { if (r.status() >= 400) failures.push(`${r.status()} ${r.url()}`); });
  page.on('requestfailed', (r) => failures.push(`failed ${r.url()}`));
  page.on('console', (m) => { if (m.type() === 'error') failures.push(m.text()); });
  await page.goto(server.address);
  await waitForScreen(page, 'Press any key to start the program');
  await sleep(300);  // the icon is asked for once the page is in
  assert.deepEqual(failures, [], 'no request of the page fails (its icon included)');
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
  // Headless chromium runs with the autoplay policy lifted, so "Turn sound on" needs no gesture.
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

test('tones before "Turn sound on" are dropped, not queued', async () => {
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
  const ids = [await first.evaluate(() => window.zenolaSession()), await second.evaluate(() => window.zenolaSession())];
  assert.match(ids[0], /^[0-9a-f]{32}$/);
  assert.notEqual(ids[0], ids[1]);
  await context.close();
});

test('a tab opened from the page is a session of its own; the first keeps its own', async () => {
  const context = await browser.newContext();
  const first = await openSuite(context);
  await toMainMenu(first);
  const id = await first.evaluate(() => window.zenolaSession());
  // window.open gives the new tab a copy of this tab's storage.
  const [opened] = await Promise.all([context.waitForEvent('page'), first.evaluate(() => { window.open('/'); })]);
  await waitForScreen(opened, 'Press any key to start the program');
  assert.notEqual(await opened.evaluate(() => window.zenolaSession()), id);
  await sleep(300);
  assert.equal(await first.textContent('#connection'), 'connected');
  assert.equal(await first.isHidden('#notice'), true);
  assert.match(await screenText(first), /ENTER  YOUR  SELECTION/);
  await context.close();
});

test('a reload finds its session again, whole screen redrawn', async () => {
  const page = await openSuite();
  await toMainMenu(page);
  await page.keyboard.press('3');
  const before = await waitForScreen(page, 'SATELLITE INFORMATION');
  const id = await page.evaluate(() => window.zenolaSession());
  await page.reload();
  const after = await waitForScreen(page, 'SATELLITE INFORMATION');
  assert.equal(after, before);
  assert.equal(await page.evaluate(() => window.zenolaSession()), id);
  // And it goes on from there: the keys reach the same tool.
  await page.keyboard.press('5');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.close();
});

// Polls until none of `programs` runs, or `ms` have gone by; the ones left.
async function programsLeft(server, programs, ms) {
  const ids = new Set(programs.map((p) => p.pid));
  const deadline = Date.now() + ms;
  let left = programs;
  while (Date.now() < deadline) {
    left = (await sessionProcesses(server)).filter((p) => ids.has(p.pid));
    if (!left.length) break;
    await sleep(200);
  }
  return left;
}

test('a closed tab ends its session after a moment, not after the whole reattach time', async () => {
  const own = await startServer();  // a session waits 30 s for a page that is lost
  try {
    const page = await browser.newPage();
    await page.goto(own.address);
    await waitForScreen(page, 'Press any key to start the program');
    await toMainMenu(page);
    await page.keyboard.press('3');
    await waitForScreen(page, 'SATELLITE INFORMATION');
    // A reload says the page goes too, and still finds its session.
    const id = await page.evaluate(() => window.zenolaSession());
    await page.reload();
    await waitForScreen(page, 'SATELLITE INFORMATION');
    assert.equal(await page.evaluate(() => window.zenolaSession()), id);
    const programs = await sessionProcesses(own);
    assert.ok(programs.some((p) => p.name === 'ORBENTA.EXE'), JSON.stringify(programs));
    await page.close();
    // Gone within the short grace and the hang-up, far from the 30 s.
    assert.deepEqual(await programsLeft(own, programs, 10000), []);
  } finally {
    await own.stop();
  }
});

test('a lost connection: the page tries again for all of the time the server waits', async () => {
  const own = await startServer(['--reattach-seconds', '60']);
  const page = await browser.newPage();
  try {
    await page.clock.install();
    // Each failed try is one message of the browser's console.
    let tries = 0;
    page.on('console', (m) => { if (/WebSocket connection to .* failed/.test(m.text())) tries += 1; });
    await page.goto(own.address);
    await waitForScreen(page, 'Press any key to start the program');
    await own.stop('SIGKILL');  // the connection is lost, and every try after it fails
    const notice = () => page.textContent('#notice');
    // The page's clock is run forward second by second, each try failing for real between.
    const runFor = async (seconds) => {
      for (let i = 0; i < seconds; i++) {
        await page.clock.runFor(1000);
        await sleep(30);
      }
    };
    await runFor(30);
    const after30 = tries;
    await runFor(20);
    assert.match(await notice(), /connecting again/);
    assert.ok(tries > after30, `still trying after 30 s (${after30} tries, then ${tries})`);
    await runFor(20);
    assert.match(await notice(), /cannot be reached/);
    const atTheEnd = tries;
    await runFor(10);
    assert.equal(tries, atTheEnd, 'no more tries once the window has passed');
  } finally {
    await page.close();
  }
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
  // Away from a touch screen the on-screen keys are there once asked for.
  assert.equal(await page.isVisible('#break'), false);
  await page.click('#keys-toggle');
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
  assert.deepEqual(exit, { code: 0, sig: null }, own.stderr());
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
  const id = await first.evaluate(() => window.zenolaSession());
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
  assert.equal(await second.evaluate(() => window.zenolaSession()), id);
  await toMainMenu(second);
  await first.close();
  await second.close();
});
