#!/usr/bin/env python3
"""Draws the program's icon: 32 x 32 pixels in the 16 standard colours, six
red tape cells on a blue ground, a yellow dot (the head) beneath them and the
name along the bottom. Writes ui/resources/quintape.xpm (for the windows) and
ui/resources/quintape.png (for the desktop's icon theme).

Run from the repository's root: python3 tools/make_icon.py
"""
import struct
import zlib
from pathlib import Path

SIZE = 32

# The 16 standard colours; the key is the XPM character of each.
PALETTE = [
    ("k", "#000000"), ("m", "#800000"), ("g", "#008000"), ("o", "#808000"),
    ("n", "#000080"), ("p", "#800080"), ("t", "#008080"), ("s", "#C0C0C0"),
    ("d", "#808080"), ("r", "#FF0000"), ("l", "#00FF00"), ("y", "#FFFF00"),
    ("b", "#0000FF"), ("f", "#FF00FF"), ("c", "#00FFFF"), ("w", "#FFFFFF"),
]

FONT = {  # 3 x 5 pixel letters
    "Q": [".#.", "#.#", "#.#", "##.", ".##"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "E": ["###", "#..", "##.", "#..", "###"],
}


def draw():
    img = [["n"] * SIZE for _ in range(SIZE)]

    # Six cells: white borders every 5 pixels, red inside.
    top, bottom = 3, 11
    for x in range(1, 32):
        for y in range(top, bottom + 1):
            border = (x - 1) % 5 == 0 or y in (top, bottom)
            img[y][x] = "w" if border else "r"

    # The head: a round yellow dot under the third cell, with a dark rim.
    cx, cy, radius = 13.5, 17.5, 3.6
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= (radius - 0.9) ** 2:
                img[y][x] = "y"
            elif d2 <= (radius + 0.3) ** 2:
                img[y][x] = "o"

    # The name along the bottom.
    x = 1
    for letter in "QUINTAPE":
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    img[25 + row][x + col] = "w"
        x += 4
    return img


def write_xpm(img, path):
    lines = ["/* XPM */", "static const char *const quintape[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{key} c {rgb}",' for key, rgb in PALETTE]
    rows = ['"' + "".join(row) + '"' for row in img]
    lines += [r + "," for r in rows[:-1]] + [rows[-1], "};"]
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


def write_png(img, path):
    index = {key: i for i, (key, _) in enumerate(PALETTE)}
    raw = b""
    for row in img:
        raw += b"\0"  # no filter
        for x in range(0, SIZE, 2):
            raw += bytes([index[row[x]] << 4 | index[row[x + 1]]])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    plte = b"".join(bytes.fromhex(rgb[1:]) for _, rgb in PALETTE)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", plte)
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    out = Path(__file__).resolve().parent.parent / "ui" / "resources"
    img = draw()
    write_xpm(img, out / "quintape.xpm")
    write_png(img, out / "quintape.png")


if __name__ == "__main__":
    main()
