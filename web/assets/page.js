// The page of a ZENOLA session: the suite's screen in xterm.js, its tones through Web Audio
// and its printed reports, over one WebSocket to the server that started this page.
import { Terminal } from '/xterm.mjs';
import { WebglAddon } from '/addon-webgl.mjs';
import { addReportItem, markReportKept } from '/report-list.mjs';

const FRAME = { terminal: 1, keys: 2, tone: 3, event: 4, leaving: 5, received: 6 };
const KEYS_PER_MESSAGE = 4000;  // the server takes at most 4096 bytes a message
const TONE_LEAD = 0.05;          // seconds of sound scheduled ahead of the audio clock

// The token comes in the address's fragment, which no browser sends anywhere; it is kept in
// this tab only (never a cookie, which other ports of this host could read) and taken out of
// the address bar at once.
function takeToken() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  const fresh = fragment.get('k');
  if (fresh) {
    sessionStorage.setItem('zenola.token', fresh);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem('zenola.token');
}

const token = takeToken();
const statusText = document.getElementById('connection');
const notice = document.getElementById('notice');
const soundButton = document.getElementById('sound');
const soundState = document.getElementById('sound-state');
const reportList = document.getElementById('reports');
const reportCount = document.getElementById('report-count');
const printView = document.getElementById('print-view');

function showNotice(text) {
  notice.textContent = text;
  notice.hidden = !text;
}

// The PC's sixteen colours, in the order terminals number them.
const theme = {
  foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa', cursorAccent: '#000000',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};

const term = new Terminal({
  cols: 80, rows: 25, scrollback: 0, screenReaderMode: true, cursorBlink: true,
  fontFamily: 'monospace', fontSize: 16, theme, allowProposedApi: false,
});
term.open(document.getElementById('terminal'));
try {
  term.loadAddon(new WebglAddon());
} catch (error) {
  // Without WebGL the DOM renderer draws the same cells, box characters from the font.
  console.warn('WebGL unavailable, using the DOM renderer', error);
}

// A fixed 80 x 25 grid: the window is filled by the font's size, never by more columns.
function fitFont() {
  const area = document.getElementById('screen-area').getBoundingClientRect();
  const screen = term.element.querySelector('.xterm-screen');
  if (!screen) return;
  const drawn = () => screen.getBoundingClientRect();
  const fits = () => drawn().width <= area.width && drawn().height <= area.height;
  for (let pass = 0; pass < 3; pass++) {
    const { width, height } = drawn();
    if (!width || !height) return;
    const scale = Math.min(area.width / width, area.height / height);
    const size = Math.max(6, Math.floor(term.options.fontSize * scale * 10) / 10);
    if (Math.abs(size - term.options.fontSize) < 0.2) break;
    term.options.fontSize = size;
  }
  // Cells are whole pixels: step down until the grid fits.
  while (!fits() && term.options.fontSize > 6) term.options.fontSize -= 0.5;
}
window.addEventListener('resize', fitFont);
requestAnimationFrame(fitFont);

// --- Sound -----------------------------------------------------------------------------
// Each tone is one square-wave oscillator, started and stopped at exact times on the audio
// clock. Tones carry their start on the suite's clock, so one that follows another starts
// where the last one stops; a tone that would fall behind the audio clock moves the whole
// timeline up. Browsers allow sound only after a gesture: until "Sound on", tones are dropped.
const sound = { context: null, offset: null, oscillators: [] };

function soundOn() {
  if (!sound.context) sound.context = new AudioContext();
  sound.context.resume().then(() => {
    soundButton.setAttribute('aria-pressed', 'true');
    soundButton.textContent = 'Sound off';
    soundState.textContent = 'sound on';
  });
}

function soundOff() {
  if (sound.context) sound.context.suspend();
  for (const o of sound.oscillators) o.stop();
  sound.oscillators = [];
  sound.offset = null;
  soundButton.setAttribute('aria-pressed', 'false');
  soundButton.textContent = 'Sound on';
  soundState.textContent = 'sound off';
}

soundButton.addEventListener('click', () => {
  if (sound.context && sound.context.state === 'running') soundOff(); else soundOn();
  term.focus();
});

function audible() { return sound.context && sound.context.state === 'running'; }

function playTone(tone) {
  if (!audible()) return;
  const ctx = sound.context;
  if ('stop' in tone) {
    const at = sound.offset === null ? ctx.currentTime : Math.max(ctx.currentTime, sound.offset + tone.stop);
    for (const o of sound.oscillators) o.stop(at);
    return;
  }
  if (sound.offset === null || sound.offset + tone.start < ctx.currentTime + 0.005) {
    sound.offset = ctx.currentTime + TONE_LEAD - tone.start;
  }
  const start = sound.offset + tone.start;
  const stop = start + tone.length;
  window.zenolaTones.push({ start, stop, hz: tone.hz });
  if (tone.hz > 20000) return;  // the speaker on but unheard: it keeps only the time
  const osc = ctx.createOscillator();
  osc.type = 'square';
  osc.frequency.setValueAtTime(tone.hz, start);
  const level = ctx.createGain();
  level.gain.value = 0.15;
  osc.connect(level).connect(ctx.destination);
  osc.start(start);
  osc.stop(stop);
  sound.oscillators.push(osc);
  osc.onended = () => { sound.oscillators = sound.oscillators.filter((o) => o !== osc); };
}
// What was scheduled, for whoever wants to check the timing (the browser tests do).
window.zenolaTones = [];

// --- Reports ---------------------------------------------------------------------------
let reports = 0;
const downloadName = (number, form) => `zenola-report-${number}.${form === 'text' ? 'txt' : 'prn'}`;

async function fetchReport(number, form) {
  const url = `/report?s=${encodeURIComponent(sessionId)}&r=${number}&form=${form}`;
  const response = await fetch(url, { headers: { Authorization: `Bearer ${token}` }, cache: 'no-store' });
  if (!response.ok) throw new Error(`the report could not be fetched (${response.status})`);
  return response.blob();
}

// Only the page's word that a report's printed form came in whole makes it delivered (the
// server's sending it proves nothing): said over the session's connection, or as soon as
// that is back.
const receivedUnsaid = new Map();
function sayReceived() {
  if (!socket || socket.readyState !== WebSocket.OPEN) return;
  for (const [number, size] of receivedUnsaid) {
    socket.send(new Uint8Array([FRAME.received, ...encoder.encode(`${number} ${size}`)]));
  }
  receivedUnsaid.clear();
}

async function download(number, form) {
  try {
    const blob = await fetchReport(number, form);
    if (form === 'printed') {
      receivedUnsaid.set(number, blob.size);
      sayReceived();
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = downloadName(number, form);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  } catch (error) {
    showNotice(String(error.message));
  }
}

// The print-ready form: the report's text in monospace, a page for each page it ends.
async function printReport(number) {
  try {
    const text = await (await fetchReport(number, 'text')).text();
    printView.replaceChildren();
    for (const page of text.split('\f')) {
      if (!page.trim() && printView.childElementCount) continue;
      const pre = document.createElement('pre');
      pre.textContent = page.replace(/\r\n?/g, '\n');
      printView.append(pre);
    }
    window.print();
  } catch (error) {
    showNotice(String(error.message));
  }
}

function addReport(event) {
  const added = addReportItem(reportList, event, {
    download: (form) => download(event.number, form),
    print: () => printReport(event.number),
  });
  if (!added) return;
  reports += 1;
  reportCount.textContent = reports === 1 ? '1 report' : `${reports} reports`;
}

// A report not downloaded when the session ended is kept in the unprinted folder: the list
// says where, and it can still be downloaded from there while this page is open.
function reportKept(event) {
  markReportKept(reportList, event);
}

// --- The session -----------------------------------------------------------------------
// The session id belongs to this tab's page while it is loaded: it is taken out of the tab's
// storage at load and put back only when the page goes (pagehide), so that a reload finds
// its session again while a tab opened from this one (which gets a copy of the storage)
// starts a session of its own instead of taking this one's.
let sessionId = sessionStorage.getItem('zenola.session') || '';
sessionStorage.removeItem('zenola.session');
window.zenolaSession = () => sessionId;  // for the browser tests
let socket = null;
let ended = false;
let reattachSeconds = 30;  // until the server says how long it waits
let lostAt = null;         // when the connection was lost, for as long as it stays lost
let retries = 0;
const encoder = new TextEncoder();

function sendKeys(text) {
  if (!socket || socket.readyState !== WebSocket.OPEN) return;
  const bytes = typeof text === 'string' ? encoder.encode(text) : text;
  for (let at = 0; at < bytes.length; at += KEYS_PER_MESSAGE) {
    const piece = bytes.subarray(at, at + KEYS_PER_MESSAGE);
    const message = new Uint8Array(piece.length + 1);
    message[0] = FRAME.keys;
    message.set(piece, 1);
    socket.send(message);
  }
}

// The page is going (closed, reloaded or navigated away): the server is told, so a closed
// tab's session ends after a moment instead of waiting the whole reattach time.
window.addEventListener('pagehide', () => {
  if (sessionId && !ended) sessionStorage.setItem('zenola.session', sessionId);
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(new Uint8Array([FRAME.leaving]));
});
window.addEventListener('pageshow', (event) => {
  if (event.persisted) sessionStorage.removeItem('zenola.session');  // back from the cache: loaded again
});

term.onData((data) => sendKeys(data));
term.onBinary((data) => sendKeys(Uint8Array.from(data, (c) => c.charCodeAt(0) & 0xff)));
document.getElementById('break').addEventListener('click', () => { sendKeys('\x03'); term.focus(); });

function handleEvent(event) {
  switch (event.event) {
    case 'session':
      // A session of its own after its old one ended unseen: the old one's reports are not its.
      if (sessionId && event.id !== sessionId) {
        reportList.replaceChildren();
        reports = 0;
        reportCount.textContent = 'no reports';
      }
      sessionId = event.id;
      if (Number.isFinite(event.reattach) && event.reattach > 0) reattachSeconds = event.reattach;
      break;
    case 'report': addReport(event); break;
    case 'kept': reportKept(event); break;
    case 'ended':
    case 'refused':
    case 'taken':
      ended = true;  // the id is not put back for a reload, but its reports are still asked for by it
      statusText.textContent = event.event === 'refused' ? 'refused' : 'disconnected';
      showNotice(event.message);
      break;
    default: break;
  }
}

function connect() {
  const decoder = new TextDecoder('utf-8');  // one per connection: a character split across frames survives
  const query = new URLSearchParams({ k: token, s: sessionId });
  socket = new WebSocket(`ws://${location.host}/session?${query}`);
  socket.binaryType = 'arraybuffer';
  socket.onopen = () => {
    retries = 0;
    lostAt = null;
    statusText.textContent = 'connected';
    showNotice('');
    term.reset();
    sayReceived();
  };
  socket.onmessage = (message) => {
    const bytes = new Uint8Array(message.data);
    if (!bytes.length) return;
    const body = bytes.subarray(1);
    if (bytes[0] === FRAME.terminal) {
      term.write(decoder.decode(body, { stream: true }));
    } else if (bytes[0] === FRAME.tone) {
      playTone(JSON.parse(new TextDecoder().decode(body)));
    } else if (bytes[0] === FRAME.event) {
      handleEvent(JSON.parse(new TextDecoder().decode(body)));
    }
  };
  socket.onclose = () => {
    if (ended) return;
    statusText.textContent = 'disconnected';
    // The session waits its reattach time for its page: try again, ever less often, for
    // all of that time.
    if (lostAt === null) lostAt = Date.now();
    const delay = Math.min(500 * 2 ** retries, 5000);
    retries += 1;
    if (Date.now() + delay - lostAt <= reattachSeconds * 1000) {
      showNotice('The connection to the server was lost; connecting again...');
      setTimeout(connect, delay);
    } else {
      showNotice('The server cannot be reached. Start zenola --web again and open its address.');
    }
  };
}

if (!token) {
  statusText.textContent = 'no key';
  showNotice('Open the address that "zenola --web" printed: it carries the key to this server.');
} else {
  connect();
}
term.focus();
