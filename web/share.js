// A program as a link: the program, the state, the tape and the interval,
// compressed (deflate, through the browser's CompressionStream) and written
// base64url into the address's fragment, which never goes to any server.
const Key = '#q1=';

async function through(stream, bytes) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The address of the page with the machine in its fragment.
export async function writeShare(address, { program, state, tape, interval }) {
  const json = JSON.stringify({ p: program, s: state, t: tape, i: interval });
  const packed = await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(json));
  return address.replace(/#.*$/, '') + Key + toBase64Url(packed);
}

// The machine a fragment holds; nothing when it holds none, or is damaged.
export async function readShare(fragment) {
  if (!fragment.startsWith(Key)) return null;
  try {
    const json = await through(new DecompressionStream('deflate-raw'), fromBase64Url(fragment.slice(Key.length)));
    const v = JSON.parse(new TextDecoder().decode(json));
    if (typeof v.p !== 'string' || typeof v.s !== 'string' || typeof v.t !== 'string' ||
        !Number.isInteger(v.i))
      return null;
    return { program: v.p, state: v.s, tape: v.t, interval: v.i };
  } catch {
    return null;
  }
}
