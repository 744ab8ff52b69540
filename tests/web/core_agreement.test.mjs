// The page's core (WebAssembly) against the window's (quintape-run, native):
// every example's *tape: lines and every reference run of the independent
// simulator give the same verdict, steps, state, head and tape. None of
// these programs is refused for a line whose rows the page cannot tell.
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

// What the window shows at the end of the command's single run (args) that
// ended as nat: the state, head and tape of the last step drawn, which after
// an overflow is the step before it, where a run of one step fewer stops.
function nativeShown(args, nat) {
  if (nat.verdict === 'parse-error')
    return null;
  const shownArgs = nat.verdict === 'overflow' ? [...args, '--max-steps', String(nat.steps - 1)] : args;
  let out;
  try {
    out = execFileSync(quintapeRun, shownArgs, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    out = e.stdout;
  }
  const field = (name) => out.match(new RegExp(`^${name}:\\s+(.*)$`, 'm'))?.[1];
  const tape = nat.verdict === 'overflow' ? native(shownArgs)[0].final : nat.final;
  return { state: field('state'), head: Number(field('head')?.replace(/^cell /, '')), tape };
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
      return {
        verdict: r.outcome === Outcome.Halt ? 'halt' : 'overflow', steps,
        tape: core.tape(), state: core.state(), head: core.head(),
      };
    if (steps >= 10_000_000)
      return { verdict: 'no-halt', steps };
  }
}

function shown(cells) {
  return cells.map((c) => c || 'B').join('').replace(/B+$/, '');
}

// What the window does with the program: the page runs it the same way, to
// the same state, head and tape (end: what the window shows at the end of
// the command's single run), or fails to parse it with the same message.
function agree(what, page, nat, end) {
  assert.notEqual(page.verdict, 'refused', `${what}: ${page.message}`);
  if (nat.verdict === 'parse-error') {
    assert.equal(page.verdict, 'parse-error', what);
    // Less the command's notes on the rows: the window's message alone.
    const message = nat.message.replace(/ \((line \d+ is wider|a program has at most).*\)$/, '');
    assert.equal(message, page.message, what);
    return 'parse-error';
  }
  // The command counts the overflowing step; the window's count (and the
  // page's) is of the steps shown.
  assert.equal(page.steps + (page.verdict === 'overflow' ? 1 : 0), nat.steps, what);
  if (['pass', 'wrong', 'halt'].includes(nat.verdict)) {
    assert.equal(page.verdict, 'halt', what);
    assert.equal(shown(page.tape), shown(nat.final), what);
  } else {
    assert.notEqual(page.verdict, 'halt', what);
  }
  if (end) {
    assert.equal(page.state, end.state, what);
    assert.equal(page.head, end.head, what);
    assert.equal(shown(page.tape), shown(end.tape), what);
  }
  return 'ran';
}

// The reference's own answer (NAME.expect), for a tape the command line
// cannot carry: outcome, steps, state, head and the cells from the first
// that is not blank.
function agreeWithReference(what, page, expectText) {
  const expected = Object.fromEntries(expectText.split('\n').filter((l) => l && !l.startsWith('#'))
    .map((l) => [l.slice(0, l.indexOf(' ')), l.slice(l.indexOf(' ') + 1)]));
  assert.equal(page.verdict, expected.outcome, what);
  assert.equal(page.steps, Number(expected.steps), what);
  assert.equal(page.state, expected.state, what);
  assert.equal(page.head, Number(expected.head), what);
  const cells = page.tape.map((c) => c || 'B');
  const first = cells.findIndex((c) => c !== 'B');
  const last = cells.findLastIndex((c) => c !== 'B');
  assert.equal(first < 0 ? '' : cells.slice(first, last + 1).join(' '), expected.tape ?? '', what);
  assert.equal(Math.max(first, 0), Number(expected.first), what);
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
      const args = ['--state', t.state, '--tape', t.tape, path];
      agree(`${file}:${t.line}`, page, n, nativeShown(args, native(args)[0]));
      compared++;
    }
  }
  assert.ok(compared >= files.length);
});

test('every reference run goes as in the window', { skip: !existsSync(peerDir) && `no ${peerDir}` }, () => {
  const cases = readdirSync(peerDir).filter((f) => f.endsWith('.prog')).map((f) => f.slice(0, -5)).sort();
  const tally = { ran: 0, parseErrors: 0, byReference: 0 };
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
    // The file as it is (whose first comment is wider than the window's
    // box, so that its second row fails to parse), and the program alone,
    // which runs.
    const bare = join(scratch, name + '.txt');
    writeFileSync(bare, loaded.text.split('\n').filter((l) => !l.startsWith('*')).join('\n'));
    for (const path of [join(peerDir, name + '.prog'), bare]) {
      const text = core.decode(readFileSync(path)).text;
      const page = pageRun(text, state, cells);
      if (cells.some((c) => c.includes(','))) {
        // A tape not to be given on the command line: the command says
        // whether the window parses the program (on any tape), and the
        // reference how the program alone ends.
        const parsed = native(['--state', state, '--tape', '', path])[0];
        if (parsed.verdict === 'parse-error') {
          agree(path, page, parsed, null);
          tally.parseErrors++;
        } else if (path === bare) {
          agreeWithReference(path, page, read('.expect').toString('utf8'));
          tally.byReference++;
        }
        continue;
      }
      const args = ['--state', state, '--cells', cells.map((c) => c || 'B').join(','), path];
      const nat = native(args)[0];
      if (agree(path, page, nat, nativeShown(args, nat)) === 'ran')
        tally.ran++;
      else
        tally.parseErrors++;
    }
  }
  console.log(`reference runs: ${tally.ran} ran as in the window, ${tally.parseErrors} failed to parse ` +
    `as in the window, ${tally.byReference} ended as the reference says`);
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

// A class folder as students hand it in: each system's encodings and line
// breaks, slips the window reads its own way, and a file it refuses. The
// page loads, refuses and runs each as the command does; only a tab, whose
// width in the window's box it cannot tell, it refuses at Start instead.
test('a folder of student files is graded alike', () => {
  const folder = mkdtempSync(join(tmpdir(), 'quintape-class-'));
  const checked = '*state: a\n*tape: 11\n*result: 111\n';
  const program = 'a 1 1 a R\na B 1 h L\n';
  const cp932 = (ascii, bytes) => Buffer.concat([Buffer.from(ascii, 'latin1'), Buffer.from(bytes)]);
  const files = {
    // Shift-JIS (CP932) with CRLF: "* テープ" as a comment.
    'sjis_crlf.txt': Buffer.concat([cp932('* ', [0x83, 0x65, 0x81, 0x5b, 0x83, 0x76]),
      Buffer.from('\r\n' + (checked + program).replaceAll('\n', '\r\n'), 'latin1')]),
    'utf8_bom.txt': Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(checked + program)]),
    'utf16le.txt': Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(checked + program, 'utf16le')]),
    'mixed_breaks.txt': Buffer.from('*state: a\r\n*tape: 11\n*result: 111\ra 1 1 a R\r\na B 1 h L\n'),
    'wrong.txt': Buffer.from('*state: a\n*tape: 1\n*result: 1\n' + program),
    'overflow.txt': Buffer.from('*state: a\n*tape: 1\n*result: 1\na 1 1 a R\na B 1 a R\n'),
    'tab.txt': Buffer.from(checked + 'a 1 1 a R\na\tB 1 h L\n'),
    'wide_comment.txt': Buffer.from('* This comment, wider than the box, wraps into rows.\n' +
      checked + program),
    'japanese_symbols.txt': Buffer.from('*state: a\n*tape: \u3042\u3042\n*result: \u3042\u3042\u3044\n' +
      'a \u3042 \u3042 a R\na B \u3044 h L\n'),
    'not_text.txt': Buffer.from([0x2a, 0x74, 0x0a, 0x81, 0xff, 0x00]),
  };
  let ran = 0;
  for (const [name, bytes] of Object.entries(files)) {
    const path = join(folder, name);
    writeFileSync(path, bytes);
    const loaded = core.decode(bytes);
    const nat = native([path]);
    if (!loaded.ok) {
      assert.equal(nat[0].verdict, 'unreadable', name);
      assert.ok(nat[0].message.includes(loaded.message), `${name}: ${nat[0].message}`);
      continue;
    }
    const tapes = checks(loaded.text);
    assert.ok(tapes.length > 0, name);
    for (const t of tapes) {
      const n = nat.find((r) => r.line === t.line) ?? nat[0];
      const page = pageRun(loaded.text, t.state, [...t.tape]);
      if (name === 'tab.txt') {
        // The one line the page cannot lay out as the window does: refused
        // at Start, with the tab named, where the window fails to parse it.
        assert.equal(n.verdict, 'parse-error', name);
        assert.equal(page.verdict, 'refused', name);
        assert.ok(page.message.includes('a followed by U+0009 CHARACTER TABULATION followed by B'),
          page.message);
        continue;
      }
      if (agree(`${name}:${t.line}`, page, n, null) === 'ran')
        ran++;
    }
  }
  assert.ok(ran >= 7, `${ran} ran`);
});
