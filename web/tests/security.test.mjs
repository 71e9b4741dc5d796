// The server's refusals, against the real server: foreign Host names (DNS rebinding),
// foreign origins (a page on another local port), missing or wrong tokens, bad frames.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import { randomBytes } from 'node:crypto';
import { startServer, launchBrowser, sleep } from './browser.mjs';

let server;

before(async () => { server = await startServer(); });
after(async () => { if (server) await server.stop(); });

function request(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.port, path, headers, agent: false }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('upgrade', (res, socket) => { socket.destroy(); resolve({ status: res.statusCode, headers: res.headers }); });
    req.on('error', reject);
    req.end();
  });
}

function upgrade(path, headers = {}) {
  return request(path, {
    Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
    'Sec-WebSocket-Key': randomBytes(16).toString('base64'), ...headers,
  });
}

const ours = () => ({ Host: `127.0.0.1:${server.port}`, Origin: server.origin });

test('the server listens on the loopback only', async () => {
  const other = (await import('node:os')).networkInterfaces();
  const outside = Object.values(other).flat().filter((a) => !a.internal && a.family === 'IPv4');
  for (const address of outside) {
    await assert.rejects(new Promise((resolve, reject) => {
      const socket = net.connect({ host: address.address, port: server.port }, () => { socket.destroy(); resolve(); });
      socket.on('error', reject);
    }), `reachable on ${address.address}`);
  }
  const res = await request('/', { Host: `127.0.0.1:${server.port}` });
  assert.equal(res.status, 200);
});

test('every response carries the strict headers', async () => {
  for (const path of ['/', '/page.js', '/nothing-here']) {
    const res = await request(path, { Host: `localhost:${server.port}` });
    const csp = res.headers['content-security-policy'];
    assert.match(csp, /default-src 'self'/);
    assert.match(csp, /frame-ancestors 'none'/);
    assert.doesNotMatch(csp, /script-src[^;]*unsafe/);
    assert.equal(res.headers['referrer-policy'], 'no-referrer');
    assert.equal(res.headers['cache-control'], 'no-store');
    assert.equal(res.headers['set-cookie'], undefined);
  }
});

test('a foreign Host is refused on every request (DNS rebinding)', async () => {
  for (const host of ['evil.example', `evil.example:${server.port}`, `127.0.0.1:${server.port + 1}`]) {
    assert.equal((await request('/', { Host: host })).status, 403, host);
    assert.equal((await upgrade(`/session?k=${server.token}`, { Host: host, Origin: server.origin })).status, 403, host);
  }
  for (const host of [`127.0.0.1:${server.port}`, `localhost:${server.port}`, `[::1]:${server.port}`]) {
    assert.equal((await request('/', { Host: host })).status, 200, host);
  }
});

test('the upgrade wants our Origin exactly', async () => {
  for (const origin of [`http://127.0.0.1:${server.port + 1}`, 'http://evil.example', 'null', `https://127.0.0.1:${server.port}`]) {
    const res = await upgrade(`/session?k=${server.token}`, { ...ours(), Origin: origin });
    assert.equal(res.status, 403, origin);
  }
  const none = await upgrade(`/session?k=${server.token}`, { Host: `127.0.0.1:${server.port}` });
  assert.equal(none.status, 403, 'no Origin');
  // Two Origin headers are refused as two Host headers are, whichever comes first.
  for (const origins of [[server.origin, 'http://evil.example'], ['http://evil.example', server.origin], [server.origin, server.origin]]) {
    const res = await upgrade(`/session?k=${server.token}`, { ...ours(), Origin: origins });
    assert.equal(res.status, 403, origins.join(', '));
  }
});

test('no token, no session and no report', async () => {
  const wrong = server.token.slice(0, -1) + (server.token.endsWith('A') ? 'B' : 'A');
  for (const path of ['/session', '/session?k=', `/session?k=${wrong}`, `/session?k=${server.token}x`]) {
    const res = await upgrade(path, ours());
    assert.equal(res.status, 403, path);
  }
  for (const headers of [{}, { Authorization: `Bearer ${wrong}` }, { Cookie: `k=${server.token}` }]) {
    const res = await request('/report?s=0123456789abcdef0123456789abcdef&r=1', { ...ours(), ...headers });
    assert.equal(res.status, 403);
    assert.equal(res.body, 'Forbidden.\n');  // nothing else: not even whether it exists
  }
  const plain = await request('/session', ours());  // not even an upgrade: still only 403
  assert.deepEqual([plain.status, plain.body], [403, 'Forbidden.\n']);
  const res = await upgrade(`/session?k=${server.token}`, ours());
  assert.equal(res.status, 101);
});

test('a page on another local port cannot open a session', async () => {
  // The attacker's page knows the token even, and still fails: the origin is not ours.
  const evil = http.createServer((req, res) => {
    res.setHeader('Content-Type', 'text/html');
    res.end(`<script>
      const ws = new WebSocket('ws://127.0.0.1:${server.port}/session?k=${server.token}');
      ws.onopen = () => { document.title = 'opened'; };
      ws.onerror = () => { document.title = 'refused'; };
    </script>`);
  });
  await new Promise((r) => evil.listen(0, '127.0.0.1', r));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${evil.address().port}/`);
    await page.waitForFunction(() => document.title !== '', null, { timeout: 10000 });
    assert.equal(await page.title(), 'refused');
  } finally {
    await browser.close();
    evil.close();
  }
});

test('a malformed or oversized frame closes that connection only', async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(`${server.origin}/`);
    const outcome = await page.evaluate(async ({ token }) => {
      const open = () => new Promise((resolve) => {
        const ws = new WebSocket(`ws://${location.host}/session?k=${token}`);
        ws.binaryType = 'arraybuffer';
        ws.onopen = () => resolve(ws);
      });
      const closed = (ws) => new Promise((resolve) => { ws.onclose = (e) => resolve(e.code); });
      const results = {};
      const good = await open();
      const text = await open();
      text.send('hello');
      results.text = await closed(text);
      const big = await open();
      const bytes = new Uint8Array(5000);
      bytes[0] = 2;
      big.send(bytes);
      results.big = await closed(big);
      const typeless = await open();
      typeless.send(new Uint8Array([9, 65]));
      results.typeless = await closed(typeless);
      results.goodStillOpen = good.readyState === WebSocket.OPEN;
      good.close();
      return results;
    }, { token: server.token });
    assert.equal(outcome.text, 1008);
    assert.ok(outcome.big >= 1000, `oversized: ${outcome.big}`);  // closed, however the close went
    assert.equal(outcome.typeless, 1008);
    assert.equal(outcome.goodStillOpen, true);
    await sleep(100);
    assert.equal(server.child.exitCode, null, 'the server is still running');
  } finally {
    await browser.close();
  }
});

test('--open hands the browser a file of the user\'s own, never the key in an argument', async () => {
  const { mkdtempSync, writeFileSync, chmodSync, readFileSync, readdirSync, statSync, existsSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const path = (await import('node:path')).default;
  const bin = mkdtempSync(path.join(tmpdir(), 'zenola-xdg-open-'));
  const runtime = mkdtempSync(path.join(tmpdir(), 'zenola-runtime-'));
  // A stand-in xdg-open that notes what it was given.
  writeFileSync(path.join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" > '${bin}/arguments'\n`);
  chmodSync(path.join(bin, 'xdg-open'), 0o755);
  const opened = await startServer(['--open'], { PATH: `${bin}:${process.env.PATH}`, XDG_RUNTIME_DIR: runtime });
  try {
    const deadline = Date.now() + 5000;
    while (!existsSync(path.join(bin, 'arguments')) && Date.now() < deadline) await sleep(50);
    const [file, ...rest] = readFileSync(path.join(bin, 'arguments'), 'utf8').trim().split('\n');
    assert.deepEqual(rest, []);
    assert.ok(!file.includes(opened.token), 'the key is in no argument');
    assert.equal(path.dirname(file), runtime);
    assert.equal(statSync(file).mode & 0o777, 0o600);
    // The file sends the browser on to the page, key and all.
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      await page.goto(`file://${file}`);
      await page.waitForURL(`${opened.origin}/`, { timeout: 10000 });
      await page.waitForFunction(() => document.getElementById('connection').textContent === 'connected');
    } finally {
      await browser.close();
    }
  } finally {
    await opened.stop();
  }
  assert.deepEqual(readdirSync(runtime), [], 'the file goes with the server; the server said: ' + opened.stderr() + ' exit ' + JSON.stringify(opened.exit));
});
