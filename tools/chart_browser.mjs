// What the field commands' svg chart tests share: the command under test, named by an
// environment variable; Debian's chromium driven by playwright-core (from web/'s npm ci);
// and the screenshots kept to look at when ZENOLA_SCREENSHOTS names a folder.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.ZENOLA_SCREENSHOTS;
const chromiumPath = process.env.ZENOLA_CHROMIUM || '/usr/bin/chromium';

function playwright() {
  try {
    return createRequire(path.join(here, '..', 'web', 'package.json'))('playwright-core');
  } catch {
    return null;
  }
}

// The program the environment variable `variable` names. A test that cannot run here (no
// program named, no browser, no playwright-core) says why and ends with 77, which ctest
// counts as a skip.
export function commandUnderTest(variable) {
  const command = process.env[variable];
  const why = !command ? `${variable} is not set (run through ctest)`
    : !existsSync(chromiumPath) ? `no browser at ${chromiumPath}`
    : !playwright() ? 'playwright-core is not installed (npm ci in web/)' : false;
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(77);
  }
  return command;
}

// Headless chromium. No GPU flags: it takes screenshots with its software renderer.
export function launchChromium() {
  return playwright().chromium.launch({ executablePath: chromiumPath, headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
}

// Keeps the screenshot `shot` (png bytes) as NAME.png in the screenshots folder, if one is named.
export function keepScreenshot(name, shot) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  writeFileSync(path.join(shots, `${name}.png`), shot);
}
