#!/usr/bin/env python3
"""Draws the program's icon in every size the desktop asks for, each from the
same design: six red tape cells with white borders on a blue ground, a round
yellow dot (the head) beneath the third cell, and the name along the bottom,
in the 16 standard colours.

At 32 pixels and below every pixel takes one colour of the 16; the larger
sizes are drawn anew at their own scale, with the cell borders and letters
on whole pixels and the dot's edge smoothed. The 16-pixel icon has no room
for the name and shows five cells.

Writes ui/resources/quintape.xpm (32 pixels, the windows' own icon) and
ui/resources/icons/quintape-<size>.png (the desktop's icon theme), then has
ImageMagick's convert (Debian package imagemagick) put the six PNGs into
ui/resources/quintape.ico, the icon of the Windows programs: 16 to 128
pixels as 32-bit bitmaps, 256 as PNG. Debian 12's ImageMagick 6.9.11 gives
the committed file byte for byte; without convert the .ico is left as it is.

Run from anywhere: python3 tools/make_icon.py
"""
import shutil
import struct
import subprocess
import zlib
from pathlib import Path

SIZES = (16, 32, 48, 64, 128, 256)

# The 16 standard colours; the key is the XPM character of each.
PALETTE = [
    ("k", "#000000"), ("m", "#800000"), ("g", "#008000"), ("o", "#808000"),
    ("n", "#000080"), ("p", "#800080"), ("t", "#008080"), ("s", "#C0C0C0"),
    ("d", "#808080"), ("r", "#FF0000"), ("l", "#00FF00"), ("y", "#FFFF00"),
    ("b", "#0000FF"), ("f", "#FF00FF"), ("c", "#00FFFF"), ("w", "#FFFFFF"),
]
RGB = {key: bytes.fromhex(rgb[1:]) for key, rgb in PALETTE}

FONT = {  # 3 x 5 cell letters
    "Q": [".#.", "#.#", "#.#", "##.", ".##"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "E": ["###", "#..", "##.", "#..", "###"],
}
NAME = "QUINTAPE"


class Layout:
    """The design at one size, in pixels. The 32-pixel layout is the
    original: borders at x = 1, 6, ..., 31 and y = 3 and 11, the dot centred
    at pixel (13.5, 17.5) with radius 3.6, the letters in rows 25 to 29."""

    def __init__(self, size):
        k = size / 32
        self.size = size
        self.cells = 6 if size >= 32 else 5
        self.border = max(1, round(0.75 * k))
        self.pitch = max(3, int(5 * k))
        span = self.cells * self.pitch + self.border
        self.left = (size - span + 1) // 2
        self.right = self.left + span
        self.top = round(3 * k)
        self.bottom = round(11 * k)  # the top row of the lower border
        # Pixel-centre coordinates: the middle of the third cell's inside.
        self.dot_x = self.left + 2 * self.pitch + (self.pitch + self.border) / 2 - 0.5
        if size >= 32:
            self.dot_y = 17.5 * k
            self.radius = 3.6 * k
        else:  # no name below: the dot takes the room
            below = self.bottom + self.border
            self.dot_y = (below + size) / 2
            self.radius = 2.6
        self.rim_inside = self.radius - 0.9 * max(1, k)
        self.rim_outside = self.radius + 0.3 * max(1, k)
        self.unit = int(k) if size >= 32 else 0  # a letter cell, in pixels
        self.text_left = (size - (4 * len(NAME) - 1) * self.unit + 1) // 2
        self.text_top = size - round(2 * k) - 5 * self.unit

    def colour_at(self, x, y):
        """The colour key at a point; pixel (i, j) covers [i, i+1) x [j, j+1)."""
        d2 = (x - 0.5 - self.dot_x) ** 2 + (y - 0.5 - self.dot_y) ** 2
        if d2 <= self.rim_inside ** 2:
            return "y"
        if d2 <= self.rim_outside ** 2:
            return "o"
        if self.left <= x < self.right and self.top <= y < self.bottom + self.border:
            on_border = (
                (x - self.left) % self.pitch < self.border
                or y < self.top + self.border
                or y >= self.bottom
            )
            return "w" if on_border else "r"
        if self.unit and self.text_top <= y < self.text_top + 5 * self.unit:
            col = int(x - self.text_left) // self.unit
            row = int(y - self.text_top) // self.unit
            if x >= self.text_left and col < 4 * len(NAME) and col % 4 < 3:
                if FONT[NAME[col // 4]][row][col % 4] == "#":
                    return "w"
        return "n"


def draw_keys(layout):
    """One colour key a pixel, taken at the pixel's centre."""
    n = layout.size
    return [[layout.colour_at(x + 0.5, y + 0.5) for x in range(n)] for y in range(n)]


def draw_rgb(layout, samples):
    """RGB rows, each pixel the mean of samples x samples points in it."""
    n = layout.size
    rows = []
    for y in range(n):
        row = bytearray()
        for x in range(n):
            keys = {}
            for sy in range(samples):
                for sx in range(samples):
                    key = layout.colour_at(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    keys[key] = keys.get(key, 0) + 1
            if len(keys) == 1:
                row += RGB[next(iter(keys))]
                continue
            total = samples * samples
            for channel in range(3):
                row.append(round(sum(RGB[k][channel] * c for k, c in keys.items()) / total))
        rows.append(bytes(row))
    return rows


def write_xpm(keys, path):
    n = len(keys)
    lines = ["/* XPM */", "static const char *const quintape[] = {",
             f'"{n} {n} {len(PALETTE)} 1",']
    lines += [f'"{key} c {rgb}",' for key, rgb in PALETTE]
    rows = ['"' + "".join(row) + '"' for row in keys]
    lines += [r + "," for r in rows[:-1]] + [rows[-1], "};"]
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


def write_png(rgb_rows, path):
    n = len(rgb_rows)
    raw = b"".join(b"\0" + row for row in rgb_rows)  # no filter

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    out = Path(__file__).resolve().parent.parent / "ui" / "resources"
    (out / "icons").mkdir(exist_ok=True)
    for size in SIZES:
        layout = Layout(size)
        if size <= 32:
            keys = draw_keys(layout)
            rows = [b"".join(RGB[k] for k in row) for row in keys]
            if size == 32:
                write_xpm(keys, out / "quintape.xpm")
        else:
            rows = draw_rgb(layout, 4)
        write_png(rows, out / "icons" / f"quintape-{size}.png")
    write_ico(out)


def write_ico(out):
    convert = shutil.which("convert")
    if convert is None:
        print("make_icon.py: ImageMagick's convert is missing; quintape.ico is unchanged")
        return
    pngs = [str(out / "icons" / f"quintape-{size}.png") for size in SIZES]
    subprocess.run([convert, *pngs, str(out / "quintape.ico")], check=True)


if __name__ == "__main__":
    main()
