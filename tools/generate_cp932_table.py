#!/usr/bin/env python3
"""Writes files/Cp932Table.inc, the CP932 table that the codec uses on every
system, from glibc's iconv converter "CP932" (Debian 12, glibc 2.36).

Windows' own code page 932 and glibc's differ in a few characters, so
neither system's converter is used at run time: both builds carry this one
table and give the same bytes and characters. Run it again only to check the
table (--check) or to make it anew on purpose; the result is committed.

What it records, all read from iconv:
- every byte that is a character of its own, and every lead byte;
- for every lead byte, the character of each second byte (0x40-0xFC; iconv
  takes no other second byte);
- the codes that encoding uses where a character has two (the second code
  decodes, encoding writes the first one iconv gives), and the characters
  that iconv encodes although no code decodes to them.
It then checks the whole table against iconv: every one- and two-byte
sequence decoded, and every character of the Basic Multilingual Plane
encoded.
"""
import ctypes
import ctypes.util
import errno
import pathlib
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]
ERROR = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, to, frm):
        self.handle = libc.iconv_open(to.encode(), frm.encode())
        if self.handle in (None, ERROR):
            sys.exit(f"iconv cannot convert from {frm} to {to}")

    def run(self, data):
        """(output bytes, bytes taken, errno or 0) for one call."""
        libc.iconv(self.handle, None, None, None, None)
        inbuf = ctypes.create_string_buffer(data, len(data))
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        inleft = ctypes.c_size_t(len(data))
        outbuf = ctypes.create_string_buffer(64)
        outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
        outleft = ctypes.c_size_t(64)
        rc = libc.iconv(self.handle, ctypes.byref(inptr), ctypes.byref(inleft),
                        ctypes.byref(outptr), ctypes.byref(outleft))
        err = ctypes.get_errno() if rc == ERROR else 0
        return outbuf.raw[:64 - outleft.value], len(data) - inleft.value, err


decoder = Converter("UTF-16LE", "CP932")
encoder = Converter("CP932", "UTF-16LE")


def decode(data):
    """The one UTF-16 unit that the whole of data decodes to, or None."""
    out, taken, err = decoder.run(data)
    if err or taken != len(data) or len(out) != 2:
        return None
    return int.from_bytes(out, "little")


single = [None] * 256
leads = []
for b in range(256):
    out, taken, err = decoder.run(bytes([b]))
    if err == errno.EINVAL:
        leads.append(b)
    elif err == 0 and len(out) == 2:
        single[b] = int.from_bytes(out, "little")
    elif err != errno.EILSEQ:
        sys.exit(f"byte {b:02X}: unexpected answer from iconv")

TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFC
double = {}
for lead in leads:
    for trail in range(256):
        c = decode(bytes([lead, trail]))
        if c is None:
            continue
        if not TRAIL_FIRST <= trail <= TRAIL_LAST:
            sys.exit(f"{lead:02X} {trail:02X}: a second byte outside the table's range")
        double[(lead, trail)] = c


def encode(c):
    out, taken, err = encoder.run(c.to_bytes(2, "little"))
    return out if err == 0 and taken == 2 else None


# The first code that decodes to each character, in code order; the table
# for encoding, before its exceptions.
first_code = {}
for b in range(256):
    if single[b] is not None:
        first_code.setdefault(single[b], bytes([b]))
for (lead, trail), c in sorted(double.items()):
    first_code.setdefault(c, bytes([lead, trail]))

exceptions = []  # (character, code or None)
for c in range(0x10000):
    if 0xD800 <= c <= 0xDFFF:
        continue
    code = encode(c)
    if code != first_code.get(c):
        exceptions.append((c, code))
for c, code in exceptions:
    if code is not None and len(code) not in (1, 2):
        sys.exit(f"U+{c:04X}: a code of {len(code)} bytes")


def c_array(values, per_line=12):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + " ".join(values[i:i + per_line]))
    return "\n".join(lines)


NONE = "0xFFFF"
out = []
out.append("// Made by tools/generate_cp932_table.py from glibc's iconv converter \"CP932\"")
out.append("// (Debian 12, glibc 2.36). Do not edit: run the script again.")
out.append("//")
out.append("// Cp932Single: the character of each byte that is one; 0xFFFF for a lead")
out.append("// byte or a byte that is no character.")
out.append("// Cp932LeadIndex: each lead byte's row of Cp932Double; -1 for other bytes.")
out.append("// Cp932Double: for each lead byte, the characters of the second bytes")
out.append(f"// 0x{TRAIL_FIRST:02X}-0x{TRAIL_LAST:02X}; 0xFFFF where the pair is no character.")
out.append("// Cp932EncodeExceptions: where encoding does not write the first code that")
out.append("// decodes to a character (its first code in code order): the code it writes,")
out.append("// or none (Length 0) for a character that is not encoded at all.")
out.append("")
out.append(f"constexpr unsigned char Cp932TrailFirst = 0x{TRAIL_FIRST:02X};")
out.append(f"constexpr unsigned char Cp932TrailLast = 0x{TRAIL_LAST:02X};")
out.append(f"constexpr int Cp932LeadCount = {len(leads)};")
out.append("")
out.append("constexpr char16_t Cp932Single[256] = {")
out.append(c_array([f"0x{v:04X}," if v is not None else f"{NONE}," for v in single]))
out.append("};")
out.append("")
out.append("constexpr signed char Cp932LeadIndex[256] = {")
out.append(c_array([f"{leads.index(b) if b in leads else -1}," for b in range(256)], 16))
out.append("};")
out.append("")
width = TRAIL_LAST - TRAIL_FIRST + 1
out.append(f"constexpr char16_t Cp932Double[Cp932LeadCount][{width}] = {{")
for lead in leads:
    row = [double.get((lead, t)) for t in range(TRAIL_FIRST, TRAIL_LAST + 1)]
    out.append(f"    {{ // lead byte 0x{lead:02X}")
    out.append(c_array([f"0x{v:04X}," if v is not None else f"{NONE}," for v in row], 12)
               .replace("    ", "        ", 1).replace("\n    ", "\n        "))
    out.append("    },")
out.append("};")
out.append("")
out.append("struct TCp932Exception {")
out.append("    char16_t Character;")
out.append("    unsigned char Length; // 0: the character is not encoded")
out.append("    unsigned char Bytes[2];")
out.append("};")
out.append("")
out.append(f"constexpr TCp932Exception Cp932EncodeExceptions[{len(exceptions)}] = {{")
for c, code in exceptions:
    if code is None:
        out.append(f"    {{0x{c:04X}, 0, {{0x00, 0x00}}}},")
    else:
        b = list(code) + [0] * (2 - len(code))
        out.append(f"    {{0x{c:04X}, {len(code)}, {{0x{b[0]:02X}, 0x{b[1]:02X}}}}},")
out.append("};")
text = "\n".join(out) + "\n"

target = pathlib.Path(__file__).resolve().parent.parent / "files" / "Cp932Table.inc"
if len(sys.argv) > 1 and sys.argv[1] == "--check":
    if target.read_text() != text:
        sys.exit(f"{target} differs from what iconv gives")
    print(f"{target} agrees with iconv")
else:
    target.write_text(text)
    print(f"wrote {target}: {len(leads)} lead bytes, {len(double)} pairs, "
          f"{len(exceptions)} encoding exceptions")
