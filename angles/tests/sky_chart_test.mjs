// The svg sky chart in Debian's chromium, driven by playwright-core: for sites north and
// south of the equator, on it and with a crowded catalogue, every visible satellite has its
// label, with its elevation and azimuth beside its name; no label covers another label, a
// dot or the chart's other texts; every label lies inside the picture in a font of at least
// 11 px; and in a screenshot of the chart every label's area, its numbers' too, holds dark
// text on a light ground and nothing of a dot's colour. The chart scales to the width it is
// given, and a sky without a satellite says so. Run by node itself: node
// angles/tests/sky_chart_test.mjs, with ZENOLA_ANGLES naming the command.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { commandUnderTest, keepScreenshot, launchChromium } from '../../tools/chart_browser.mjs';

const angles = commandUnderTest('ZENOLA_ANGLES');

const sites = [
  { name: 'ohio', args: ['40', '-90', '--date', '2026-06-01'] },
  { name: 'sydney', args: ['-33.87', '151.21', '--date', '2026-06-01', '--satellite', '152E=OPTUS C1',
    '--satellite', '156E=OPTUS D3', '--satellite', '160E=OPTUS D1', '--satellite', '164E=OPTUS 10',
    '--satellite', '166E=INTELSAT 19', '--satellite', '169E=INTELSAT 8', '--satellite', '180=ON THE DATE LINE'] },
  { name: 'equator', args: ['0', '-10', '--date', '2026-06-01', '--satellite', '-9.5=NEARLY OVERHEAD',
    '--satellite', '20E=EUTELSAT 21B'] },
  { name: 'crowded', args: ['51.5', '-0.12', '--date', '2026-06-01', '--band', 'c',
    ...Array.from({ length: 60 }, (_, i) => ['--satellite', `${(-40 + i * 1.2).toFixed(1)}=SATELLITE NUMBER ${i + 1}`]).flat()] },
];

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => { if (browser) await browser.close(); });

// In the page: each text's corners on the screen, the dots' boxes, and each label's pixels.
async function measure(page) {
  return page.evaluate(async () => {
    const svg = document.querySelector('svg');
    const corners = (element) => {
      const box = element.getBBox();
      const matrix = element.getScreenCTM();
      return [[box.x, box.y], [box.x + box.width, box.y], [box.x + box.width, box.y + box.height], [box.x, box.y + box.height]]
        .map(([x, y]) => { const p = new DOMPoint(x, y).matrixTransform(matrix); return [p.x, p.y]; });
    };
    const texts = Array.from(svg.querySelectorAll('text'), (t) => {
      const name = t.querySelector('tspan.name'), angles = t.querySelector('tspan.angles');
      return {
        label: t.classList.contains('label'), note: t.classList.contains('note'), text: t.textContent,
        name: name ? name.textContent : t.textContent, angles: angles ? angles.textContent.trim() : null,
        corners: corners(t), nameCorners: name ? corners(name) : null, anglesCorners: angles ? corners(angles) : null,
        size: parseFloat(getComputedStyle(t).fontSize),
      };
    });
    const dots = Array.from(svg.querySelectorAll('circle'), (c) => corners(c));
    const bounds = svg.getBoundingClientRect();
    return { texts, dots, width: bounds.width, height: bounds.height, viewBox: svg.getAttribute('viewBox'),
      fixedSize: svg.hasAttribute('width') || svg.hasAttribute('height') };
  });
}

// Separating axes: two convex quadrilaterals overlap unless some edge's normal parts them.
function overlap(a, b, margin = 0) {
  for (const shape of [a, b]) {
    for (let i = 0; i < 4; i++) {
      const [x1, y1] = shape[i], [x2, y2] = shape[(i + 1) % 4];
      const normal = [y2 - y1, x1 - x2];
      const length = Math.hypot(...normal);
      const project = (s) => s.map(([x, y]) => (x * normal[0] + y * normal[1]) / length);
      const pa = project(a), pb = project(b);
      if (Math.max(...pa) + margin <= Math.min(...pb) || Math.max(...pb) + margin <= Math.min(...pa)) return false;
    }
  }
  return true;
}

// A quadrilateral drawn a little smaller about its centre.
function shrunk(corners, by) {
  const cx = corners.reduce((s, p) => s + p[0], 0) / 4, cy = corners.reduce((s, p) => s + p[1], 0) / 4;
  return corners.map(([x, y]) => [cx + (x - cx) * by, cy + (y - cy) * by]);
}

// A label is its name, cut to 40 characters with an ellipsis.
const cut = (name) => ([...name].length > 40 ? `${[...name].slice(0, 40).join('')}\u2026` : name);

// Of each box (corners on the page) in a screenshot: the share of dark ink and of light
// ground among its pixels, and how many are of a dot's red. The screenshot is kept to look
// at when ZENOLA_SCREENSHOTS names a folder.
async function inkOf(page, shot, name, boxes) {
  keepScreenshot(`sky-chart-${name}`, shot);
  return await page.evaluate(async ({ png, boxes }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const inside = (corners, x, y) => corners.every(([x1, y1], i) => {
      const [x2, y2] = corners[(i + 1) % 4];
      return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1) >= 0;
    }) || corners.every(([x1, y1], i) => {
      const [x2, y2] = corners[(i + 1) % 4];
      return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1) <= 0;
    });
    return boxes.map((corners) => {
      const xs = corners.map((p) => p[0]), ys = corners.map((p) => p[1]);
      let ink = 0, light = 0, red = 0, all = 0;
      for (let y = Math.floor(Math.min(...ys)); y <= Math.ceil(Math.max(...ys)); y++) {
        for (let x = Math.floor(Math.min(...xs)); x <= Math.ceil(Math.max(...xs)); x++) {
          if (!inside(corners, x + 0.5, y + 0.5)) continue;
          const at = (y * image.width + x) * 4, r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
          all++;
          if (r + g + b < 200) ink++;
          if (r + g + b > 600) light++;
          if (r > 150 && g < 90 && b < 90) red++;
        }
      }
      return { ink: ink / all, light: light / all, red };
    });
  }, { png: shot.toString('base64'), boxes });
}

for (const site of sites) {
  test(`the sky chart of ${site.name} has every label readable`, async () => {
    const svg = execFileSync(angles, [...site.args, '--format', 'svg']).toString();
    const seen = JSON.parse(execFileSync(angles, [...site.args, '--format', 'json']).toString())
      .satellites.filter((s) => s.visible);
    const visible = seen.map((s) => cut(s.name));
    assert.ok(visible.length > 0);
    // A window as wide as the chart's own units, so that a pixel of the screenshot is one of them.
    const [, , chartWidth, chartHeight] = svg.match(/viewBox="([^"]*)"/)[1].split(' ').map(Number);
    const page = await browser.newPage({ viewport: { width: Math.ceil(chartWidth), height: Math.ceil(chartHeight) } });
    await page.setContent(`<!doctype html><body style="margin:0;background:#fff">${svg}</body>`);
    const { texts, dots, width, height, viewBox, fixedSize } = await measure(page);
    assert.ok(viewBox && !fixedSize, 'a viewBox and no fixed size');
    assert.ok(Math.abs(width - Math.ceil(chartWidth)) < 1, `the chart takes the window's width (${width} px)`);
    const labels = texts.filter((t) => t.label);
    const named = labels.flatMap((l) => l.name.split(' / '));
    assert.deepEqual([...named].sort(), [...visible].sort(), 'one label for each visible satellite');
    // Each label's numbers are its satellite's, as the json gives them.
    const fixed = (value) => value.toFixed(1);
    // (Two rows may share a name: the label's numbers are one of theirs.)
    for (const label of labels) {
      const numbers = seen.filter((s) => cut(s.name) === label.name.split(' / ')[0])
        .map((s) => `el ${fixed(s.elevation)}\u00b0 az ${fixed(s.azimuth)}\u00b0`);
      assert.ok(numbers.includes(label.angles), `${label.name}: ${label.angles} is not among ${numbers}`);
    }
    assert.ok(!texts.some((t) => t.note), 'no empty-sky note when satellites are seen');
    for (const label of labels) {
      assert.ok(label.size >= 11, `${label.text}: font of ${label.size} px`);
      for (const [x, y] of label.corners) {
        assert.ok(x >= 0 && y >= 0 && x <= width && y <= height, `${label.text} lies inside the picture`);
      }
      for (const other of texts) {
        if (other !== label) assert.ok(!overlap(label.corners, other.corners), `${label.text} covers ${other.text}`);
      }
      for (const dot of dots) assert.ok(!overlap(label.corners, dot), `${label.text} covers a dot`);
    }

    // The screenshot: inside each label's name, and its numbers, ink of the text and no
    // red of a dot.
    const boxes = labels.flatMap((l) => [shrunk(l.nameCorners, 0.9), shrunk(l.anglesCorners, 0.9)]);
    const report = await inkOf(page, await page.screenshot({ fullPage: true }), site.name, boxes);
    report.forEach((pixels, i) => {
      const label = labels[Math.floor(i / 2)];
      const what = `${i % 2 ? label.angles : label.name}: ${JSON.stringify(pixels)}`;
      // Digits in dark grey leave less ink than capitals in black.
      assert.ok(pixels.ink > (i % 2 ? 0.015 : 0.05), `${what}: the text is drawn`);
      assert.ok(pixels.light > 0.4, `${what}: on a light ground`);
      assert.equal(pixels.red, 0, `${what}: no dot under it`);
    });
    await page.close();
  });
}

test('a sky without a satellite says so, and the note is drawn', async () => {
  const svg = execFileSync(angles, ['89', '0', '--date', '2026-06-01', '--format', 'svg']).toString();
  const page = await browser.newPage({ viewport: { width: 700, height: 600 } });
  await page.setContent(`<!doctype html><body style="margin:0;background:#fff">${svg}</body>`);
  const { texts, width } = await measure(page);
  assert.ok(Math.abs(width - 700) < 1, `the chart takes the window's width (${width} px)`);
  assert.equal(texts.filter((t) => t.label).length, 0);
  const notes = texts.filter((t) => t.note);
  assert.equal(notes.length, 1);
  assert.match(notes[0].text, /No satellite .* above the horizon/);
  const [pixels] = await inkOf(page, await page.screenshot({ fullPage: true }), 'empty-sky', [shrunk(notes[0].corners, 0.9)]);
  assert.ok(pixels.ink > 0.03, `the note is drawn: ${JSON.stringify(pixels)}`);
  await page.close();
});
