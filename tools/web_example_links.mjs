// Prints a share link for each example (its program, its first *tape:
// line's state and tape, Timer 200), for the README, on the address given
// (default http://127.0.0.1:8000/). The links are made as the page's Share
// makes them: deflate, then base64url, in the fragment. The addresses come
// after the list as numbered references: a line of the README stays under
// the 512 characters lintian allows a line of the source package.
// Usage: node tools/web_example_links.mjs [ADDRESS]
import { readFileSync, readdirSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { join } from 'node:path';
import { QuintapeCore } from '../web/core.js';

const root = new URL('..', import.meta.url).pathname;
const address = process.argv[2] || 'http://127.0.0.1:8000/';
const core = await QuintapeCore.load(readFileSync(join(root, 'build-web/site/quintape.wasm')));
const references = [];
for (const file of readdirSync(join(root, 'examples')).filter((f) => f.endsWith('.txt')).sort()) {
  const loaded = core.decode(readFileSync(join(root, 'examples', file)));
  const state = /^\*state: ?(.*)$/m.exec(loaded.text)[1].trim();
  const tape = [.../^\*tape: ?(.*)$/m.exec(loaded.text)[1].trim()].join('\n');
  const json = JSON.stringify({ p: loaded.text, s: state, t: tape, i: 200 });
  const packed = deflateRawSync(Buffer.from(json, 'utf8'), { level: 9 });
  references.push(`${address}#q1=${packed.toString('base64url')}`);
  console.log(`- [${file}][${references.length}]`);
}
console.log('');
references.forEach((link, i) => console.log(`[${i + 1}]: ${link}`));
