// Runs the browser tests (node's test runner, every *.test.mjs beside this file), or, where
// they cannot run, says why in one line and ends with status 77, which ctest counts as a
// skip: a test that did not run is never a pass. The tests, the server and chromium keep
// their scratch files in one folder of their own under TMPDIR, removed when the tests pass.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { missing } from './browser.mjs';

const why = await missing();
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}
const scratch = mkdtempSync(path.join(tmpdir(), 'zenola-browser-tests-'));
const run = spawnSync(process.execPath, ['--test', path.dirname(fileURLToPath(import.meta.url))],
  { stdio: 'inherit', env: { ...process.env, TMPDIR: scratch } });
if (run.status === 0) rmSync(scratch, { recursive: true, force: true });
else console.log(`the tests' scratch files are kept in ${scratch}`);
process.exit(run.status ?? 1);
