// The Quintape window as a web page: its menus, program box, Start and Stop,
// the tape picture in its scroll box, the status bar and the dialogs, over
// the window's own machine, picture and file reading (core.js).
import { QuintapeCore, Outcome } from './core.js';
import { drawPicture, forgetMetrics, textAreas, TapeFont } from './picture.js';
import { readShare, writeShare } from './share.js';

// The window's sizes: the tape picture fills the scroll box but for its
// scroll bar; the image stands 8 pixels in and 8 pixels up in it.
const TapePictureWidth = 389;
const TapePictureHeight = 3000;
const ImageLeft = 8;
const ImageTop = -8;
const ColumnPitch = 30;
const RowPitch = 60;
const GridMargin = 10;
const ScrollBoxHeight = 369;
const AppTitle = 'Quintape';

const $ = (id) => document.getElementById(id);
const program = $('program');
const tapeView = $('tape-view');
const tapeArea = $('tape-area');
const canvas = $('tape-canvas');
const grid = $('tape');
const status = $('status');
const runEnd = $('run-end');

let core;
const page = {
  fileName: '', // empty for a new program
  fileHandle: null,
  format: 0,
  modified: false,
  interval: 200,
  running: false,
  runSteps: 0,
  pictureHeight: TapePictureHeight,
  picture: { records: new Int32Array(0), texts: new Uint8Array(0) },
  ratio: 1,
};

// ---- The picture ---------------------------------------------------------

function ratio() {
  return Math.max(1, window.devicePixelRatio || 1);
}

function sizeCanvas() {
  page.ratio = ratio();
  const w = tapeView.clientWidth, h = tapeView.clientHeight;
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
  canvas.width = Math.round(w * page.ratio);
  canvas.height = Math.round(h * page.ratio);
  tapeArea.style.height = page.pictureHeight + ImageTop + 'px';
  canvas.style.marginBottom = -h + 'px';
}

// The tape font's whole form comes only for characters beyond its common
// part (see style.css); a canvas does not wait for a font, so the picture
// is drawn again once it has come.
const commonPart = /^[\u0020-\u007e\u00a0-\u00ff\u3000-\u30ff\uff00-\uffef]*$/;
let wholeFontAsked = false;
function askForGlyphs(picture) {
  if (wholeFontAsked) return;
  const text = new TextDecoder().decode(picture.texts);
  if (commonPart.test(text)) return;
  wholeFontAsked = true;
  document.fonts.load(`11px ${TapeFont}`, text).then(() => {
    forgetMetrics();
    paint();
  });
}

function compose(step) {
  const p = core.compose(step, TapePictureWidth, page.pictureHeight, page.ratio);
  page.picture = p;
  askForGlyphs(p);
  if (!step && p.height !== page.pictureHeight) {
    page.pictureHeight = p.height;
    sizeCanvas();
  }
}

function paint() {
  const ctx = canvas.getContext('2d', { alpha: false });
  const r = page.ratio;
  // The canvas shows the scroll box's view: the image's device rows from
  // the scroll position on, shifted by the image's place in the box.
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = '#f0f0f0';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.restore();
  const top = Math.round((tapeView.scrollTop - ImageTop) * r);
  const left = Math.round(ImageLeft * r);
  drawPicture(ctx, page.picture, r, top, left, Math.min(canvas.width - left, Math.round(TapePictureWidth * r)));
}

// ---- The tape as a grid for screen readers ---------------------------------

function columns() {
  return Math.floor(TapePictureWidth / ColumnPitch);
}

// As the desktop's accessible table tells the cells: "cell 7, head, state
// q1, blank", counted from 1.
function describeCell(index, cells, head, state) {
  let said = `cell ${index + 1}`;
  if (index === head) said += `, head, state ${state}`;
  if (!cells[index]) said += ', blank';
  return said;
}

let gridFocus = 0;
function buildGrid() {
  const cols = columns();
  const rows = Math.floor(page.pictureHeight / RowPitch);
  grid.textContent = '';
  grid.setAttribute('aria-rowcount', rows);
  grid.setAttribute('aria-colcount', cols);
  for (let r = 0; r < rows; r++) {
    const row = document.createElement('div');
    row.setAttribute('role', 'row');
    row.setAttribute('aria-rowindex', r + 1);
    for (let c = 0; c < cols; c++) {
      const cell = document.createElement('div');
      cell.setAttribute('role', 'gridcell');
      cell.setAttribute('aria-colindex', c + 1);
      cell.tabIndex = -1;
      cell.style.left = ImageLeft + ColumnPitch * c + GridMargin + 'px';
      cell.style.top = ImageTop + RowPitch * r + GridMargin + 'px';
      row.appendChild(cell);
    }
    grid.appendChild(row);
  }
}

// What the picture shows, read out once it has settled (not during a run).
function settleGrid() {
  const cells = core.tape();
  const head = core.head();
  const state = core.state();
  const all = grid.querySelectorAll('[role="gridcell"]');
  all.forEach((cell, index) => {
    const text = cells[index] || '';
    cell.textContent = text;
    cell.setAttribute('aria-label', (text ? text + ', ' : '') + describeCell(index, cells, head, state));
  });
  grid.setAttribute('aria-busy', 'false');
  grid.setAttribute('aria-description',
    `State ${state}, head on cell ${head + 1} of ${Math.max(cells.length, head + 1)}`);
  gridFocus = Math.min(head, all.length - 1);
  all.forEach((cell, index) => (cell.tabIndex = index === gridFocus ? 0 : -1));
}

grid.addEventListener('focus', () => {
  const cell = grid.querySelectorAll('[role="gridcell"]')[gridFocus];
  if (cell) cell.focus();
});
grid.addEventListener('keydown', (e) => {
  const all = grid.querySelectorAll('[role="gridcell"]');
  const cols = columns();
  const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -cols, ArrowDown: cols, Home: -(gridFocus % cols),
    End: cols - 1 - (gridFocus % cols) };
  if (!(e.key in moves)) return;
  e.preventDefault();
  const next = Math.max(0, Math.min(all.length - 1, gridFocus + moves[e.key]));
  all[gridFocus].tabIndex = -1;
  gridFocus = next;
  all[next].tabIndex = 0;
  all[next].focus();
  all[next].scrollIntoView({ block: 'nearest' });
});

// ---- Messages --------------------------------------------------------------

// The window's error box (ShowMessage) and question box; resolves with the
// button pressed.
function messageBox(text, buttons = [['ok', 'OK']], title = AppTitle) {
  const dialog = $('message-dialog');
  $('message-title').textContent = title;
  $('message-text').textContent = text;
  const holder = $('message-buttons');
  holder.textContent = '';
  for (const [value, label] of buttons) {
    const b = document.createElement('button');
    b.value = value;
    b.className = 'push';
    b.textContent = label;
    holder.appendChild(b);
  }
  return showDialog(dialog, holder.firstChild);
}

function showMessage(text) {
  return messageBox(text);
}

function showDialog(dialog, focus) {
  return new Promise((resolve) => {
    dialog.returnValue = 'cancel';
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
    if (focus) focus.focus();
  });
}

function setStatus(text) {
  status.textContent = text;
}

// ---- Running ---------------------------------------------------------------

// Steps go by the time elapsed since Start: at interval I, step n is due at
// n * I ms. Each frame the browser paints runs the steps that are due (none,
// one, or at short intervals several) and draws the picture of the last of
// them, so every frame shows exactly one step's picture. A page that falls
// behind (a hidden tab) goes on from where it is rather than catching up.
let clock = { start: 0, done: 0 };

function start() {
  const parsed = core.parse(program.value);
  if (!parsed.ok) {
    showMessage(parsed.message);
    return;
  }
  page.runSteps = 0;
  page.running = true;
  grid.setAttribute('aria-busy', 'true');
  clock = { start: performance.now(), done: 0 };
  requestAnimationFrame(tick);
}

function tick(now) {
  if (!page.running) return;
  if (page.interval > 0) {
    let due = Math.floor((now - clock.start) / page.interval) - clock.done;
    const most = Math.max(1, Math.ceil(100 / page.interval));
    if (due > most) {
      clock.start += (due - most) * page.interval;
      due = most;
    }
    if (due > 0) {
      const maxScroll = tapeView.scrollHeight - tapeView.clientHeight;
      const r = core.run(due, columns(), ScrollBoxHeight, tapeView.scrollTop, maxScroll);
      clock.done += due;
      page.runSteps += r.steps;
      if (r.steps > 0) {
        compose(true);
        tapeView.scrollTop = r.scroll;
        paint();
      }
      if (r.outcome === Outcome.Halt) {
        endRun('Halted');
        return;
      }
      if (r.outcome === Outcome.Overflow) {
        endRun('Table overflow');
        showMessage('Table Overflow!!');
        return;
      }
    }
  }
  requestAnimationFrame(tick);
}

// Told from what the picture shows, as the window tells it.
function endRun(how) {
  page.running = false;
  settleGrid();
  const steps = page.runSteps;
  runEnd.textContent = `${how} in state ${core.state()}, head on cell ${core.head() + 1}, ` +
    `${steps} ${steps === 1 ? 'step' : 'steps'}`;
}

function stopRun(how) {
  if (page.running) endRun(how);
}

// ---- Set > Table and Set > Timer -------------------------------------------

function newTape() {
  compose(false);
  paint();
  settleGrid();
}

async function setTable() {
  stopRun('Stopped by Set Table');
  $('table-state').value = '0';
  if ((await showDialog($('table-dialog'), $('table-state'))) !== 'ok') return;
  applyTable($('table-state').value, $('table-tape').value);
}

function applyTable(state, tape) {
  const r = core.reset(state, tape);
  if (r.code === 0) {
    showMessage('Table Overflow!!');
    return false;
  }
  if (r.code === 2) {
    showMessage(r.message);
    return false;
  }
  newTape();
  return true;
}

// As the window reads the interval box: decimal, or hexadecimal after "$",
// "x" or "0x", after leading spaces and a sign; within 32 bits.
function strToInt(text) {
  const m = /^ *([+-]?)(\$|[xX]|0[xX])?([0-9A-Fa-f]+)$/.exec(text);
  if (m) {
    const hexDigits = m[2] !== undefined;
    if (hexDigits || /^[0-9]+$/.test(m[3])) {
      const magnitude = parseInt(m[3], hexDigits ? 16 : 10);
      const limit = hexDigits ? 0xffffffff : m[1] === '-' ? 0x80000000 : 0x7fffffff;
      if (magnitude <= limit) return (m[1] === '-' ? -magnitude : magnitude) | 0;
    }
  }
  throw new Error(`'${text}' は整数ではありません`);
}

async function setTimer() {
  stopRun('Stopped by Set Timer');
  if ((await showDialog($('timer-dialog'), $('timer-interval'))) !== 'ok') return;
  try {
    // An interval the window's timer takes as unsigned: 0 and below never tick.
    page.interval = strToInt($('timer-interval').value);
  } catch (e) {
    showMessage(e.message);
  }
}

// ---- Files -------------------------------------------------------------------

const OpenedSuffix = 'を開きました';
const SavedSuffix = 'を保存しました';
const hasFileSystemAccess = 'showOpenFilePicker' in window;
const fileTypes = [{ description: 'Text', accept: { 'text/plain': ['.txt'] } }];

function setFileName(name) {
  page.fileName = name;
  document.title = `${name} - ${AppTitle}`;
}

async function confirmSave() {
  if (!page.modified) return true;
  const answer = await messageBox('プログラムが保存されていません。\n保存しますか？',
    [['yes', 'Yes'], ['no', 'No'], ['cancel', 'Cancel']]);
  if (answer === 'no') return true;
  if (answer !== 'yes') return false;
  await save();
  return !page.modified;
}

async function newProgram() {
  if (!(await confirmSave())) return;
  program.value = '';
  page.modified = false;
  document.title = AppTitle;
  page.fileName = '';
  page.fileHandle = null;
  page.format = core.newFormat();
}

async function load() {
  if (!(await confirmSave())) return;
  if (hasFileSystemAccess) {
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({ types: fileTypes });
    } catch {
      return; // cancelled
    }
    await loadFile(await handle.getFile(), handle);
  } else {
    $('file-input').click();
  }
}

async function loadFile(file, handle = null) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const loaded = core.decode(bytes);
  if (!loaded.ok) {
    showMessage(`Cannot open file "${file.name}". ${loaded.message}`);
    return;
  }
  program.value = loaded.text;
  page.format = loaded.format;
  page.fileHandle = handle;
  setFileName(file.name);
  let text = file.name + OpenedSuffix;
  page.modified = false;
  // What Load changed differs from the file: the save question keeps the
  // original until the user chooses to save.
  if (loaded.changes) {
    page.modified = true;
    text += ` (${loaded.changes})`;
  }
  setStatus(text);
}

async function save() {
  if (!page.fileName) return saveAs();
  await writeFile(page.fileHandle, page.fileName);
}

async function saveAs() {
  let handle = null, name = page.fileName || 'program.txt';
  if (hasFileSystemAccess) {
    try {
      handle = await window.showSaveFilePicker({ suggestedName: name, types: fileTypes });
    } catch {
      return; // cancelled
    }
    name = handle.name;
  }
  await writeFile(handle, name);
}

// Through the file's handle where the browser gives one, else as a download.
async function writeFile(handle, name) {
  const saved = core.encode(program.value, page.format);
  try {
    if (handle) {
      const writable = await handle.createWritable();
      await writable.write(saved.bytes);
      await writable.close();
    } else {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([saved.bytes], { type: 'application/octet-stream' }));
      a.download = name;
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }
  } catch (e) {
    showMessage(`Cannot create file "${name}". ${e.message}`);
    return;
  }
  page.format = saved.format;
  page.fileHandle = handle;
  setFileName(name);
  setStatus(name + SavedSuffix);
  page.modified = false;
}

$('file-input').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (file) await loadFile(file);
});

document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', async (e) => {
  e.preventDefault();
  const file = e.dataTransfer.files[0];
  if (file && (await confirmSave())) await loadFile(file);
});

// Leaving the page is the window's Exit: the browser's own prompt asks
// whether to leave a modified program.
window.addEventListener('beforeunload', (e) => {
  if (page.modified) e.preventDefault();
});
program.addEventListener('input', () => (page.modified = true));

// ---- Share -------------------------------------------------------------------

async function share() {
  const link = await writeShare(location.href, {
    program: program.value,
    state: core.state(),
    tape: core.tape().join('\n'),
    interval: page.interval,
  });
  $('share-link').value = link;
  history.replaceState(null, '', link);
  const shown = showDialog($('share-dialog'), $('share-link'));
  $('share-link').select();
  await shown;
}

$('share-copy').addEventListener('click', () => navigator.clipboard?.writeText($('share-link').value));

async function openShared() {
  const shared = await readShare(location.hash);
  if (!shared) return;
  program.value = shared.program;
  page.interval = shared.interval;
  $('timer-interval').value = String(shared.interval);
  $('table-tape').value = shared.tape;
  applyTable(shared.state, shared.tape);
}

// ---- Menus -------------------------------------------------------------------

const commands = {
  new: newProgram,
  load,
  save,
  saveAs,
  share,
  table: setTable,
  timer: setTimer,
  usage: () => showDialog($('usage-dialog'), $('usage-text')),
  version: () => showDialog($('version-dialog'), $('version-dialog').querySelector('button')),
};

const menuButtons = [...document.querySelectorAll('#menubar > .menu > button')];

function closeMenus() {
  for (const b of menuButtons) {
    b.setAttribute('aria-expanded', 'false');
    $(b.getAttribute('aria-controls')).hidden = true;
  }
}

function openMenu(button, focusItem = true) {
  closeMenus();
  button.setAttribute('aria-expanded', 'true');
  const menu = $(button.getAttribute('aria-controls'));
  menu.hidden = false;
  if (focusItem) menu.querySelector('[role="menuitem"]').focus();
}

for (const b of menuButtons) {
  b.addEventListener('click', () => (b.getAttribute('aria-expanded') === 'true' ? closeMenus() : openMenu(b)));
  b.addEventListener('keydown', (e) => {
    const i = menuButtons.indexOf(b);
    if (e.key === 'ArrowDown' || e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      openMenu(b);
    } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault();
      menuButtons[(i + (e.key === 'ArrowRight' ? 1 : menuButtons.length - 1)) % menuButtons.length].focus();
    }
  });
}

for (const menu of document.querySelectorAll('.menu-items')) {
  const items = [...menu.querySelectorAll('[role="menuitem"]')];
  const owner = menuButtons.find((b) => b.getAttribute('aria-controls') === menu.id);
  menu.addEventListener('keydown', (e) => {
    const i = items.indexOf(document.activeElement);
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      items[(i + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      closeMenus();
      owner.focus();
    } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault();
      const k = menuButtons.indexOf(owner);
      openMenu(menuButtons[(k + (e.key === 'ArrowRight' ? 1 : menuButtons.length - 1)) % menuButtons.length]);
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
      // The underlined letter chooses the item.
      const item = items.find((it) => it.querySelector('u')?.textContent.toLowerCase() === e.key.toLowerCase());
      if (item) {
        e.preventDefault();
        item.click();
      }
    }
  });
  for (const item of items) {
    item.addEventListener('click', () => {
      closeMenus();
      owner.focus();
      commands[item.dataset.command]();
    });
  }
}

document.addEventListener('click', (e) => {
  if (!e.target.closest('#menubar')) closeMenus();
});

// Alt and a menu's underlined letter open it; F10 goes to the menu bar.
document.addEventListener('keydown', (e) => {
  if (document.querySelector('dialog[open]')) return;
  if (e.key === 'F10' && !e.altKey && !e.ctrlKey && !e.shiftKey) {
    e.preventDefault();
    menuButtons[0].focus();
    return;
  }
  if (e.altKey && !e.ctrlKey && !e.metaKey) {
    const letter = e.key.toLowerCase();
    const b = menuButtons.find((m) => m.querySelector('u').textContent.toLowerCase() === letter);
    if (b) {
      e.preventDefault();
      openMenu(b);
    }
  }
});

$('start').addEventListener('click', start);
$('stop').addEventListener('click', () => stopRun('Stopped'));
tapeView.addEventListener('scroll', () => paint());

// ---- Start-up ------------------------------------------------------------------

async function main() {
  core = await QuintapeCore.load(fetch('quintape.wasm'));
  page.format = core.newFormat();
  await document.fonts.load(`11px ${TapeFont}`);
  await document.fonts.load('12px "Quintape Mono"');
  fetch('usage.txt').then((r) => r.text()).then((t) => ($('usage-text').textContent = t)).catch(() => {});
  sizeCanvas();
  buildGrid();
  newTape();
  // A new screen ratio (another screen, a zoom) draws the picture anew.
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      sizeCanvas();
      compose(false);
      paint();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
  await openShared();
  window.addEventListener('hashchange', openShared);
  program.focus();
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});
  document.body.dataset.ready = 'true';
}

// For the tests and the benchmark: the picture and what the page shows.
window.quintape = {
  picture: () => ({ records: [...page.picture.records], texts: [...page.picture.texts] }),
  textAreas: () => textAreas(canvas.getContext('2d'), page.picture),
  pictureImage(height) {
    const c = document.createElement('canvas');
    c.width = Math.round(TapePictureWidth * page.ratio);
    c.height = Math.round(height * page.ratio);
    drawPicture(c.getContext('2d'), page.picture, page.ratio, 0);
    return c;
  },
  running: () => page.running,
  runSteps: () => page.runSteps,
};

main();
