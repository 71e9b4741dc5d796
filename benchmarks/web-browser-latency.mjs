// The browser front end's key-to-screen time as a person at a page meets it: tabs of
// Debian's chromium (headless), each typing the web load benchmark's round of the satellite
// tool at once, each key of a typed line right after the echo of the one before. Times are
// the page's own: from the key's keydown to the last byte of the last message it called
// for (the WebSocket's message events), and from the page's send of the key to that byte.
// Prints the median and 99th percentile over every key of every tab, and over the keys
// answered in more than one message.
//
// Usage: node benchmarks/web-browser-latency.mjs [--build BUILD_FOLDER] [--tabs N]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
};
const build = path.resolve(option('--build', path.join(root, 'build')));
const tabs = Number(option('--tabs', '10'));
process.env.ZENOLA_WEB_SERVER = path.join(build, 'web/zenola-web');
process.env.ZENOLA_PROGRAMS = path.join(build, 'programs');
process.env.ZENOLA_WEB_ASSETS = path.join(build, 'web/assets');
const { startServer, launchBrowser, waitForScreen } = await import(path.join(root, 'web/tests/browser.mjs'));

// The round of benchmarks/web-load.cpp: [key, whether it only echoes].
const round = [['Space', false], ['3', false], ['1', false], ['2', false],
  ...'36 INCH'.split('').map((c) => [c === ' ' ? 'Space' : c, true]), ['Enter', false],
  ['3', true], ['6', true], ['Enter', false], ['6', true], ['Enter', false], ['Space', false], ['2', false]];

// In each page: every keydown and every message's arrival, on the page's clock.
const recorder = () => {
  window.zenolaTiming = { keys: [], sends: [], messages: [] };
  document.addEventListener('keydown', () => window.zenolaTiming.keys.push(performance.now()), true);
  const Native = window.WebSocket;
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (m) => {
        const type = new Uint8Array(m.data)[0];
        if (type === 1 || type === 3) window.zenolaTiming.messages.push({ at: performance.now(), screen: type === 1 });
      });
    }

    send(data) {
      window.zenolaTiming.sends.push(performance.now());
      super.send(data);
    }
  };
};

async function typeRound(page) {
  for (const [key, echoed] of round) {
    const before = await page.evaluate(() => window.zenolaTiming.keys.length);
    await page.keyboard.press(key);
    if (echoed) {
      await page.waitForFunction((n) => {
        const t = window.zenolaTiming;
        return t.keys.length > n && t.messages.some((m) => m.screen && m.at > t.keys[n]);
      }, before, { polling: 2 });
    } else {
      // Drawn: something came, then nothing for 60 ms.
      await page.waitForFunction((n) => {
        const t = window.zenolaTiming;
        const last = t.messages[t.messages.length - 1];
        return t.keys.length > n && last && last.at > t.keys[n] && performance.now() - last.at > 60;
      }, before, { polling: 10 });
    }
  }
  return page.evaluate(() => {
    const { keys, sends, messages } = window.zenolaTiming;
    return keys.map((at, i) => {
      const answer = messages.filter((m) => m.at > at && (i + 1 === keys.length || m.at < keys[i + 1]));
      const sent = sends.find((t) => t >= at);
      if (!answer.length || sent === undefined) return null;
      const last = answer[answer.length - 1].at;
      return { ms: last - at, fromSend: last - sent, messages: answer.length };
    }).filter(Boolean);
  });
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.round(p * (sorted.length - 1)))] : NaN;
};

const server = await startServer(['--sessions', String(tabs)]);
const browser = await launchBrowser();
try {
  const pages = [];
  for (let i = 0; i < tabs; i++) {
    const page = await (await browser.newContext()).newPage();
    await page.addInitScript(recorder);
    await page.goto(server.address);
    pages.push(page);
  }
  await Promise.all(pages.map((page) => waitForScreen(page, 'Press any key to start the program')));
  const answers = (await Promise.all(pages.map(typeRound))).flat();
  const all = answers.map((a) => a.ms);
  const several = answers.filter((a) => a.messages > 1).map((a) => a.ms);
  const fromSend = answers.map((a) => a.fromSend);
  console.log(`web-browser-latency: ${tabs} chromium tabs at once, ${round.length} keys each (${all.length} keys timed)`);
  console.log(`  key to the last byte of its screen: median ${percentile(all, 0.5).toFixed(2)} ms, 99th percentile ${percentile(all, 0.99).toFixed(2)} ms, worst ${percentile(all, 1).toFixed(2)} ms`);
  console.log(`  the page's send of the key to that last byte: median ${percentile(fromSend, 0.5).toFixed(2)} ms, 99th percentile ${percentile(fromSend, 0.99).toFixed(2)} ms`);
  console.log(`  of the ${several.length} keys answered in more than one message: median ${percentile(several, 0.5).toFixed(2)} ms, 99th percentile ${percentile(several, 0.99).toFixed(2)} ms`);
} finally {
  await browser.close();
  await server.stop();
}
