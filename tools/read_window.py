#!/usr/bin/python3
"""Reads a window's picture again and again, in one process and one X
connection, until it has stayed the same for a while; writes one line a read,
"<microseconds since the epoch, taken after the read> <digest>", so that the
reading itself loads the machine as little as a person's eyes would.

Usage: read_window.py WINDOW_ID READS_FILE STILL_MS LIMIT_MS POLL_MS [SHOTS_DIR SHOT_EVERY_MS]
Exits 0 once the picture has been still for STILL_MS, 1 after LIMIT_MS.
With SHOTS_DIR, keeps a PPM picture about every SHOT_EVERY_MS and the last one.
"""
import hashlib
import sys
import time

from Xlib import X, display


def save_ppm(path, data, width, height):
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, height))
        out.write(rgb)


def main():
    window_id, reads_path = int(sys.argv[1], 0), sys.argv[2]
    still_us, limit_us, poll = (int(sys.argv[3]) * 1000, int(sys.argv[4]) * 1000,
                                int(sys.argv[5]) / 1000)
    shots = sys.argv[6] if len(sys.argv) > 6 else None
    shot_every_us = int(sys.argv[7]) * 1000 if shots else 0
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    width, height = geometry.width, geometry.height
    start = time.time_ns() // 1000
    last, since, next_shot = None, 0, start
    with open(reads_path, "w") as reads:
        while True:
            data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
            now = time.time_ns() // 1000
            digest = hashlib.md5(data).hexdigest()
            reads.write(f"{now} {digest}\n")
            if shots and now >= next_shot:
                save_ppm(f"{shots}/shot-{(now - start) // 1000}.ppm", data, width, height)
                next_shot = now + shot_every_us
            if digest == last:
                if now - since >= still_us:
                    if shots:
                        save_ppm(f"{shots}/shot-final.ppm", data, width, height)
                    return 0
            else:
                last, since = digest, now
            if now - start >= limit_us:
                return 1
            time.sleep(poll)


if __name__ == "__main__":
    sys.exit(main())
