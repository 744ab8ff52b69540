#!/usr/bin/python3
"""Watches a window until its picture has stayed the same for a while, and
tells when the final picture was drawn.

The X server reports every drawing into the window as it carries it out (the
DAMAGE extension, with the server's own time of each); the window's picture
is read now and then only to see which picture is the final one. The final
picture was drawn by the last drawing before the first read that showed it.
Reading a window costs the machine more the larger it is (a window at twice
the pixel ratio is four times the pixels), so reading rarely and timing by
the server's reports keeps the watching from slowing what it watches, as a
person's eyes would not.

Writes one line, "<microseconds since the epoch> final <changes>": when the
final picture was drawn, and how many drawings there were (without the
DAMAGE extension, the first read that showed the final picture, and how many
different pictures were read).

Usage: read_window.py WINDOW_ID RESULT_FILE STILL_MS LIMIT_MS POLL_MS [SHOTS_DIR SHOT_EVERY_MS]
Exits 0 once the picture has been still for STILL_MS, 1 after LIMIT_MS.
With SHOTS_DIR, keeps a PPM picture about every SHOT_EVERY_MS and the last one.
"""
import hashlib
import sys
import time

from Xlib import X, Xatom, display
from Xlib.ext import damage


def now_us():
    return time.time_ns() // 1000


def save_ppm(path, data, width, height):
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, height))
        out.write(rgb)


class DrawingLog:
    """The server's time of every drawing into the window, on this clock.

    The server stamps its reports in milliseconds of its own clock. Where
    that clock stands against this one is found as X programs find the
    server's time: a property changed on a window of our own comes back with
    the server's stamp, and of a few such round trips the shortest tells it
    best. The reports themselves are taken in batches, so that watching
    wakes this process seldom, not once a drawing."""

    def __init__(self, screen, window):
        self.screen = screen
        self.stamps = []
        self.offset_us = None
        self.event_type = None
        if screen.has_extension(damage.extname):
            # Each display makes its own class for an extension's event, so
            # the reports are told by their code.
            self.event_type = (screen.query_extension(damage.extname).first_event +
                               damage.DamageNotifyCode)
            self.offset_us = self.clock_offset()
            screen.damage_query_version()
            # Raw rectangles: a report for every drawing, none merged away.
            window.damage_create(damage.DamageReportRawRectangles)
            screen.flush()

    def clock_offset(self):
        root = self.screen.screen().root
        probe = root.create_window(0, 0, 1, 1, 0, 0, X.InputOnly, X.CopyFromParent,
                                   event_mask=X.PropertyChangeMask)
        atom = self.screen.intern_atom("READ_WINDOW_CLOCK")
        best = None
        for _ in range(5):
            sent = now_us()
            probe.change_property(atom, Xatom.STRING, 8, b"", mode=X.PropModeAppend)
            self.screen.flush()
            while True:
                event = self.screen.next_event()
                if event.type == X.PropertyNotify and event.window.id == probe.id:
                    break
            back = now_us()
            if best is None or back - sent < best[0]:
                best = (back - sent, (sent + back) // 2 - event.time * 1000)
        probe.destroy()
        return best[1]

    def take(self):
        while self.screen.pending_events():
            event = self.screen.next_event()
            if event.type & 0x7F == self.event_type:
                self.stamps.append(event.timestamp)

    def wait(self, seconds):
        """Takes the reports that arrived, after the given pause."""
        time.sleep(seconds)
        self.take()

    def last_before(self, epoch_us):
        """When the last drawing before this time was carried out, or None."""
        if not self.stamps or self.offset_us is None:
            return None
        limit_ms = (epoch_us - self.offset_us) // 1000
        before = [stamp for stamp in self.stamps if stamp <= limit_ms]
        return max(before) * 1000 + self.offset_us if before else None


def main():
    window_id, result_path = int(sys.argv[1], 0), sys.argv[2]
    still_us, limit_us, poll = (int(sys.argv[3]) * 1000, int(sys.argv[4]) * 1000,
                                int(sys.argv[5]) / 1000)
    shots = sys.argv[6] if len(sys.argv) > 6 else None
    shot_every_us = int(sys.argv[7]) * 1000 if shots else 0
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    drawings = DrawingLog(screen, window)
    geometry = window.get_geometry()
    width, height = geometry.width, geometry.height
    start = now_us()
    # first_shown: when the picture now on the screen was first read.
    last, first_shown, next_shot, pictures = None, 0, start, 0
    while True:
        data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        now = now_us()
        digest = hashlib.md5(data).hexdigest()
        if shots and now >= next_shot:
            save_ppm(f"{shots}/shot-{(now - start) // 1000}.ppm", data, width, height)
            next_shot = now + shot_every_us
        if digest != last:
            last, first_shown = digest, now
            pictures += 1
        elif now - first_shown >= still_us:
            if shots:
                save_ppm(f"{shots}/shot-final.ppm", data, width, height)
            drawings.take()
            drawn = drawings.last_before(first_shown)
            if drawn is None:
                drawn, changes = first_shown, pictures
            else:
                changes = len(drawings.stamps)
            with open(result_path, "w") as result:
                result.write(f"{drawn} final {changes}\n")
            return 0
        if now - start >= limit_us:
            return 1
        drawings.wait(poll)


if __name__ == "__main__":
    sys.exit(main())
