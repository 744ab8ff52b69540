// Draws the tape picture's device records (composed by the core) onto a
// canvas: filled boxes, and texts in the tape's font on an opaque box of the
// brush colour, as the window's canvas draws them. Only the band of the
// picture that the scroll box shows is drawn.
import { DeviceFill, DeviceText, RecordSize } from './core.js';

const decoder = new TextDecoder();
export const TapeFont = '"Quintape Gothic"';
const FontPixels = 11;

function hex(rgb) {
  return '#' + rgb.toString(16).padStart(6, '0');
}

// The text's box in logical pixels, as the window's font metrics give it:
// whole pixels of advance and height.
const metricsCache = new Map();
function textBox(ctx, text) {
  let m = metricsCache.get(text);
  if (!m) {
    ctx.save();
    ctx.font = `${FontPixels}px ${TapeFont}`;
    const measured = ctx.measureText(text);
    const ascent = Math.round(measured.fontBoundingBoxAscent);
    m = {
      width: Math.round(measured.width),
      ascent,
      height: ascent + Math.round(measured.fontBoundingBoxDescent),
      // Where the glyphs' ink reaches, which may be past the box.
      inkLeft: -Math.ceil(measured.actualBoundingBoxLeft),
      inkRight: Math.ceil(measured.actualBoundingBoxRight),
      inkBottom: ascent + Math.ceil(measured.actualBoundingBoxDescent),
    };
    ctx.restore();
    if (metricsCache.size > 4096) metricsCache.clear();
    metricsCache.set(text, m);
  }
  return m;
}

// After a font has come, texts are measured anew.
export function forgetMetrics() {
  metricsCache.clear();
}

// Draws picture.records onto ctx, whose pixel (left, 0) is the picture's
// device pixel (0, top), within Width device pixels from left; that band is
// white before the picture is drawn, as a new image is.
export function drawPicture(ctx, picture, ratio, top, left = 0, width = ctx.canvas.width) {
  const { records, texts } = picture;
  const scale = (v) => (ratio === 1 ? v : Math.floor(v * ratio + 0.5));
  const bottom = top + ctx.canvas.height;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, left, 0);
  ctx.beginPath();
  ctx.rect(0, 0, width, ctx.canvas.height);
  ctx.clip();
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, width, ctx.canvas.height);
  ctx.textBaseline = 'alphabetic';
  ctx.font = `${FontPixels * ratio}px ${TapeFont}`;
  for (let i = 0; i < records.length; i += RecordSize) {
    const kind = records[i];
    if (kind === DeviceFill) {
      const y1 = records[i + 2], y2 = records[i + 4];
      if (y2 <= top || y1 >= bottom) continue;
      ctx.fillStyle = hex(records[i + 5]);
      ctx.fillRect(records[i + 1], y1 - top, records[i + 3] - records[i + 1], y2 - y1);
    } else if (kind === DeviceText) {
      const x = records[i + 1], y = records[i + 2];
      const text = decoder.decode(texts.subarray(records[i + 5], records[i + 5] + records[i + 6]));
      const box = textBox(ctx, text);
      const left = scale(x), boxTop = scale(y);
      if (boxTop - top > ctx.canvas.height || scale(y + box.height) < top) continue;
      if (records[i + 3]) {
        ctx.fillStyle = hex(records[i + 4]);
        ctx.fillRect(left, boxTop - top, scale(x + box.width) - left, scale(y + box.height) - boxTop);
      }
      ctx.fillStyle = '#000000';
      ctx.fillText(text, left, scale(y + box.ascent) - top);
    }
  }
  ctx.restore();
}

// The areas of the picture's texts (logical pixels): their boxes and their
// glyphs' ink, where the browser's glyphs stand instead of the window's.
export function textAreas(ctx, picture) {
  const areas = [];
  const { records, texts } = picture;
  for (let i = 0; i < records.length; i += RecordSize) {
    if (records[i] !== DeviceText) continue;
    const text = decoder.decode(texts.subarray(records[i + 5], records[i + 5] + records[i + 6]));
    const box = textBox(ctx, text);
    const left = Math.min(0, box.inkLeft);
    areas.push({ x: records[i + 1] + left, y: records[i + 2],
      width: Math.max(box.width, box.inkRight) - left, height: Math.max(box.height, box.inkBottom) });
  }
  return areas;
}
