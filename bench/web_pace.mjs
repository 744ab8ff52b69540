// How many steps a second the web page shows at Set > Timer 1, 10 and 200,
// measured from outside the page in Debian's Chromium (headless), as a
// person would time it: the same four-lap sweep as tools/measure_sweep.sh
// measures the window with (state 1, tape "<" and 500 cells "0", 4,008
// steps to its halt). At Timer 1 the time runs from the click on Start to
// the page's announcement of the halt; at 10 and 200 the run is stopped
// after a fixed time and the announced steps are counted.
// Build the page and the test packages first (tools/build_web.sh,
// tools/web_test_modules.sh). Usage: node bench/web_pace.mjs [RUNS]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'build-web/node/x.js'));
const puppeteer = require('puppeteer-core');
const runs = Number(process.argv[2] || 3);

const program = [
  '1 < < 0 R',
  '0 0 1 0 R', '0 1 0 0 R', '0 B B 3 L',
  '3 0 0 3 L', '3 1 1 3 L', '3 < < 2 R',
  '2 0 1 2 R', '2 1 0 2 R', '2 B B 5 L',
  '5 0 0 5 L', '5 1 1 5 L', '5 < < 4 R',
  '4 0 1 4 R', '4 1 0 4 R', '4 B B 7 L',
  '7 0 0 7 L', '7 1 1 7 L', '7 < < 6 R',
  '6 0 1 6 R', '6 1 0 6 R', '6 B B 9 L',
  '9 0 0 9 L', '9 1 1 9 L',
].join('\n');
const tape = ['<', ...Array(500).fill('0')].join('\n');

const profile = mkdtempSync(join(tmpdir(), 'quintape-pace-'));
const server = spawn('python3', [join(root, 'tools/serve_web.py'), join(root, 'build-web/site'), '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(d.toString().trim())));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function dialog(page, top, item, fill) {
  await page.click(`#menu-${top}`);
  await page.click(`[data-command="${item}"]`);
  await page.evaluate(fill);
  await page.click(`#${item}-dialog button[value="ok"]`);
}

async function measure(interval, seconds) {
  const page = await browser.newPage();
  await page.setViewport({ width: 700, height: 520 });
  await page.goto(address);
  await page.waitForSelector('body[data-ready]');
  await page.$eval('#program', (e, v) => (e.value = v), program);
  await dialog(page, 'set', 'table', `document.getElementById('table-state').value = '1';
    document.getElementById('table-tape').value = ${JSON.stringify(tape)};`);
  await dialog(page, 'set', 'timer', `document.getElementById('timer-interval').value = '${interval}';`);
  const t0 = performance.now();
  await page.click('#start');
  if (seconds) {
    await new Promise((r) => setTimeout(r, seconds * 1000));
    await page.click('#stop');
  }
  await page.waitForFunction(() => document.getElementById('run-end').textContent !== '',
    { timeout: 120000, polling: 'mutation' });
  const t1 = performance.now();
  const said = await page.$eval('#run-end', (e) => e.textContent);
  await page.close();
  const steps = Number(/(\d+) steps?$/.exec(said)[1]);
  return { said, steps, rate: (steps / (t1 - t0)) * 1000 };
}

try {
  for (const [interval, seconds] of [[1, 0], [10, 10], [200, 20]]) {
    const rates = [];
    for (let i = 0; i < (interval === 1 ? runs : 1); i++) {
      const m = await measure(interval, seconds);
      rates.push(m.rate);
      console.log(`Timer ${interval}, run ${i + 1}: ${m.said} -> ${m.rate.toFixed(1)} steps/s`);
    }
    rates.sort((a, b) => a - b);
    console.log(`Timer ${interval}: median ${rates[Math.floor(rates.length / 2)].toFixed(1)} steps/s`);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
