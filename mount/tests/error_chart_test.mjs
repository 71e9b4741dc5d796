// The svg chart of zenola mount in Debian's chromium, driven by playwright-core: for sites
// north and south of the equator, today's satellites over Madrid and a crowded catalogue, the chart fills windows of any
// shape (it has a viewBox and no size of its own); every satellite listed has its label,
// inside the picture, in a font of at least 11 px, covering no other text; each panel's
// curve reaches its largest error's rule and no higher; every satellite's dot sits on its
// panel's curve; and a screenshot shows both curves drawn. Run by node itself:
// node mount/tests/error_chart_test.mjs, with ZENOLA_MOUNT naming the command.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { commandUnderTest, keepScreenshot, launchChromium } from '../../tools/chart_browser.mjs';

const mount = commandUnderTest('ZENOLA_MOUNT');

const satellites = (list) => list.flatMap((s) => ['--satellite', s]);
const sites = [
  { name: 'turin', args: ['45N', '7E', '--band', 'ku', ...satellites(['19.2E=ASTRA 1KR/1L/1M/1N', '13E=HOTBIRD 13F', '28.2E=ASTRA 2E',
    '5W=EUTELSAT 5 WEST B', '30W=HISPASAT 30W-6', '9E=EUTELSAT 9B', '10E=EUTELSAT 10B', '60E=INTELSAT 33E'])] },
  { name: 'sydney', args: ['33.87S', '151.2E', '--band', 'ku', ...satellites(['152E=OPTUS D2', '156E=OPTUS C1', '160E=OPTUS D1',
    '164E=OPTUS 10', '166E=INTELSAT 19', '169E=INTELSAT 8', '180=ON THE DATE LINE', '122E=ASIASAT 9'])] },
  // Today's satellites from the system's scan tables, the default catalogue.
  { name: 'madrid', args: ['40.4168N', '3.7038W'] },
  { name: 'crowded', args: ['51.5N', '0.12W', '--band', 'c',
    ...satellites(Array.from({ length: 60 }, (_, i) => `${(-40 + i * 1.2).toFixed(1)}=SATELLITE NUMBER ${i + 1}`))] },
];

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => { if (browser) await browser.close(); });

// In the page: each text's corners on the screen, each panel's box, curve points, rule and
// dots, all in screen pixels.
async function measure(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('svg');
    const screen = (element, x, y) => { const p = new DOMPoint(x, y).matrixTransform(element.getScreenCTM()); return [p.x, p.y]; };
    const corners = (element) => {
      const box = element.getBBox();
      return [[box.x, box.y], [box.x + box.width, box.y], [box.x + box.width, box.y + box.height], [box.x, box.y + box.height]]
        .map(([x, y]) => screen(element, x, y));
    };
    const texts = Array.from(svg.querySelectorAll('text'), (t) => ({
      label: t.parentElement.classList.contains('label'), text: t.textContent, corners: corners(t),
      size: parseFloat(getComputedStyle(t).fontSize),
    }));
    const panels = Array.from(svg.querySelectorAll('g.panel'), (panel) => {
      const curve = panel.querySelector('path.error');
      const points = [];
      for (let at = 0, length = curve.getTotalLength(); at <= length; at += 0.5) {
        const p = curve.getPointAtLength(at);
        points.push(screen(curve, p.x, p.y));
      }
      const rule = panel.querySelector('line.largest');
      const frame = panel.querySelector('rect');
      return {
        points,
        rule: screen(rule, 0, rule.y1.baseVal.value)[1],
        frame: corners(frame),
        dots: Array.from(panel.querySelectorAll('g.satellite circle'), (c) => screen(c, c.cx.baseVal.value, c.cy.baseVal.value)),
      };
    });
    const bounds = svg.getBoundingClientRect();
    return { texts, panels, width: bounds.width, height: bounds.height };
  });
}

// Separating axes: two convex quadrilaterals overlap unless some edge's normal parts them.
function overlap(a, b) {
  for (const shape of [a, b]) {
    for (let i = 0; i < 4; i++) {
      const [x1, y1] = shape[i], [x2, y2] = shape[(i + 1) % 4];
      const normal = [y2 - y1, x1 - x2];
      const length = Math.hypot(...normal);
      const project = (s) => s.map(([x, y]) => (x * normal[0] + y * normal[1]) / length);
      const pa = project(a), pb = project(b);
      if (Math.max(...pa) <= Math.min(...pb) || Math.max(...pb) <= Math.min(...pa)) return false;
    }
  }
  return true;
}

test('the chart fills windows of any shape', async () => {
  const svg = execFileSync(mount, [...sites[0].args, '--format', 'svg']).toString();
  const [, , , w, h] = svg.match(/viewBox="(\S+) (\S+) (\S+) (\S+)"/).map(Number);
  // Opened by itself, as a user opens the file.
  const folder = mkdtempSync(path.join(tmpdir(), 'zenola-mount-chart-'));
  const file = path.join(folder, 'chart.svg');
  writeFileSync(file, svg);
  for (const viewport of [{ width: 1400, height: 1200 }, { width: 600, height: 900 }, { width: 1600, height: 500 }]) {
    const page = await browser.newPage({ viewport });
    await page.goto(pathToFileURL(file).href);
    const box = await page.evaluate(() => ({ scale: document.documentElement.getScreenCTM().a }));
    // The drawing scales to the window's narrower side, keeping its shape.
    const wanted = Math.min(viewport.width / w, viewport.height / h);
    assert.ok(Math.abs(box.scale - wanted) < 0.01, `${JSON.stringify(viewport)}: scale ${box.scale}, wanted ${wanted}`);
    await page.close();
  }
  rmSync(folder, { recursive: true });
});

for (const site of sites) {
  test(`the error chart of ${site.name} draws each mount's curve with every satellite named`, async () => {
    const svg = execFileSync(mount, [...site.args, '--format', 'svg']).toString();
    const listed = JSON.parse(execFileSync(mount, [...site.args, '--format', 'json']).toString()).satellites.map((s) => s.name);
    assert.ok(listed.length > 0);
    assert.ok(!/<svg[^>]*\s(width|height)=/.test(svg), 'the chart has no size of its own');
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    await page.setContent(`<!doctype html><body style="margin:0;background:#fff">${svg}</body>`);
    const { texts, panels, width, height } = await measure(page);

    // A long name is cut short with an ellipsis, and satellites on one spot share a label.
    const labels = texts.filter((t) => t.label);
    const named = labels.flatMap((l) => l.text.split(' / ')).sort();
    const shown = listed.map((name) => named.find((part) => part === name ||
      (part.endsWith('\u2026') && name.startsWith(part.slice(0, -1)))) ?? `(no label) ${name}`).sort();
    assert.deepEqual(shown, named, 'a label for each satellite');
    for (const label of labels) {
      assert.ok(label.size >= 11, `${label.text}: font of ${label.size} px`);
      for (const [x, y] of label.corners) assert.ok(x >= 0 && y >= 0 && x <= width && y <= height, `${label.text} lies inside`);
      for (const other of texts) if (other !== label) assert.ok(!overlap(label.corners, other.corners), `${label.text} covers ${other.text}`);
    }

    assert.equal(panels.length, 2);
    for (const [i, panel] of panels.entries()) {
      const top = Math.min(...panel.points.map((p) => p[1]));
      assert.ok(Math.abs(top - panel.rule) < 1.5, `panel ${i}: the curve's highest point ${top} at its rule ${panel.rule}`);
      const ys = panel.frame.map((p) => p[1]);
      for (const [, y] of panel.points) assert.ok(y >= Math.min(...ys) - 1 && y <= Math.max(...ys) + 1, `panel ${i}: the curve stays in its frame`);
      assert.equal(panel.dots.length, labels.length, `panel ${i}: a dot for each mark`);
      for (const [x, y] of panel.dots) {
        const nearest = Math.min(...panel.points.map(([px, py]) => Math.hypot(px - x, py - y)));
        assert.ok(nearest < 2, `panel ${i}: a dot at ${x},${y} lies ${nearest} px off its curve`);
      }
    }

    // The screenshot: the curves' blue within each panel's frame.
    const shot = await page.screenshot({ fullPage: true });
    keepScreenshot(`error-chart-${site.name}`, shot);
    const blue = await page.evaluate(async ({ png, frames }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      return frames.map((frame) => {
        const xs = frame.map((p) => p[0]), ys = frame.map((p) => p[1]);
        let count = 0;
        for (let y = Math.ceil(Math.min(...ys)); y < Math.max(...ys); y++) {
          for (let x = Math.ceil(Math.min(...xs)); x < Math.max(...xs); x++) {
            const at = (y * image.width + x) * 4;
            if (pixels[at] < 80 && pixels[at + 1] > 60 && pixels[at + 1] < 130 && pixels[at + 2] > 130) count++;
          }
        }
        return count;
      });
    }, { png: shot.toString('base64'), frames: panels.map((p) => p.frame) });
    blue.forEach((count, i) => assert.ok(count > 500, `panel ${i}: ${count} pixels of the curve drawn`));
    await page.close();
  });
}
