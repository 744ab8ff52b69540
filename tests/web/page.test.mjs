// The page in Debian's Chromium, headless, driven as a person would drive it:
// load an example, Set > Table, Set > Timer, Start, and read what the page
// says and draws, against quintape-run on the same file; a share link opened
// in a fresh profile; and axe-core's accessibility rules.
// Usage: node page.test.mjs SITE_DIR QUINTAPE_RUN EXAMPLES_DIR NODE_MODULES_DIR [PEER_CASES_DIR]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [siteDir, quintapeRun, examplesDir, modulesDir, peerDir] = process.argv.slice(2).map((a) => resolve(a));
const require = createRequire(join(modulesDir, 'x.js'));
const puppeteer = require('puppeteer-core');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const scratch = mkdtempSync(join(tmpdir(), 'quintape-page-'));
let server, address, browser;

function chromium(profile) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--font-render-hinting=none'],
  });
}

before(async () => {
  server = spawn('python3', [new URL('../../tools/serve_web.py', import.meta.url).pathname, siteDir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(d.toString().trim())));
  browser = await chromium(join(scratch, 'profile'));
});

after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

async function openPage(b = browser, url = address, scale = 1) {
  const page = await b.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport({ width: 700, height: 520, deviceScaleFactor: scale });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready]');
  return page;
}

async function menu(page, top, item) {
  await page.click(`#menu-${top}`);
  await page.click(`[data-command="${item}"]`);
}

async function dialogOk(page, id) {
  await page.click(`#${id} button[value="ok"]`);
  await page.waitForFunction((d) => !document.getElementById(d).open, {}, id);
}

async function setTable(page, state, tape) {
  await menu(page, 'set', 'table');
  await page.$eval('#table-state', (e, v) => (e.value = v), state);
  await page.$eval('#table-tape', (e, v) => (e.value = v), tape);
  await dialogOk(page, 'table-dialog');
}

async function setTimer(page, interval) {
  await menu(page, 'set', 'timer');
  await page.$eval('#timer-interval', (e, v) => (e.value = v), String(interval));
  await dialogOk(page, 'timer-dialog');
}

async function runToEnd(page) {
  await page.$eval('#run-end', (e) => (e.textContent = ''));
  await page.click('#start');
  await page.waitForFunction(() => document.getElementById('run-end').textContent !== '', { timeout: 60000 });
  return page.$eval('#run-end', (e) => e.textContent);
}

async function loadFile(page, path) {
  const input = await page.$('#file-input');
  await input.uploadFile(path);
  await page.waitForFunction((name) => document.title.startsWith(name), {}, path.split('/').pop());
}

function examples() {
  const cases = [];
  for (const file of readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).sort()) {
    const path = join(examplesDir, file);
    let out;
    try {
      out = execFileSync(quintapeRun, ['--format', 'json', path], { encoding: 'utf8' });
    } catch (e) {
      out = e.stdout;
    }
    const text = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8', path], { encoding: 'utf8' });
    const state = /^\*state: ?(.*)$/m.exec(text)[1].trim();
    for (const r of JSON.parse(out)) cases.push({ file, path, state, ...r });
  }
  return cases;
}

// The page's picture against the window's (quintape-run --picture), pixel
// for pixel outside the texts' boxes, where the browser renders the glyphs.
async function comparePicture(page, c) {
  const png = join(scratch, 'picture.png');
  execFileSync(quintapeRun, ['--state', c.state, '--tape', c.tape, '--picture', png, c.path]);
  const differing = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const theirs = document.createElement('canvas');
    theirs.width = img.width;
    theirs.height = img.height;
    const tctx = theirs.getContext('2d');
    tctx.drawImage(img, 0, 0);
    const ours = window.quintape.pictureImage(img.height);
    const a = tctx.getImageData(0, 0, img.width, img.height).data;
    const b = ours.getContext('2d').getImageData(0, 0, img.width, img.height).data;
    const inText = (x, y) => window.quintape.textAreas().some((t) =>
      x >= t.x - 1 && x < t.x + t.width + 1 && y >= t.y && y < t.y + t.height);
    let count = 0;
    const first = [];
    for (let y = 0; y < img.height; y++)
      for (let x = 0; x < img.width; x++) {
        const i = (y * img.width + x) * 4;
        if ((a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) && !inText(x, y)) {
          if (count++ < 5) first.push([x, y, a[i], b[i]]);
        }
      }
    return { count, first, width: img.width, height: img.height, ourWidth: ours.width };
  }, readFileSync(png).toString('base64'));
  assert.equal(differing.count, 0, `${c.file} ${c.tape}: ${JSON.stringify(differing)}`);
}

test('every example runs to its *result: as quintape-run runs it, and draws its picture', async () => {
  const page = await openPage();
  await setTimer(page, 1);
  const cases = examples();
  assert.ok(cases.length >= 6);
  for (const c of cases) {
    await loadFile(page, c.path);
    await setTable(page, c.state, [...c.tape].join('\n'));
    const said = await runToEnd(page);
    assert.match(said, new RegExp(`^Halted in state \\S+, head on cell \\d+, ${c.steps} steps$`), `${c.file} ${c.tape}`);
    assert.equal(c.verdict, 'pass', `${c.file} ${c.tape}`);
    await comparePicture(page, c);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a program the window reads otherwise, or cannot parse, is refused with a message', async () => {
  const page = await openPage();
  const cases = [
    ['* a comment wider than the box\nq0 1 1 q0 R', /^Error in Line 2$/],
    ['q0 1 1 q0 R\n* テープの並びの右の端まで\n', /^Line 2 may be wider than the program box/],
    ['q0 1 1\n', /^Error in Line 1$/],
  ];
  for (const [text, message] of cases) {
    await page.$eval('#program', (e, v) => (e.value = v), text);
    await page.click('#start');
    await page.waitForFunction(() => document.getElementById('message-dialog').open);
    assert.match(await page.$eval('#message-text', (e) => e.textContent), message);
    await dialogOk(page, 'message-dialog');
  }
  await page.close();
});

// Lines a little wider than a row, breaking after spaces, hyphens, "!" or
// "?", never inside a word otherwise but where it is longer than a row; and
// every line of the examples and the reference runs. The browser's own line breaking differs from
// the window's (Qt 6.4's) in a few places, which the box shows otherwise than
// the parser reads: after "/" or "|" before a letter, after "." between a
// letter and a digit, between "}" and "$" (the window breaks, the browser
// does not), and spaces before a word longer than a row (the browser gives
// them a row of their own).
test('the program box shows the rows the parser reads', async () => {
  const { QuintapeCore } = await import(pathToFileURL(join(siteDir, 'core.js')).href);
  const core = await QuintapeCore.load(readFileSync(join(siteDir, 'quintape.wasm')));
  const lines = [
    'q0 1 1 q0 R', 'x'.repeat(15), 'x'.repeat(16), 'x'.repeat(40), 'aaaaaaa bbbbbbb c',
    'aaaaaaaaaaaaaaa b', 'x' + ' '.repeat(20), 'q0 1 1 q0 R                 q1',
    '* bb2.txt, converted for Quintape', '* margin 100, peer start state A',
    '* a comment far too wide for the box', 'abcdefghijklm-nopq',
    'abcdefghijk!?xyz', 'abcdefghijklmno)pq', 'abcdefghijklmn.opq', 'abcdefghijklmn,opq',
    'abcdefghijk(lmnop', 'abcdefghijkl (mnop)', '"abcdefghijklmnop"', '3 B\' B\' HALT-done L',
    'x 123456789012.5678', ' '.repeat(20) + 'x', 'a 1 2 3 4 5 6 7 8 9', '$(12.50)%  done and more',
    'abcdefghij a<=b>=c~d', '- - - - - - - - - - -', '...............................',
  ];
  const files = readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).map((f) => join(examplesDir, f));
  if (peerDir && existsSync(peerDir))
    files.push(...readdirSync(peerDir).filter((f) => f.endsWith('.prog')).map((f) => join(peerDir, f)));
  for (const file of files)
    lines.push(...core.decode(readFileSync(file)).text.split('\n'));
  const page = await openPage();
  // How many rows the box shows: the height of its text, in a box too low to
  // hold a row, over the height of a row. Which they are: the characters'
  // places in a copy of the box's text, set as the box sets it.
  const shown = await page.$eval('#program', (box, texts) => {
    box.style.height = '0';
    const style = getComputedStyle(box);
    const copy = document.createElement('div');
    for (const p of ['font', 'lineHeight', 'whiteSpace', 'overflowWrap', 'wordBreak', 'tabSize'])
      copy.style[p] = style[p];
    copy.style.width = `${box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)}px`;
    copy.style.position = 'absolute';
    document.body.append(copy);
    const found = texts.map((text) => {
      box.value = text;
      const inner = box.scrollHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      copy.textContent = text;
      const rows = [];
      let top = null;
      const range = document.createRange();
      for (let i = 0; i < text.length; i++) {
        range.setStart(copy.firstChild, i);
        range.setEnd(copy.firstChild, i + 1);
        const at = range.getClientRects()[0]?.top ?? top;
        if (rows.length === 0 || at !== top)
          rows.push('');
        rows[rows.length - 1] += text[i];
        top = at;
      }
      return { count: Math.round(inner / parseFloat(style.lineHeight)), rows: rows.length ? rows : [''] };
    });
    copy.remove();
    box.style.height = '';
    return found;
  }, lines);
  const differing = lines.map((line, i) => {
    const read = core.rows(line);
    assert.ok(read.ok, `${line}: ${read.message}`);
    return { line, shown: shown[i], read: read.rows };
  }).filter((c) => c.shown.count !== c.read.length || c.shown.rows.join('|') !== c.read.join('|'));
  assert.deepEqual(differing, []);
  await page.close();
});

test('the end of a run is announced as the window announces it', async () => {
  const page = await openPage();
  await setTimer(page, 1);
  const cases = [
    ['q0 B 1 q1 R\nq1 B 2 q2 L', 'Halted in state q2, head on cell 1, 2 steps'],
    ['q0 B 1 q1 R', 'Halted in state q1, head on cell 2, 1 step'],
    // The picture, and what is said, stay at the step before the overflow.
    ['q0 B 1 q0 R', 'Table overflow in state q0, head on cell 599, 598 steps'],
  ];
  for (const [program, said] of cases) {
    await setTable(page, 'q0', '');
    await page.$eval('#program', (e, v) => (e.value = v), program);
    assert.equal(await runToEnd(page), said);
    if (said.startsWith('Table overflow')) {
      await page.waitForFunction(() => document.getElementById('message-dialog').open);
      assert.equal(await page.$eval('#message-text', (e) => e.textContent), 'Table Overflow!!');
      await dialogOk(page, 'message-dialog');
      const head = await page.$$eval('#tape [role="gridcell"]', (all) => all[598].getAttribute('aria-label'));
      assert.equal(head, 'cell 599, head, state q0, blank');
      // The view followed the head down to the last rows.
      assert.ok(await page.$eval('#tape-view', (e) => e.scrollTop > 2000 && e.scrollTop + e.clientHeight >= e.scrollHeight - 1));
    }
  }
  await setTimer(page, 200);
  await setTable(page, 'q0', '');
  await page.$eval('#run-end', (e) => (e.textContent = ''));
  await page.click('#start');
  await page.click('#stop');
  assert.match(await page.$eval('#run-end', (e) => e.textContent), /^Stopped in state q0, head on cell 1, 0 steps$/);
  await page.close();
});

test('a share link opens the same program, tape and interval in a fresh profile', async () => {
  const page = await openPage();
  const path = join(examplesDir, 'unary_addition.txt');
  await loadFile(page, path);
  await setTable(page, 'q0', '1\n1\n+\n1\n1');
  await setTimer(page, 1);
  await menu(page, 'file', 'share');
  // The link is made by the browser's compression stream, which finishes when it will.
  await page.waitForFunction(() => document.getElementById('share-dialog').open);
  const link = await page.$eval('#share-link', (e) => e.value);
  const program = await page.$eval('#program', (e) => e.value);
  await page.close();
  assert.match(link, /#q1=[A-Za-z0-9_-]+$/);

  const fresh = await chromium(join(scratch, 'fresh-profile'));
  try {
    const shared = await openPage(fresh, link);
    await shared.waitForFunction(() => document.getElementById('program').value !== '');
    assert.equal(await shared.$eval('#program', (e) => e.value), program);
    assert.equal(await shared.$eval('#timer-interval', (e) => e.value), '1');
    const cells = await shared.$$eval('#tape [role="gridcell"]', (all) => all.slice(0, 6).map((c) => c.getAttribute('aria-label')));
    assert.deepEqual(cells, ['1, cell 1, head, state q0', '1, cell 2', '+, cell 3', '1, cell 4', '1, cell 5', 'cell 6, blank']);
    assert.equal(await runToEnd(shared), 'Halted in state q3, head on cell 4, 7 steps');
  } finally {
    await fresh.close();
  }
});

test('a loaded file is saved back byte for byte, and a file Load refuses is refused', async () => {
  const page = await openPage();
  const path = join(examplesDir, 'palindrome.txt'); // CP932 with CR LF
  await loadFile(page, path);
  assert.equal(await page.$eval('#status', (e) => e.textContent), 'palindrome.txtを開きました');
  // The browser's save picker, standing in for the person who picks a file.
  await page.evaluate(() => {
    window.showSaveFilePicker = async () => ({
      name: 'copy.txt',
      createWritable: async () => ({ write: async (b) => (window.savedBytes = [...b]), close: async () => {} }),
    });
  });
  await menu(page, 'file', 'saveAs');
  await page.waitForFunction(() => window.savedBytes !== undefined);
  assert.deepEqual(Buffer.from(await page.evaluate(() => window.savedBytes)), readFileSync(path));
  assert.equal(await page.$eval('#status', (e) => e.textContent), 'copy.txtを保存しました');
  assert.equal(await page.title(), 'copy.txt - Quintape');

  const bad = join(scratch, 'bad.txt');
  writeFileSync(bad, Buffer.from('q0 \x81\r\n', 'latin1'));
  await (await page.$('#file-input')).uploadFile(bad);
  await page.waitForFunction(() => document.getElementById('message-dialog').open);
  assert.equal(await page.$eval('#message-text', (e) => e.textContent),
    'Cannot open file "bad.txt". It is not text: line 1 is neither UTF-8 nor CP932 (the bytes 81 ' +
    'are no character in CP932)');
  await dialogOk(page, 'message-dialog');
  assert.equal(await page.title(), 'copy.txt - Quintape');
  await page.close();
});

test('once opened, the page works without a network', async () => {
  const page = await openPage();
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null);
  await page.reload({ waitUntil: 'load' }); // now under the service worker
  await page.waitForSelector('body[data-ready]');
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready]');
  await page.$eval('#program', (e) => (e.value = 'q0 B 1 q1 R'));
  assert.equal(await runToEnd(page), 'Halted in state , head on cell 1, 0 steps');
  await page.setOfflineMode(false);
  await page.close();
});

test('axe-core finds no violations, with the window and with each dialog', async () => {
  const page = await openPage();
  await loadFile(page, join(examplesDir, 'unary_addition.txt'));
  await page.addScriptTag({ content: axeSource });
  const check = async (what) => {
    const result = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], what);
  };
  await check('window');
  for (const [top, item, id] of [['set', 'table', 'table-dialog'], ['set', 'timer', 'timer-dialog'],
    ['help', 'usage', 'usage-dialog'], ['help', 'version', 'version-dialog']]) {
    await menu(page, top, item);
    await check(id);
    await dialogOk(page, id);
  }
  await page.close();
});

test('every control is reached by keyboard, with a visible focus', async () => {
  const page = await openPage();
  const reached = [];
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => {
      const e = document.activeElement;
      if (e === document.body) return { id: 'body', outline: true }; // past the last control
      const style = getComputedStyle(e);
      return { id: e.id || e.getAttribute('role'), outline: style.outlineStyle !== 'none' || style.boxShadow !== 'none' };
    }));
  }
  const ids = reached.map((r) => r.id);
  for (const id of ['start', 'stop', 'gridcell']) assert.ok(ids.includes(id), ids.join(' '));
  for (const r of reached.filter((r) => r.id !== 'program')) assert.ok(r.outline, JSON.stringify(reached));
  // Alt+S opens Set, T chooses Table.
  await page.keyboard.down('Alt');
  await page.keyboard.press('s');
  await page.keyboard.up('Alt');
  await page.keyboard.press('t');
  await page.waitForFunction(() => document.getElementById('table-dialog').open);
  await page.close();
});
