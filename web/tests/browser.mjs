// What the browser tests share: a real server (the built zenola-web running the built
// suite) and Debian's chromium, headless, driven by playwright-core.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

export const chromiumPath = process.env.ZENOLA_CHROMIUM || '/usr/bin/chromium';

// Why these tests cannot run here, or null when they can.
export async function missing() {
  if (!process.env.ZENOLA_WEB_SERVER) return 'ZENOLA_WEB_SERVER is not set (run through ctest)';
  if (!existsSync(chromiumPath)) return `no browser at ${chromiumPath}`;
  try {
    await import('playwright-core');
  } catch {
    return 'playwright-core is not installed (npm ci in web/)';
  }
  return null;
}

// Starts the server with `args`; resolves once it has printed its address. The server runs
// in the C locale, as a service often does: the page must still get the suite's UTF-8 frames.
// `ulimit` (e.g. '-n 256') is applied by a shell that then becomes the server.
export function startServer(args = [], env = {}, { ulimit = null, programs = process.env.ZENOLA_PROGRAMS } = {}) {
  const dataHome = env.XDG_DATA_HOME || mkdtempSync(path.join(tmpdir(), 'zenola-web-data-'));
  const command = [process.env.ZENOLA_WEB_SERVER, '--programs', programs, '--assets', process.env.ZENOLA_WEB_ASSETS, ...args];
  const [file, ...argv] = ulimit ? ['/bin/sh', '-c', `ulimit ${ulimit} && exec "$0" "$@"`, ...command] : command;
  const child = spawn(file, argv, { env: { ...process.env, LANG: 'C', LC_ALL: 'C', XDG_DATA_HOME: dataHome, ...env },
    stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      const match = /^http:\/\/127\.0\.0\.1:(\d+)\/#k=([A-Za-z0-9_-]+)$/.exec(line);
      if (!match) reject(new Error(`unexpected first line: ${line}`));
      const server = {
        child, address: line, port: Number(match[1]), token: match[2], dataHome,
        origin: `http://127.0.0.1:${match[1]}`,
        stderr: () => stderr,
        async stop(signal = 'SIGTERM') {
          if (child.exitCode === null && child.signalCode === null) {
            const ended = new Promise((r) => child.once('exit', (code, sig) => r({ code, sig })));
            child.kill(signal);
            server.exit = await ended;
          }
          if (!env.XDG_DATA_HOME) rmSync(dataHome, { recursive: true, force: true });
          return server.exit;
        },
      };
      resolve(server);
    });
    child.once('exit', (code) => reject(new Error(`the server ended (${code}): ${stderr}`)));
  });
}

export async function launchBrowser() {
  const { chromium } = await import('playwright-core');
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--no-first-run', '--disable-features=Translate,MediaRouter',
    '--autoplay-policy=no-user-gesture-required', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}

// The screen's 25 rows as the page gives them to screen readers, trailing blanks removed.
export async function screenRows(page) {
  return page.evaluate(() => {
    const rows = document.querySelectorAll('.xterm-accessibility-tree > div');
    return Array.from(rows, (row) => row.textContent.replace(/[\s\u00a0]+$/u, ''));
  });
}

export async function screenText(page) {
  return (await screenRows(page)).join('\n');
}

// Waits until the screen shows `text` (a string or a RegExp).
export async function waitForScreen(page, text, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let last = '';
  while (Date.now() < deadline) {
    last = await screenText(page);
    if (typeof text === 'string' ? last.includes(text) : text.test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`the screen never showed ${text}; it shows:\n${last}`);
}

// The processes whose environment names this session folder base (the sessions' programs).
export function sessionProcesses(server) {
  return import('node:fs').then(({ readdirSync, readFileSync }) => {
    const found = [];
    for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
      try {
        const status = readFileSync(`/proc/${pid}/status`, 'utf8');
        const ppid = Number(/PPid:\s+(\d+)/.exec(status)[1]);
        const name = /Name:\s+(.*)/.exec(status)[1];
        found.push({ pid: Number(pid), ppid, name });
      } catch { /* ended meanwhile */ }
    }
    // Everything below the server process.
    const below = new Set([server.child.pid]);
    let grew = true;
    while (grew) {
      grew = false;
      for (const p of found) if (!below.has(p.pid) && below.has(p.ppid)) { below.add(p.pid); grew = true; }
    }
    return found.filter((p) => p.pid !== server.child.pid && below.has(p.pid));
  });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
