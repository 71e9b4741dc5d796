// The server's limits and what a request can and cannot reach: the cap on sessions with
// its message in the page, stale session ids, the handshake timeout, flow control against
// a page that does not read, and nothing of a request in a program's environment.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { existsSync, mkdtempSync, writeFileSync, chmodSync, readFileSync, readlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';
import { startServer, launchBrowser, waitForScreen, sessionProcesses, sleep } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// The tests' own scratch folder, removed at the end.
const scratch = mkdtempSync(path.join(tmpdir(), 'zenola-limits-'));
cleanups.push(() => rmSync(scratch, { recursive: true, force: true }));
// A file that only a shell running what a request carries would make.
const injected = path.join(scratch, 'injected');

async function withBrowser() {
  const browser = await launchBrowser();
  cleanups.push(() => browser.close());
  return browser;
}

async function withServer(args = [], env = {}) {
  const server = await startServer(args, env);
  cleanups.push(() => server.stop());
  return server;
}

// Opens a session over a plain socket and never reads from it again.
function upgradeAndStall(server, query = '') {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => {
      socket.write(`GET /session?k=${server.token}${query} HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n` +
        `Origin: ${server.origin}\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n` +
        `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nX-Injected: $(touch ${injected})\r\n\r\n`);
    });
    socket.once('data', (d) => { socket.pause(); resolve({ socket, head: String(d) }); });
    socket.on('error', reject);
    cleanups.push(() => socket.destroy());
  });
}

function rssKb(pid) {
  return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
}

test('beyond the cap on sessions a tab is told why; a stale session id gets a new session', async () => {
  const server = await withServer(['--sessions', '1']);
  const browser = await withBrowser();
  const first = await browser.newContext();
  const page = await first.newPage();
  await page.goto(server.address);
  await waitForScreen(page, 'Press any key to start the program');
  const second = await (await browser.newContext()).newPage();
  await second.goto(server.address);
  await second.waitForSelector('#notice:not([hidden])');
  assert.match(await second.textContent('#notice'), /No new session: 1 sessions are open already/);
  assert.equal(await second.textContent('#connection'), 'refused');
  await first.close();

  // A session id no session has (an old tab's, a made-up one) is a new session, not an error.
  const server2 = await withServer();
  const third = await (await browser.newContext()).newPage();
  await third.goto(`${server2.origin}/`);
  await third.evaluate(({ token }) => {
    sessionStorage.setItem('zenola.token', token);
    sessionStorage.setItem('zenola.session', '0123456789abcdef0123456789abcdef');
  }, { token: server2.token });
  await third.reload();
  await waitForScreen(third, 'Press any key to start the program');
  const id = await third.evaluate(() => window.zenolaSession());
  assert.match(id, /^[0-9a-f]{32}$/);
  assert.notEqual(id, '0123456789abcdef0123456789abcdef');
});

test('nothing of the request reaches a program\'s arguments, environment or folder', async () => {
  const server = await withServer();
  await upgradeAndStall(server, '&s=../../../tmp&x=$(id)');
  let launcher;
  const deadline = Date.now() + 5000;
  while (!launcher && Date.now() < deadline) {
    launcher = (await sessionProcesses(server)).find((p) => p.name === 'ZENOLA.EXE');
    await sleep(50);
  }
  assert.ok(launcher, 'the session started');
  const environ = readFileSync(`/proc/${launcher.pid}/environ`, 'latin1').split('\0');
  const args = readFileSync(`/proc/${launcher.pid}/cmdline`, 'latin1').split('\0').filter(Boolean);
  const folder = readlinkSync(`/proc/${launcher.pid}/cwd`);
  // The request's parameter x (and s) would stand as a setting x=... of its own, or after
  // a & or ? of the query; the user's own environment (LS_COLORS' ex=01;32, say) is not it.
  for (const text of [...environ, ...args, folder]) {
    assert.doesNotMatch(text, /\$\(|\.\.\/|injected|Injected|(^|[&?])[xs]=/, text);
    assert.ok(!text.includes(server.token), 'the token is no setting of the programs');
  }
  assert.equal(args.length, 1);
  assert.match(folder, /\/zenola-web-[A-Za-z0-9]{6}$/);
  assert.ok(environ.includes('ZENOLA_TONES=3'));
  assert.ok(!existsSync(injected), 'no shell ran what the request carried');
});

test('a connection that never finishes its request is closed by the handshake timeout', async () => {
  const server = await withServer();
  const started = Date.now();
  const closed = await new Promise((resolve) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1'));
    socket.on('close', () => resolve(Date.now() - started));
    socket.on('error', () => {});
    setTimeout(() => { socket.destroy(); resolve(null); }, 15000);
  });
  assert.ok(closed !== null, 'closed by the server');
  assert.ok(closed >= 9000 && closed < 14000, `closed after ${closed} ms`);
});

test('a flooding session whose page does not read is held back: the server\'s memory stays small and other sessions go on', async () => {
  // A stand-in launcher that writes without end, as a runaway program would.
  const programs = mkdtempSync(path.join(scratch, 'flood-'));
  writeFileSync(path.join(programs, 'ZENOLA.EXE'), '#!/bin/sh\nexec yes "flooding the terminal with a line that never ends"\n');
  chmodSync(path.join(programs, 'ZENOLA.EXE'), 0o755);
  const flood = await withServerFor(programs);
  const stalled = await upgradeAndStall(flood);
  assert.match(stalled.head, /^HTTP\/1\.1 101/);
  await sleep(1500);
  const before = rssKb(flood.child.pid);
  // Another session on the same server still gets its screen.
  const browser = await withBrowser();
  const page = await browser.newPage();
  await page.goto(flood.address);
  await waitForScreen(page, 'flooding the terminal');
  await sleep(2000);
  const afterKb = rssKb(flood.child.pid);
  assert.ok(afterKb - before < 8 * 1024, `the server grew from ${before} kB to ${afterKb} kB`);
  assert.ok(afterKb < 64 * 1024, `the server uses ${afterKb} kB`);
});

async function withServerFor(programs) {
  const saved = process.env.ZENOLA_PROGRAMS;
  process.env.ZENOLA_PROGRAMS = programs;
  try {
    // In a sanitizer build freed memory is held back for a while; here it must be given back
    // at once, so the server's size shows what it keeps.
    return await withServer([], { ASAN_OPTIONS: `${process.env.ASAN_OPTIONS || ''}:quarantine_size_mb=0` });
  } finally {
    process.env.ZENOLA_PROGRAMS = saved;
  }
}
