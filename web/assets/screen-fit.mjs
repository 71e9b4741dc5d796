// Fits the fixed 80 x 25 grid into its area by the font's size (never by more columns),
// on whole device pixels so that nothing is resampled, and says when the font that fits
// would be too small to read.

// The smallest font, in CSS pixels, at which the screen is still worth drawing: below it the
// page asks for a larger window (or the device turned sideways) instead.
export const READABLE_FONT_SIZE = 9;
const SMALLEST_FONT_SIZE = 4;  // the search stops here; the screen is hidden long before

// A CSS length moved onto the nearest whole device pixel.
export const onDevicePixels = (length, ratio) => Math.round(length * ratio) / ratio;

// Sets `term`'s font to the largest size at which its screen fits `area` (an element) and
// centres the screen there on whole device pixels. Returns the font size and whether it is
// readable, or null while the screen has no size yet (not laid out). An area of the size it
// was last fitted to, holding a screen of the size it was given then (the same renderer),
// keeps its font: the screen is not drawn again for nothing.
const lastFit = new WeakMap();
export function fitScreen(term, area) {
  const screen = term.element && term.element.querySelector('.xterm-screen');
  if (!screen) return null;
  const box = area.getBoundingClientRect();
  if (!box.width || !box.height) return null;
  const sizes = () => `${box.width}x${box.height}@${window.devicePixelRatio}:${screen.offsetWidth}x${screen.offsetHeight}`;
  const last = lastFit.get(term);
  if (last && last.sizes === sizes() && last.fit.fontSize === term.options.fontSize) {
    centre(term.element, screen, box);
    return last.fit;
  }
  const drawn = () => screen.getBoundingClientRect();
  const fits = () => drawn().width <= box.width && drawn().height <= box.height;
  const startSize = term.options.fontSize;
  let resized = false;
  const setFont = (size) => {
    const before = drawn();
    term.options.fontSize = size;
    const after = drawn();
    const changed = after.width !== before.width || after.height !== before.height;
    resized ||= changed;
    return changed;
  };
  // Cells grow with the font in whole device pixels, so the size is found in two steps: the
  // proportion first, then down in half pixels until the grid fits.
  for (let pass = 0; pass < 3; pass++) {
    const { width, height } = drawn();
    if (!width || !height) return null;
    const scale = Math.min(box.width / width, box.height / height);
    const size = Math.max(SMALLEST_FONT_SIZE, Math.floor(term.options.fontSize * scale * 10) / 10);
    if (Math.abs(size - term.options.fontSize) < 0.2 || !setFont(size)) break;
  }
  while (!fits() && term.options.fontSize > SMALLEST_FONT_SIZE) {
    setFont(Math.max(SMALLEST_FONT_SIZE, term.options.fontSize - 0.5));
  }
  if (!fits() && !resized) {
    // The renderer is not resizing now (paused while the screen cannot be seen): the font
    // stays as it was, and the screen is fitted when it can be.
    term.options.fontSize = startSize;
    return null;
  }
  centre(term.element, screen, box);
  const fit = { fontSize: term.options.fontSize, readable: term.options.fontSize >= READABLE_FONT_SIZE && fits() };
  lastFit.set(term, { sizes: sizes(), fit });
  return fit;
}

// Places the terminal (positioned absolutely) so that its screen stands in the middle of
// `box`, its corner on a whole device pixel: moved by how far the screen is from there.
function centre(element, screen, box) {
  const ratio = window.devicePixelRatio || 1;
  const s = screen.getBoundingClientRect();
  const left = onDevicePixels(box.left + Math.max(0, box.width - s.width) / 2, ratio);
  const top = onDevicePixels(box.top + Math.max(0, box.height - s.height) / 2, ratio);
  element.style.left = `${parseFloat(element.style.left || '0') + left - s.left}px`;
  element.style.top = `${parseFloat(element.style.top || '0') + top - s.top}px`;
}
