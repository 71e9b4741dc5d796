// The server as a raw socket sees it, byte for byte: what a browser never sends (split
// frames, keys in a session's first milliseconds, malformed requests, floods of idle
// connections) and what a killed server leaves behind.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { chmodSync, existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer, sessionProcesses, sleep } from './browser.mjs';
import { clientFrame, openRawSession } from './raw-socket.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

async function withServer(args = [], env = {}, options = {}) {
  const server = await startServer(args, env, options);
  cleanups.push(() => server.stop());
  return server;
}

const scratch = (name) => mkdtempSync(path.join(tmpdir(), `zenola-${name}-`));

// The whole answer to `bytes` written on a new connection, as text.
function exchange(server, bytes) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.end(bytes));
    let answer = '';
    socket.on('data', (d) => { answer += d.toString('latin1'); });
    socket.on('close', () => resolve(answer));
    socket.on('error', reject);
  });
}

const statusOf = (answer) => Number((/^HTTP\/1\.1 (\d{3})/.exec(answer) || [])[1]);

test('requests are read strictly: ambiguous ones get 400, an over-long header 431', async () => {
  const server = await withServer();
  const host = `Host: 127.0.0.1:${server.port}\r\n`;
  const id = '0123456789abcdef0123456789abcdef';
  const report = (query) => `GET /report?${query} HTTP/1.1\r\n${host}Authorization: Bearer ${server.token}\r\n\r\n`;
  const cases = [
    ['two Host headers', `GET / HTTP/1.1\r\n${host}${host}\r\n`, 400],
    ['no Host', 'GET / HTTP/1.1\r\n\r\n', 400],
    ['an unknown Transfer-Encoding', `GET / HTTP/1.1\r\n${host}Transfer-Encoding: gzip\r\n\r\n`, 400],
    ['a chunked body', `GET / HTTP/1.1\r\n${host}Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n`, 400],
    ['an over-long header', `GET / HTTP/1.1\r\n${host}X-Long: ${'a'.repeat(9000)}\r\n\r\n`, 431],
    ['a report number with letters after it', report(`s=${id}&r=1abc`), 400],
    ['a report number of zero', report(`s=${id}&r=0`), 400],
    ['an unknown report form', report(`s=${id}&r=1&form=pdf`), 400],
    ['a malformed session id', report('s=xyz&r=1'), 400],
    ['a report of no session', report(`s=${id}&r=1`), 404],
    ['the page', `GET / HTTP/1.1\r\n${host}\r\n`, 200],
    ['the icon', `GET /favicon.svg HTTP/1.1\r\n${host}\r\n`, 200],
  ];
  for (const [what, request, status] of cases) {
    const answer = await exchange(server, request);
    assert.equal(statusOf(answer), status, `${what}: ${answer.slice(0, 80)}`);
  }
  assert.match(await exchange(server, `GET /favicon.svg HTTP/1.1\r\n${host}\r\n`), /Content-Type: image\/svg\+xml/);
});

test('bytes sent with the upgrade request start the WebSocket: a frame split across it arrives whole', async () => {
  const server = await withServer();
  const keys = clientFrame(2, Buffer.from(' '));
  const session = await openRawSession(server, { withRequest: keys.subarray(0, 3) });
  await sleep(50);
  session.socket.write(keys.subarray(3));
  // The space is the title's "any key": the main menu follows.
  await session.next(() => session.terminalText().includes('ENTER  YOUR  SELECTION'), 15000);
  assert.equal(session.closed, false);
  session.socket.destroy();
});

test('an upgrade request with large cookies (other local apps set them) gets its session', async () => {
  const server = await withServer();
  const cookie = `Cookie: ${Array.from({ length: 30 }, (_, i) => `app${i}=${'x'.repeat(95)}`).join('; ')}\r\n`;
  assert.ok(cookie.length > 3000);
  const session = await openRawSession(server, { headers: cookie });
  if (!session.events().some((e) => e.event === 'session')) {
    await session.next((m) => m.type === 4 && JSON.parse(m.body.toString('utf8')).event === 'session');
  }
  session.socket.destroy();
});

test('keys in a session\'s first moment reach a raw terminal: no echo, no signal', async () => {
  const server = await withServer(['--sessions', '40']);
  // Each case in several sessions: before the launcher has set its terminal, a cooked one
  // echoes at once and signals whenever the launcher is already its foreground. Its echo of
  // a control key is the caret form ("^Z"); of a C1 control (U+009B, bytes C2 9B) the lead
  // byte as it is and the caret form of the second, which read as UTF-8 is "\ufffd^".
  const cases = [
    ['Ctrl+\\ (quit)', '\x1c', ['\x1c', '^\\']],
    ['Ctrl+Z (stop)', '\x1a', ['\x1a', '^Z']],
    ['U+009B (a C1 control)', '\u009b', ['\u009b', '\ufffd^']],
    ['plain text (echo)', 'qxz', ['qxz']],
  ];
  const sessions = [];
  for (const [what, keys, echoes] of cases) {
    for (let i = 0; i < 6; i++) {
      const session = await openRawSession(server);
      session.send(2, Buffer.from(keys));
      sessions.push({ what, echoes, session });
    }
  }
  await sleep(2500);
  const launchers = (await sessionProcesses(server)).filter((p) => p.name === 'ZENOLA.EXE');
  for (const { what, echoes, session } of sessions) {
    assert.ok(!session.events().some((e) => e.event === 'ended'), `${what}: the session ended`);
    for (const echo of echoes) assert.ok(!session.terminalText().includes(echo), `${what}: echoed as ${JSON.stringify(echo)}`);
    session.socket.destroy();
  }
  assert.equal(launchers.length, sessions.length);
});

test('a flood of idle connections leaves room for a new tab, and the server does not spin', async () => {
  // A descriptor limit the server cannot raise: the connections beyond it wait in the queue.
  const server = await withServer([], {}, { ulimit: '-n 256' });
  const idle = [];
  for (let i = 0; i < 400; i++) {
    const socket = net.connect(server.port, '127.0.0.1');
    socket.on('error', () => {});
    idle.push(socket);
  }
  cleanups.push(() => idle.forEach((s) => s.destroy()));
  await sleep(500);
  const cpu = () => readFileSync(`/proc/${server.child.pid}/stat`, 'utf8').split(') ')[1].split(' ').slice(11, 13).map(Number).reduce((a, b) => a + b);
  const before = cpu();
  const started = Date.now();
  const answer = await exchange(server, `GET / HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nConnection: close\r\n\r\n`);
  const waited = Date.now() - started;
  assert.equal(statusOf(answer), 200);
  // Generous bounds: an answer only after the idle ones time out takes 10 s; a spinning
  // accept loop takes a whole core.
  assert.ok(waited < 5000, `the page came after ${waited} ms`);
  await sleep(1000);
  const ticks = cpu() - before;
  assert.ok(ticks < 50, `the server used ${ticks} clock ticks in ${Date.now() - started} ms`);

  // With room under the hard limit, the server raises its own soft limit to it.
  const raised = await withServer([], {}, { ulimit: '-S -n 256' });
  const limits = readFileSync(`/proc/${raised.child.pid}/limits`, 'utf8');
  const [soft, hard] = /Max open files\s+(\S+)\s+(\S+)/.exec(limits).slice(1);
  assert.equal(soft, hard);
});

test('a killed server\'s session folders are swept by the next: their reports kept and named', async () => {
  const runtime = scratch('runtime');
  const data = scratch('data');
  // A stand-in launcher that prints one report, then waits.
  const programs = scratch('printing');
  writeFileSync(path.join(programs, 'ZENOLA.EXE'),
    '#!/bin/sh\nprintf \'A REPORT\\r\\n\\f\' | "$TMPDIR/print-job"\nexec sleep 600\n');
  chmodSync(path.join(programs, 'ZENOLA.EXE'), 0o755);
  const env = { XDG_RUNTIME_DIR: runtime, XDG_DATA_HOME: data };
  const killed = await withServer([], env, { programs });
  const session = await openRawSession(killed);
  await session.next((m) => m.type === 4 && JSON.parse(m.body).event === 'report');
  const folders = readdirSync(runtime).filter((n) => n.startsWith('zenola-web-'));
  assert.equal(folders.length, 1);
  await killed.stop('SIGKILL');

  // A running server's folder is left alone by a server that starts beside it.
  const running = await withServer([], env, { programs });
  const own = await openRawSession(running);
  await own.next((m) => m.type === 4 && JSON.parse(m.body).event === 'report');
  const beside = await withServer([], env, { programs });

  const kept = path.join(data, 'zenola/unprinted');
  const files = readdirSync(kept);
  assert.equal(files.length, 1, 'only the killed server\'s report');
  assert.match(files[0], /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.prn$/);
  assert.equal(readFileSync(path.join(kept, files[0]), 'latin1'), 'A REPORT\r\n\f');
  assert.match(running.stderr(), /^zenola: report not printed \(.*server ended.*\); kept in .*unprinted\/.*\.prn$/m);
  assert.equal(existsSync(path.join(runtime, folders[0])), false, 'the killed server\'s folder is gone');
  assert.equal(readdirSync(runtime).filter((n) => n.startsWith('zenola-web-')).length, 1, 'the running server\'s folder stays');
  assert.doesNotMatch(beside.stderr(), /report not printed/);
  own.socket.destroy();
});
