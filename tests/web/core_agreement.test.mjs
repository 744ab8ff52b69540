// The page's core (WebAssembly) against the window's (quintape-run, native):
// every example's *tape: lines and every reference run of the independent
// simulator give the same verdict, steps and tape, or the page refuses the
// program for a line the window could wrap.
// Usage: node core_agreement.test.mjs QUINTAPE_RUN WASM EXAMPLES_DIR PEER_CASES_DIR
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { QuintapeCore, Outcome } from '../../web/core.js';

const [quintapeRun, wasmPath, examplesDir, peerDir] = process.argv.slice(2);
const core = await QuintapeCore.load(readFileSync(wasmPath));

// The window's machine through the command, as JSON.
function native(args) {
  let out;
  try {
    out = execFileSync(quintapeRun, ['--format', 'json', ...args],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    out = e.stdout;
  }
  return JSON.parse(out);
}

function pageRun(programText, state, cells) {
  const parsed = core.parse(programText);
  if (!parsed.ok)
    return { verdict: parsed.code === 2 ? 'refused' : 'parse-error', message: parsed.message };
  const reset = core.reset(state, cells.join('\n') + (cells.length ? '\n' : ''));
  assert.equal(reset.code, 1, reset.message);
  let steps = 0;
  for (;;) {
    const r = core.run(1_000_000, 12, 369, 0);
    steps += r.steps;
    if (r.outcome !== Outcome.Continue)
      return { verdict: r.outcome === Outcome.Halt ? 'halt' : 'overflow', steps, tape: core.tape() };
    if (steps >= 10_000_000)
      return { verdict: 'no-halt', steps };
  }
}

function shown(cells) {
  return cells.map((c) => c || 'B').join('').replace(/B+$/, '');
}

// What the window does with the program: the page runs it the same way, or
// refuses it where the window's rows could differ.
function agree(what, page, nat) {
  if (page.verdict === 'refused') {
    assert.match(page.message, /^Line \d+ may be wider than the program box/, what);
    return 'refused';
  }
  if (nat.verdict === 'parse-error') {
    assert.equal(page.verdict, 'parse-error', what);
    assert.equal(nat.message.replace(/ \(line \d+ is wider.*\)$/, ''), page.message, what);
    return 'same';
  }
  // The command counts the overflowing step; the window's count (and the
  // page's) is of the steps shown.
  assert.equal(page.steps + (page.verdict === 'overflow' ? 1 : 0), nat.steps, what);
  if (nat.verdict === 'pass' || nat.verdict === 'fail' || nat.verdict === 'halt') {
    assert.equal(page.verdict, 'halt', what);
    assert.equal(shown(page.tape), shown(nat.final), what);
  } else {
    assert.notEqual(page.verdict, 'halt', what);
  }
  return 'same';
}

// *state:, *tape: and *result: lines, as the examples' comments have them.
function checks(text) {
  const lines = text.split('\n');
  let state = null;
  const tapes = [];
  lines.forEach((line, i) => {
    if (line.startsWith('*state:')) {
      state = line.slice(7).trim();
      tapes.filter((t) => t.state === null).forEach((t) => (t.state = state));
    } else if (line.startsWith('*tape:')) {
      tapes.push({ line: i + 1, tape: line.slice(6).trim(), state });
    }
  });
  return tapes;
}

test('every example runs as the command runs it', () => {
  const files = readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).sort();
  assert.ok(files.length > 0);
  let compared = 0;
  for (const file of files) {
    const path = join(examplesDir, file);
    const loaded = core.decode(readFileSync(path));
    assert.ok(loaded.ok, loaded.message);
    const nat = native([path]);
    for (const t of checks(loaded.text)) {
      const n = nat.find((r) => r.line === t.line);
      assert.ok(n, `${file}:${t.line}`);
      const page = pageRun(loaded.text, t.state, [...t.tape]);
      assert.notEqual(page.verdict, 'refused', `${file}: ${page.message}`);
      agree(`${file}:${t.line}`, page, n);
      compared++;
    }
  }
  assert.ok(compared >= files.length);
});

test('every reference run goes as in the window', { skip: !existsSync(peerDir) && `no ${peerDir}` }, () => {
  const cases = readdirSync(peerDir).filter((f) => f.endsWith('.prog')).map((f) => f.slice(0, -5)).sort();
  const tally = { same: 0, refused: 0, ran: 0 };
  const scratch = mkdtempSync(join(tmpdir(), 'quintape-web-'));
  for (const name of cases) {
    const read = (ext) => readFileSync(join(peerDir, name + ext));
    if (!existsSync(join(peerDir, name + '.state')) || !existsSync(join(peerDir, name + '.tape')))
      continue;
    const loaded = core.decode(read('.prog'));
    assert.ok(loaded.ok, `${name}: ${loaded.message}`);
    const state = read('.state').toString('utf8').replace(/\r?\n$/, '');
    const cells = read('.tape').toString('utf8').split('\n');
    if (cells.at(-1) === '') cells.pop();
    if (cells.some((c) => c.includes(',')))
      continue; // not to be given on the command line
    // The file as it is (whose first comment is wider than the window's
    // box), and the program alone, which runs.
    const bare = join(scratch, name + '.txt');
    writeFileSync(bare, loaded.text.split('\n').filter((l) => !l.startsWith('*')).join('\n'));
    for (const path of [join(peerDir, name + '.prog'), bare]) {
      const nat = native(['--state', state, '--cells', cells.map((c) => c || 'B').join(','), path])[0];
      const text = core.decode(readFileSync(path)).text;
      tally[agree(path, pageRun(text, state, cells), nat)]++;
      if (path === bare && nat.verdict !== 'parse-error') tally.ran++;
    }
  }
  console.log(`reference runs: ${tally.same} the same (${tally.ran} of them run), ${tally.refused} refused by the page`);
  assert.ok(tally.ran > 0);
});

test('a file that Load refuses is refused with the same reason', () => {
  const dir = mkdtempSync(join(tmpdir(), 'quintape-web-'));
  const cases = [
    Buffer.from('q0 \x81\r\nq1', 'latin1'), // a lone CP932 lead byte
    Buffer.from('\xEF\xBB\xBFq0 \xFF', 'latin1'), // UTF-8 by its mark, but not UTF-8
    Buffer.from('q\x000\x00 \x001\x00 \x00', 'latin1'), // UTF-16 without a mark
  ];
  cases.forEach((bytes, i) => {
    const path = join(dir, `refused${i}.txt`);
    writeFileSync(path, bytes);
    const loaded = core.decode(bytes);
    assert.equal(loaded.ok, false);
    const nat = native(['--state', 'q0', path])[0];
    assert.ok(nat.message.endsWith(loaded.message), `${nat.message} / ${loaded.message}`);
  });
});

test('a save gives back the bytes loaded, in their encoding and line breaks', () => {
  for (const file of readdirSync(examplesDir).filter((f) => f.endsWith('.txt'))) {
    const bytes = readFileSync(join(examplesDir, file));
    const loaded = core.decode(bytes);
    const saved = core.encode(loaded.text, loaded.format);
    assert.equal(saved.format, loaded.format, file);
    assert.deepEqual(Buffer.from(saved.bytes), bytes, file);
  }
});
