// A session's WebSocket spoken over a plain TCP socket, byte for byte: for the tests that
// need what a browser never does (bytes sent with the upgrade request, keys in a session's
// first milliseconds, timings of each message's last byte).
import net from 'node:net';
import { randomBytes } from 'node:crypto';

// A masked client frame of one binary message: the frame type byte, then the payload.
export function clientFrame(type, payload = Buffer.alloc(0)) {
  const body = Buffer.concat([Buffer.from([type]), Buffer.from(payload)]);
  const mask = randomBytes(4);
  const length = body.length < 126 ? Buffer.from([0x80 | body.length])
    : Buffer.from([0x80 | 126, body.length >> 8, body.length & 0xff]);
  const masked = Buffer.from(body.map((b, i) => b ^ mask[i % 4]));
  return Buffer.concat([Buffer.from([0x82]), length, mask, masked]);
}

export function upgradeRequest(server, query = '', headers = '') {
  return `GET /session?k=${server.token}${query} HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n${headers}` +
    `Origin: ${server.origin}\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n` +
    `Sec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\n\r\n`;
}

// Opens a session; `withRequest` is written in the same write as the upgrade request, and
// `headers` (whole lines) are added to the request.
// Resolves once the 101 is in. Each whole message the server sends is given to the
// listeners as {type, body, at} (`at`: performance.now() when its last byte came in).
export function openRawSession(server, { query = '', headers = '', withRequest = Buffer.alloc(0) } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1');
    const session = {
      socket, messages: [], listeners: [], closed: false,
      send(type, payload) { socket.write(clientFrame(type, payload)); },
      // Resolves with the first message (from now on, or among those in) that `match` takes.
      next(match, timeout = 10000) {
        return new Promise((res, rej) => {
          const timer = setTimeout(() => rej(new Error('no such message in time')), timeout);
          const listener = (m) => { if (match(m)) { clearTimeout(timer); session.listeners = session.listeners.filter((l) => l !== listener); res(m); } };
          session.listeners.push(listener);
        });
      },
      terminalText() {
        return Buffer.concat(session.messages.filter((m) => m.type === 1).map((m) => m.body)).toString('utf8');
      },
      events() {
        return session.messages.filter((m) => m.type === 4).map((m) => JSON.parse(m.body.toString('utf8')));
      },
    };
    let pending = Buffer.alloc(0);
    let upgraded = false;
    socket.once('connect', () => socket.write(Buffer.concat([Buffer.from(upgradeRequest(server, query, headers)), withRequest])));
    socket.on('data', (data) => {
      const at = performance.now();
      pending = Buffer.concat([pending, data]);
      if (!upgraded) {
        const end = pending.indexOf('\r\n\r\n');
        if (end < 0) return;
        const head = pending.subarray(0, end).toString('latin1');
        pending = pending.subarray(end + 4);
        if (!/^HTTP\/1\.1 101/.test(head)) { reject(new Error(head)); socket.destroy(); return; }
        upgraded = true;
        resolve(session);
      }
      for (;;) {
        if (pending.length < 2) return;
        let length = pending[1] & 0x7f;
        let at0 = 2;
        if (length === 126) { if (pending.length < 4) return; length = pending.readUInt16BE(2); at0 = 4; }
        if (length === 127) { if (pending.length < 10) return; length = Number(pending.readBigUInt64BE(2)); at0 = 10; }
        if (pending.length < at0 + length) return;
        const opcode = pending[0] & 0x0f;
        const payload = pending.subarray(at0, at0 + length);
        pending = pending.subarray(at0 + length);
        if (opcode !== 2 || payload.length === 0) continue;  // pings, closes
        const message = { type: payload[0], body: Buffer.from(payload.subarray(1)), at };
        session.messages.push(message);
        for (const l of [...session.listeners]) l(message);
      }
    });
    socket.on('close', () => { session.closed = true; if (!upgraded) reject(new Error('closed before the upgrade')); });
    socket.on('error', (e) => { if (!upgraded) reject(e); });
  });
}
