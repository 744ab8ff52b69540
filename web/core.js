// The machine, the tape picture's composition and the program-file codecs,
// compiled to WebAssembly from the same sources as the window. This module
// only carries bytes in and out; every rule lives on the other side.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export const Outcome = { Halt: 0, Continue: 1, Overflow: 2 };
// Record kinds and size, as web/core/DeviceOps.h lays them out.
export const DeviceFill = 1;
export const DeviceText = 2;
export const RecordSize = 8;

export class QuintapeCore {
  // Source: the module's bytes, or a fetch() response for it.
  static async load(source) {
    const { instance } = source instanceof Response || (source && source.then)
      ? await WebAssembly.instantiateStreaming(source, {})
      : await WebAssembly.instantiate(source, {});
    instance.exports._initialize();
    return new QuintapeCore(instance.exports);
  }

  constructor(exports) {
    this.x = exports;
  }

  putBytes(bytes) {
    const at = this.x.qt_input(bytes.length);
    new Uint8Array(this.x.memory.buffer, at, bytes.length).set(bytes);
  }
  putText(text) {
    this.putBytes(encoder.encode(text));
  }
  outputBytes() {
    return new Uint8Array(this.x.memory.buffer, this.x.qt_output(), this.x.qt_output_size()).slice();
  }
  outputText() {
    return decoder.decode(this.outputBytes());
  }

  // Start's reading of the program box's text: {ok, code, message}. code is
  // 1 when the machine took it, 0 for the parser's error, 2 when a line
  // could read otherwise in the window.
  parse(text) {
    this.putText(text);
    const code = this.x.qt_parse();
    return { ok: code === 1, code, message: code === 1 ? '' : this.outputText() };
  }

  // Set > Table: {code, message}; 1 taken, 0 too many cells, 2 a cell that
  // could read otherwise in the window.
  reset(state, tapeText) {
    this.putText(state + '\n' + tapeText);
    const code = this.x.qt_reset();
    return { code, message: code === 2 ? this.outputText() : '' };
  }

  // Up to maxSteps steps; the scroll position follows the head.
  run(maxSteps, cols, boxHeight, scroll, maxScroll = 1 << 30) {
    const outcome = this.x.qt_run(maxSteps, cols, boxHeight, scroll, maxScroll);
    return {
      outcome,
      steps: this.x.qt_run_steps(),
      scroll: this.x.qt_run_scroll(),
      movedRight: this.x.qt_run_moved_right() !== 0,
    };
  }

  state() {
    this.x.qt_state();
    return this.outputText();
  }
  head() {
    return this.x.qt_head();
  }
  tape() {
    this.x.qt_tape();
    const cells = this.outputText().split('\n');
    cells.pop();
    return cells;
  }

  // The picture as device records: {height, records (Int32Array), texts
  // (bytes)}. step: the step display, else the full paint after a new tape.
  compose(step, width, height, ratio) {
    const h = this.x.qt_compose(step ? 1 : 0, width, height, ratio);
    const count = this.x.qt_record_count();
    const records = new Int32Array(this.x.memory.buffer, this.x.qt_records(), count * RecordSize).slice();
    return { height: h, records, texts: this.outputBytes() };
  }

  // Load: {ok, text, format, changes} or {ok: false, message}.
  decode(bytes) {
    this.putBytes(bytes);
    if (!this.x.qt_decode())
      return { ok: false, message: this.outputText() };
    const text = this.outputText();
    const format = this.x.qt_loaded_format();
    this.x.qt_decode_changes();
    return { ok: true, text, format, changes: this.outputText() };
  }
  newFormat() {
    return this.x.qt_new_format();
  }
  // Save: {bytes, format}, the format being the one written.
  encode(text, format) {
    this.putText(text);
    const written = this.x.qt_encode(format);
    return { bytes: this.outputBytes(), format: written };
  }
}
