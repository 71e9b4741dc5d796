// A look-angle report printed in a browser session: offered in the page, downloaded as
// printed and as text, printable; one not downloaded is kept when the session ends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import net from 'node:net';
import { startServer, launchBrowser, waitForScreen, sessionProcesses, sleep } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const golden = path.join(here, '../../satellite/e2e/angles-ku-band-printer');
let server;
let browser;

before(async () => {
  server = await startServer(['--reattach-seconds', '2']);
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// The golden report, but for the date and time it was printed at (the clock here is real).
const undated = (bytes) => Buffer.from(bytes).toString('latin1')
  .replace(/\d\d-\d\d-\d{4}/g, 'MM-DD-YYYY').replace(/\d\d:\d\d:\d\d/g, 'HH:MM:SS');

// The golden case's keys, typed in the page: the look-angle table of the Ku band, printed,
// then back to the launcher (which ends the tool and so the print job); or, `leaving` false,
// the tool left at its menu with the report printed and its job still open.
async function printLookAngles(page, on = server, { leaving = true } = {}) {
  await page.goto(on.address);
  await waitForScreen(page, 'Press any key to start the program');
  const keys = readFileSync(path.join(golden, 'keys'), 'latin1').replace(leaving ? /7$/ : /37$/, '');
  for (const ch of keys) {
    await page.keyboard.press(ch === '\n' ? 'Enter' : ch === ' ' ? 'Space' : ch);
    await sleep(15);
  }
  if (!leaving) return waitForScreen(page, '3 = MAIN MENU');
  await waitForScreen(page, 'ENTER  YOUR  SELECTION');
  await page.waitForSelector('#reports li', { timeout: 10000 });
}

// Waits until none of the server's sessions has a program left.
async function sessionsGone(on = server) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline && (await sessionProcesses(on)).length) await sleep(100);
  assert.deepEqual(await sessionProcesses(on), [], 'the sessions have ended');
}

// Waits until the server's standard error holds a line `pattern` matches (the server
// tells of a session's reports once it has reaped the session's last program).
async function told(on, pattern) {
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline && !pattern.test(on.stderr())) await sleep(100);
  assert.match(on.stderr(), pattern);
}

const keptFiles = (on = server) => {
  const kept = path.join(on.dataHome, 'zenola/unprinted');
  return existsSync(kept) ? readdirSync(kept).map((name) => path.join(kept, name)) : [];
};

test('a look-angle report downloads as printed and as text, and prints', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await printLookAngles(page);
  const printed = readFileSync(path.join(golden, 'expected.printer'));
  assert.match(await page.textContent('#reports li .report-name'), /^Report 1, printed \d\d:\d\d:\d\d$/);
  assert.equal(await page.textContent('#report-count'), '1 report');

  const [raw] = await Promise.all([page.waitForEvent('download'), page.click('#reports li button:text("Download")')]);
  assert.equal(raw.suggestedFilename(), 'zenola-report-1.prn');
  assert.equal(undated(readFileSync(await raw.path())), undated(printed));

  const [text] = await Promise.all([page.waitForEvent('download'), page.click('#reports li button:text("Text")')]);
  assert.equal(text.suggestedFilename(), 'zenola-report-1.txt');
  const utf8 = readFileSync(await text.path(), 'utf8');
  assert.match(utf8, /SATELLITE LOOK ANGLES\r\n/);
  assert.equal(undated(Buffer.from(utf8, 'latin1')), undated(printed));  // this report is plain ASCII

  // The print-ready form: the report's text in the print view, in monospace.
  await page.evaluate(() => { window.print = () => { window.printed = true; }; });
  await page.click('#reports li button:text("Print")');
  await page.waitForFunction(() => window.printed === true);
  const view = await page.evaluate(() => {
    const pre = document.querySelector('#print-view pre');
    return { text: pre.textContent, pages: document.querySelectorAll('#print-view pre').length };
  });
  assert.equal(view.pages, 1);
  assert.ok(view.text.startsWith('SATELLITE LOOK ANGLES\n'));
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#print-view pre')).fontFamily), 'monospace');
  // Downloaded, and the page said so: its session's end keeps nothing (the server keeps
  // what it keeps as soon as it has reaped the session's last program).
  await context.close();
  await sessionsGone();
  await sleep(1000);
  assert.deepEqual(keptFiles(), []);
  assert.doesNotMatch(server.stderr(), /report not printed/);
});

test('a report whose download was cut off before the page had it is still kept', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await printLookAngles(page);
  const session = await page.evaluate(() => window.zenolaSession());
  // The whole response goes out into this machine's buffers; the connection is reset as
  // soon as its first bytes are in, before anyone reads the report.
  const answered = await new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.write(
      `GET /report?s=${session}&r=1 HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n` +
      `Authorization: Bearer ${server.token}\r\n\r\n`));
    socket.once('data', (data) => { socket.resetAndDestroy(); resolve(data.toString('latin1').split('\r\n')[0]); });
    socket.on('error', reject);
  });
  assert.equal(answered, 'HTTP/1.1 200 OK');
  await context.close();
  await told(server, /^zenola: report not printed \(.*before it was downloaded\); kept in /m);
  const files = keptFiles();
  assert.equal(files.length, 1, server.stderr());
  assert.equal(undated(readFileSync(files[0])), undated(readFileSync(path.join(golden, 'expected.printer'))));
  assert.match(server.stderr(), new RegExp(`^zenola: report not printed \\(.*before it was downloaded\\); kept in ${files[0]}$`, 'm'));
});

test('a report still printing when its tab goes is kept and named on the server\'s standard error', async () => {
  const own = await startServer(['--reattach-seconds', '2']);
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await printLookAngles(page, own, { leaving: false });
    assert.equal(await page.locator('#reports li').count(), 0, 'the job is still open');
    await context.close();
    await sessionsGone(own);
    const files = keptFiles(own);
    assert.equal(files.length, 1, own.stderr());
    assert.equal(undated(readFileSync(files[0])), undated(readFileSync(path.join(golden, 'expected.printer'))));
    await told(own, new RegExp(`^ORBENTA\\.EXE: report not printed \\(.*ended while it printed\\); kept in ${files[0]}$`, 'm'));
  } finally {
    await own.stop();
  }
});

test('a report still printing when the server stops is named in the page and on the server\'s standard error', async () => {
  // A data folder of the test's own: the server's stop would take its own with it.
  const own = await startServer([], { XDG_DATA_HOME: mkdtempSync(path.join(tmpdir(), 'zenola-web-data-')) });
  try {
    const context = await browser.newContext({ acceptDownloads: true });
    const page = await context.newPage();
    await printLookAngles(page, own, { leaving: false });
    await own.stop();
    const files = keptFiles(own);
    assert.equal(files.length, 1, own.stderr());
    assert.match(own.stderr(), new RegExp(`^ORBENTA\\.EXE: report not printed \\(.*ended while it printed\\); kept in ${files[0]}$`, 'm'));
    await page.waitForSelector('#reports li .report-kept', { timeout: 10000 });
    assert.equal(await page.textContent('#reports li .report-kept'),
      `not printed (the program was ended while it printed); kept in ${files[0]}`);
    await context.close();
  } finally {
    await own.stop();
    rmSync(own.dataHome, { recursive: true, force: true });
  }
});

test('a report only read or printed through the page is still kept when its tab closes', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await printLookAngles(page);
  // Neither the text form nor a print dialog (cancelled, for all the server knows) is the
  // report delivered: only its printed form downloaded whole is.
  await Promise.all([page.waitForEvent('download'), page.click('#reports li button:text("Text")')]);
  await page.evaluate(() => { window.print = () => { window.printed = true; }; });
  await page.click('#reports li button:text("Print")');
  await page.waitForFunction(() => window.printed === true);
  await context.close();
  const kept = path.join(server.dataHome, 'zenola/unprinted');
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline && !(existsSync(kept) && readdirSync(kept).length)) await sleep(200);
  const files = readdirSync(kept);
  assert.equal(files.length, 1);
  assert.match(files[0], /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.prn$/);
  assert.equal(undated(readFileSync(path.join(kept, files[0]))), undated(readFileSync(path.join(golden, 'expected.printer'))));
  assert.match(server.stderr(), /^zenola: report not printed \(.*before it was downloaded\); kept in .*unprinted\/.*\.prn$/m);
});

test('after its session ends a report can still be downloaded, and the page says where it was kept', async () => {
  const own = await startServer();
  try {
    const context = await browser.newContext({ acceptDownloads: true });
    const page = await context.newPage();
    await printLookAngles(page, own);
    await page.keyboard.press('7');  // EXIT TO DOS: the launcher ends, and the session with it
    await page.waitForSelector('#reports li .report-kept', { timeout: 10000 });
    const kept = path.join(own.dataHome, 'zenola/unprinted');
    const note = await page.textContent('#reports li .report-kept');
    assert.match(note, new RegExp(`kept in ${kept}/\\d{4}-\\d\\d-\\d\\d_[\\d-]+\\.prn$`));
    assert.match(await page.textContent('#notice'), /session has ended/);
    const [raw] = await Promise.all([page.waitForEvent('download'), page.click('#reports li button:text("Download")')]);
    assert.equal(undated(readFileSync(await raw.path())), undated(readFileSync(path.join(golden, 'expected.printer'))));
    assert.equal(readdirSync(kept).length, 1);
    await context.close();
  } finally {
    await own.stop();
  }
});

test('a report name is shown as the characters it is, never as markup', async () => {
  const page = await browser.newPage();
  await page.goto(`${server.origin}/`);
  const name = '<img src=x onerror="window.pwned=1">Report <b>1</b>';
  const shown = await page.evaluate(async (text) => {
    const { addReportItem } = await import('/report-list.mjs');
    const list = document.createElement('ul');
    document.body.append(list);
    addReportItem(list, { number: 7, name: text }, { download() {}, print() {} });
    await new Promise((r) => setTimeout(r, 200));
    return { text: list.querySelector('.report-name').textContent, elements: list.querySelectorAll('img, b').length,
             pwned: window.pwned === 1 };
  }, name);
  assert.deepEqual(shown, { text: name, elements: 0, pwned: false });
  await page.close();
});
