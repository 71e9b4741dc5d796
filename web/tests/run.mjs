// Runs the browser tests (node's test runner, every *.test.mjs beside this file), or, where
// they cannot run, says why in one line and ends with status 77, which ctest counts as a
// skip: a test that did not run is never a pass.
import { spawnSync } from 'node:child_process';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { missing } from './browser.mjs';

const why = await missing();
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}
const run = spawnSync(process.execPath, ['--test', dirname(fileURLToPath(import.meta.url))], { stdio: 'inherit' });
process.exit(run.status ?? 1);
