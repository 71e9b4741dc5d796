// The page of a ZENOLA session: the suite's screen in xterm.js, its tones through Web Audio
// and its printed reports, over one WebSocket to the server that started this page.
import { Terminal } from '/xterm.mjs';
import { WebglAddon } from '/addon-webgl.mjs';
import { addReportItem, markReportKept } from '/report-list.mjs';
import { fitScreen } from '/screen-fit.mjs';
import { addScreenKeys } from '/screen-keys.mjs';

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
const terminalElement = document.getElementById('terminal');
const screenArea = document.getElementById('screen-area');
const tooSmall = document.getElementById('too-small');
const touchFirst = window.matchMedia('(pointer: coarse)');  // a finger, not a mouse
term.open(terminalElement);
loadWebglRenderer();

// The WebGL renderer sizes its canvas two ways: from devicePixelRatio in its own resize,
// which sets the GL viewport with it, and again from the browser's report of the canvas's
// box in device pixels, which leaves the viewport as it was. Where the two disagree (an
// emulated device scale reports CSS pixels; a box of an odd height at scale 2 reports a
// pixel more) the screen is drawn into a viewport of another size: at scale 2, magnified
// twice and cut off. Where the browser cannot observe device-pixel boxes the renderer uses
// the first way alone, so it is made while that observation is refused.
function loadWebglRenderer() {
  const Observer = window.ResizeObserver;
  window.ResizeObserver = class extends Observer {
    observe(target, options) {
      if (options && String(options.box) === 'device-pixel-content-box') throw new TypeError('not observed here');
      super.observe(target, options);
    }
  };
  try {
    const webgl = new WebglAddon();
    term.loadAddon(webgl);
    // A lost GPU context (a driver reset, too many contexts) goes on in the DOM renderer.
    webgl.onContextLoss(() => {
      webgl.dispose();
      refitSoon();
    });
  } catch (error) {
    // Without WebGL the DOM renderer draws the same cells, box characters from the font.
    console.warn('WebGL unavailable, using the DOM renderer', error);
  } finally {
    window.ResizeObserver = Observer;
  }
}

// The screen fills its area by the font's size. Under a readable size it is not drawn at
// all: the page says what would make it readable instead.
function refit() {
  const fit = fitScreen(term, screenArea);
  if (!fit) return;
  terminalElement.classList.toggle('unreadable', !fit.readable);
  tooSmall.hidden = fit.readable;
  if (!fit.readable) {
    const upright = window.matchMedia('(orientation: portrait)').matches;
    tooSmall.textContent = upright && touchFirst.matches
      ? 'The screen does not fit this narrow window at a readable size: turn the device sideways.'
      : 'The screen does not fit this window at a readable size: make the window larger.';
  }
}
let refitPending = false;
function refitSoon() {
  if (refitPending) return;
  refitPending = true;
  requestAnimationFrame(() => { refitPending = false; refit(); });
}
// The page's height follows the part of the window that can be seen, which a touch keyboard
// shortens (where the browser does not resize the page for it). Zooming in shows less of the
// page without the window being any shorter: the visible height is taken at the page's scale.
function followVisibleHeight() {
  const visible = window.visualViewport;
  if (visible) {
    const height = Math.min(window.innerHeight, visible.height * visible.scale);
    document.documentElement.style.setProperty('--visible-height', `${height}px`);
  }
  refitSoon();
}
// Every change of the area's size (the window, an orientation change, the keys row, the
// status line wrapping) and of the font (loaded late) fits the screen again once the layout
// has settled.
new ResizeObserver(refitSoon).observe(screenArea);
window.addEventListener('resize', refitSoon);
window.addEventListener('orientationchange', refitSoon);
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', followVisibleHeight);
  window.visualViewport.addEventListener('scroll', followVisibleHeight);
}
if (document.fonts) document.fonts.ready.then(refitSoon);
document.addEventListener('visibilitychange', refitSoon);
followVisibleHeight();

// A tap on the screen gives the terminal the focus, which brings up the device's keyboard.
terminalElement.addEventListener('click', () => term.focus());

// --- On-screen keys --------------------------------------------------------------------
const keysRow = document.getElementById('keys');
const keysToggle = document.getElementById('keys-toggle');
addScreenKeys(keysRow, () => term.modes, (bytes) => term.input(bytes, true));
function showKeys(shown) {
  keysRow.hidden = !shown;
  keysToggle.setAttribute('aria-expanded', String(shown));
  keysToggle.textContent = shown ? 'Hide keys' : 'Show keys';
}
// Shown at first where the pointer is a finger; kept as the user last chose (where the
// browser keeps anything for this page).
function keysChoice() {
  try { return localStorage.getItem('zenola.keys'); } catch { return null; }
}
showKeys(keysChoice() ? keysChoice() === 'shown' : touchFirst.matches);
keysToggle.addEventListener('click', () => {
  showKeys(keysRow.hidden);
  try { localStorage.setItem('zenola.keys', keysRow.hidden ? 'hidden' : 'shown'); } catch { /* not kept */ }
});
// The page's buttons leave the focus where it is, on the terminal most often, so a click or
// a tap on one neither takes the keys from the screen nor closes a touch keyboard.
for (const button of document.querySelectorAll('#status-line > button')) {
  button.addEventListener('mousedown', (event) => event.preventDefault());
}

// --- Sound -----------------------------------------------------------------------------
// Each tone is one square-wave oscillator, started and stopped at exact times on the audio
// clock. Tones carry their start on the suite's clock, so one that follows another starts
// where the last one stops; a tone that would fall behind the audio clock moves the whole
// timeline up. Browsers allow sound only after a gesture: until "Turn sound on", tones are dropped.
const sound = { context: null, offset: null, oscillators: [] };

// The button names what a click does and the status says what is, both from the audio
// context's own state, which the browser may also change (a tab put in the background).
function showSound() {
  const on = audible();
  soundButton.textContent = on ? 'Turn sound off' : 'Turn sound on';
  soundState.textContent = on ? 'sound on' : 'sound off';
}

function soundOn() {
  if (!sound.context) {
    sound.context = new AudioContext();
    sound.context.addEventListener('statechange', showSound);
  }
  sound.context.resume().then(showSound, (error) => {
    showSound();
    showNotice(`Sound cannot be played: ${error.message}`);
  });
}

function soundOff() {
  for (const o of sound.oscillators) o.stop();
  sound.oscillators = [];
  sound.offset = null;
  if (sound.context) sound.context.suspend().then(showSound);
}

soundButton.addEventListener('click', () => {
  if (audible()) soundOff(); else soundOn();
});

function audible() { return Boolean(sound.context) && sound.context.state === 'running'; }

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
