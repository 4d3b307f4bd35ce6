#!/usr/bin/env python3
"""Draws the program's bitmaps (toolbar strips, tree icons, cursors, window
icons) as 24-bit BMP files in src/resources/art. Run it again after changing
a picture; the build only reads the files it writes."""

import math
import os
import struct

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "art")

TOOLBAR_KEY = (212, 208, 200)  # transparent colour of the toolbar strips
MASK = (255, 0, 255)           # transparent colour of the small pictures


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-int(r + 0.5), int(r + 0.5) + 1):
                for dx in range(-int(r + 0.5), int(r + 0.5) + 1):
                    if dx * dx + dy * dy <= r * r + 0.25:
                        self.set(x + dx, y + dy, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=2):
        for y in range(int(cy - r) - 2, int(cy + r) + 3):
            for x in range(int(cx - r) - 2, int(cx + r) + 3):
                d = math.hypot(x - cx, y - cy)
                if r - width / 2.0 <= d <= r + width / 2.0:
                    self.set(x, y, c)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts
        for y in range(self.h):
            for x in range(self.w):
                d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
                d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
                d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.set(x, y, c)

    def blit(self, other, ox, oy, key):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] != key:
                    self.set(ox + x, oy + y, other.px[y][x])


def write_bmp(path, canvas):
    """24-bit, bottom-up, blue-green-red rows padded to 4 bytes."""
    row = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in canvas.px[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


INK = (40, 60, 120)
PAGE = (250, 250, 245)
EDGE = (90, 90, 90)
GREEN = (30, 130, 60)
YELLOW = (240, 200, 60)
RED = (190, 40, 40)


def page(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PAGE)
    c.frame(x0, y0, x1, y1, EDGE)


def magnifier(c, sign):
    c.disc(10, 10, 7, PAGE)
    c.ring(10, 10, 7, INK, 2)
    c.line(15, 15, 21, 21, INK, 3)
    c.line(6.5, 10, 13.5, 10, INK, 2)
    if sign > 0:
        c.line(10, 6.5, 10, 13.5, INK, 2)


def arrow(c, direction, x_tip, bar=None):
    """A filled triangle pointing left (-1) or right (+1), with an optional stop bar."""
    if direction > 0:
        c.triangle([(x_tip - 9, 5), (x_tip - 9, 19), (x_tip, 12)], GREEN)
    else:
        c.triangle([(x_tip + 9, 5), (x_tip + 9, 19), (x_tip, 12)], GREEN)
    if bar is not None:
        c.rect(bar, 5, bar + 2, 19, GREEN)


def glyph(index):
    c = Canvas(25, 25, TOOLBAR_KEY)
    if index == 0:  # about: an "i" in a disc
        c.disc(12, 12, 9, INK)
        c.rect(11, 6, 13, 8, PAGE)
        c.rect(11, 10, 13, 18, PAGE)
    elif index == 1:  # open: a folder
        c.rect(3, 7, 10, 9, YELLOW)
        c.rect(3, 9, 21, 19, YELLOW)
        c.frame(3, 9, 21, 19, (150, 110, 20))
        c.line(3, 7, 10, 7, (150, 110, 20))
    elif index == 2:
        magnifier(c, +1)
    elif index == 3:  # fit page: a page inside corner marks
        page(c, 8, 5, 16, 19)
        for (x, y, dx, dy) in ((3, 3, 1, 1), (21, 3, -1, 1), (3, 21, 1, -1), (21, 21, -1, -1)):
            c.line(x, y, x + 4 * dx, y, INK, 2)
            c.line(x, y, x, y + 4 * dy, INK, 2)
    elif index == 4:
        magnifier(c, -1)
    elif index == 5:  # first
        arrow(c, -1, 8, bar=4)
    elif index == 6:  # previous
        arrow(c, -1, 7)
    elif index == 7:  # the gap that holds the page-number box: never shown
        pass
    elif index == 8:  # next
        arrow(c, +1, 17)
    elif index == 9:  # last
        arrow(c, +1, 16, bar=18)
    elif index in (10, 11):  # shift by one page: two pages and a small arrow
        page(c, 3, 4, 11, 17)
        page(c, 13, 4, 21, 17)
        if index == 10:
            c.line(6, 21, 18, 21, RED, 2)
            c.triangle([(15, 18), (15, 24), (20, 21)], RED)
        else:
            c.line(6, 21, 18, 21, RED, 2)
            c.triangle([(9, 18), (9, 24), (4, 21)], RED)
    elif index == 12:  # page-turn style: a page with a curled corner
        page(c, 5, 3, 19, 21)
        c.triangle([(19, 14), (19, 21), (12, 21)], TOOLBAR_KEY)
        c.triangle([(19, 14), (12, 21), (13, 15)], (200, 200, 190))
        c.line(19, 14, 12, 21, EDGE)
    elif index == 13:  # quick help: a question mark in a disc
        c.disc(12, 12, 9, GREEN)
        c.ring(12, 10, 3.5, PAGE, 2)
        c.rect(8, 9, 10, 11, GREEN)
        c.rect(11, 13, 13, 15, PAGE)
        c.rect(11, 17, 13, 18, PAGE)
    return c


def recolour(c, fn):
    out = Canvas(c.w, c.h, TOOLBAR_KEY)
    for y in range(c.h):
        for x in range(c.w):
            p = c.px[y][x]
            out.px[y][x] = p if p == TOOLBAR_KEY else fn(p)
    return out


def hot(p):
    return tuple(min(255, int(v * 0.8 + 60)) for v in p)


def disabled(p):
    grey = int(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2])
    grey = 128 + grey // 3
    return (grey, grey, grey) if (grey, grey, grey) != TOOLBAR_KEY else (grey - 1, grey, grey)


def toolbar_strip(fn):
    strip = Canvas(350, 25, TOOLBAR_KEY)
    for i in range(14):
        strip.blit(recolour(glyph(i), fn), 25 * i, 0, TOOLBAR_KEY)
    return strip


def tree_icons():
    """Seven 16 x 16 pictures; only the first, a yellow folder on white, is shown."""
    c = Canvas(16 * 7, 16, MASK)
    c.rect(0, 0, 15, 15, (255, 255, 255))
    c.rect(1, 3, 6, 4, YELLOW)
    c.rect(1, 5, 14, 13, YELLOW)
    c.frame(1, 5, 14, 13, (150, 110, 20))
    for i in range(1, 7):
        c.rect(16 * i, 0, 16 * i + 15, 15, (255, 255, 255))
    return c


def cursor_base():
    return Canvas(32, 32, MASK)


def outlined_line(c, x0, y0, x1, y1, width):
    c.line(x0, y0, x1, y1, (255, 255, 255), width + 2)
    c.line(x0, y0, x1, y1, (0, 0, 0), width)


def cursor_magnifier(sign):
    c = cursor_base()
    c.disc(10, 10, 8, (255, 255, 255))
    c.ring(10, 10, 7, (0, 0, 0), 2)
    outlined_line(c, 15.5, 15.5, 24, 24, 3)
    c.line(6, 10, 14, 10, (0, 0, 0), 2)
    if sign > 0:
        c.line(10, 6, 10, 14, (0, 0, 0), 2)
    return c


def cursor_hand(closed):
    c = cursor_base()
    palm = (255, 230, 200)
    c.rect(7, 12, 20, 22, palm)
    c.frame(7, 12, 20, 22, (0, 0, 0))
    fingers = 4 if closed else 9
    for i, x in enumerate((8, 11, 14, 17)):
        top = 12 - fingers + (1 if i in (0, 3) else 0)
        c.rect(x, top, x + 2, 12, palm)
        c.frame(x, top, x + 2, 12, (0, 0, 0))
    if not closed:
        c.rect(3, 15, 7, 17, palm)
        c.frame(3, 15, 7, 17, (0, 0, 0))
    return c


def cursor_pointing():
    c = cursor_base()
    palm = (255, 230, 200)
    c.rect(9, 2, 12, 14, palm)
    c.frame(9, 2, 12, 14, (0, 0, 0))
    c.rect(6, 12, 19, 22, palm)
    c.frame(6, 12, 19, 22, (0, 0, 0))
    return c


def cursor_select():
    c = cursor_base()
    c.triangle([(0, 0), (0, 16), (11, 11)], (0, 0, 0))
    c.triangle([(1, 2), (1, 13), (9, 10)], (255, 255, 255))
    c.rect(12, 14, 24, 24, (255, 255, 255))
    c.frame(12, 14, 24, 24, (0, 0, 0))
    return c


def window_icon(doc):
    c = Canvas(32, 32, MASK)
    page(c, 4, 2, 27, 29)
    c.rect(8, 7, 23, 8, INK)
    c.rect(8, 12, 20, 13, EDGE)
    c.rect(8, 16, 22, 17, EDGE)
    c.rect(8, 20, 18, 21, EDGE)
    ribbon = RED if not doc else GREEN
    c.rect(21, 2, 24, 14, ribbon)
    c.triangle([(21, 14), (24, 14), (22.5, 11)], PAGE)
    return c


def about_banner():
    """The about box's picture: an open book of two pages with a bookmark ribbon on a blue band."""
    c = Canvas(183, 28, (222, 228, 240))
    for y in range(28):
        shade = 200 + y
        c.rect(0, y, 182, y, (shade - 40, shade - 30, min(255, shade + 20)))
    page(c, 6, 3, 22, 24)
    page(c, 22, 3, 38, 24)
    for y in (8, 12, 16, 20):
        c.rect(9, y, 19, y, EDGE)
        c.rect(25, y, 35, y, EDGE)
    c.rect(31, 3, 33, 14, RED)
    c.triangle([(31, 14), (33, 14), (32, 12)], PAGE)
    for i, x in enumerate(range(48, 178, 10)):
        c.disc(x, 14, 2 + (i % 3), INK if i % 2 else GREEN)
    return c


def main():
    os.makedirs(ART, exist_ok=True)
    write_bmp(os.path.join(ART, "toolbar-normal.bmp"), toolbar_strip(lambda p: p))
    write_bmp(os.path.join(ART, "toolbar-hot.bmp"), toolbar_strip(hot))
    write_bmp(os.path.join(ART, "toolbar-disabled.bmp"), toolbar_strip(disabled))
    write_bmp(os.path.join(ART, "tree-icons.bmp"), tree_icons())
    write_bmp(os.path.join(ART, "cursor-zoom-in.bmp"), cursor_magnifier(+1))
    write_bmp(os.path.join(ART, "cursor-zoom-out.bmp"), cursor_magnifier(-1))
    write_bmp(os.path.join(ART, "cursor-grab.bmp"), cursor_hand(closed=True))
    write_bmp(os.path.join(ART, "cursor-hand.bmp"), cursor_pointing())
    write_bmp(os.path.join(ART, "cursor-select.bmp"), cursor_select())
    write_bmp(os.path.join(ART, "icon-app.bmp"), window_icon(doc=False))
    write_bmp(os.path.join(ART, "icon-doc.bmp"), window_icon(doc=True))
    write_bmp(os.path.join(ART, "about-banner.bmp"), about_banner())


if __name__ == "__main__":
    main()
