// The keys a touch keyboard lacks, on buttons of the page. Each sends the bytes its physical
// key sends through xterm.js, so a program cannot tell the two apart: Esc and Backspace (DEL,
// as xterm.js sends it) for the line editor, Left (which the line editor takes as a
// Backspace; its form follows the terminal's cursor-key mode), Enter, F1 to F10 (the xterm
// sequences) and Ctrl+Break (Ctrl+C, which the server's terminal takes for it).
const functionKeys = ['\x1bOP', '\x1bOQ', '\x1bOR', '\x1bOS', '\x1b[15~', '\x1b[17~', '\x1b[18~', '\x1b[19~', '\x1b[20~', '\x1b[21~'];

export const screenKeys = [
  { name: 'Esc', label: 'Esc', bytes: () => '\x1b' },
  { name: 'Backspace', label: '\u232b', bytes: () => '\x7f' },
  { name: 'Left', label: '\u2190', bytes: (modes) => (modes.applicationCursorKeysMode ? '\x1bOD' : '\x1b[D') },
  { name: 'Enter', label: 'Enter', bytes: () => '\r' },
  ...functionKeys.map((sequence, i) => ({ name: `F${i + 1}`, label: `F${i + 1}`, bytes: () => sequence })),
  { name: 'Ctrl+Break', label: 'Ctrl+Break', bytes: () => '\x03' },
];

// Fills `row` with a button for each key; `press(bytes)` sends a key's bytes. A button keeps
// the focus where it was (on the terminal, whose text field holds the touch keyboard open),
// so tapping a key never closes the device's keyboard.
export function addScreenKeys(row, modes, press) {
  for (const key of screenKeys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = key.label;
    button.dataset.key = key.name;
    if (key.label !== key.name) button.setAttribute('aria-label', key.name);
    if (key.name === 'Ctrl+Break') {
      button.id = 'break';
      button.title = 'Sends Ctrl+Break to the program';
    }
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => press(key.bytes(modes())));
    row.append(button);
  }
}
