#!/usr/bin/env python3
"""Draws the frame, analysis-bar and choice-list icons and the program's mark as PNG files.

Shapes are filled polygons and circles, sampled 4 x 4 per pixel for smooth edges; only the standard library is
used, so the icons can be drawn again anywhere: python3 scripts/draw_frame_icons.py resources/icons.
"""
import math
import os
import struct
import sys
import zlib

SUB = 4


def png_bytes(width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixels[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def inside_polygon(px, py, points):
    hit = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            cross = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < cross:
                hit = not hit
    return hit


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [(0, 0, 0, 0)] * (width * height)

    def fill(self, test, colour):
        """Blends the colour over every pixel by the share of its samples for which test(x, y) holds."""
        r, g, b, a = colour
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if test(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB):
                            hits += 1
                if not hits:
                    continue
                cover = a * hits / (SUB * SUB) / 255.0
                pr, pg, pb, pa = self.pixels[y * self.width + x]
                pa_f = pa / 255.0
                out_a = cover + pa_f * (1 - cover)
                if out_a <= 0:
                    continue

                def mix(c, p):
                    return int(round((c * cover + p * pa_f * (1 - cover)) / out_a))

                self.pixels[y * self.width + x] = (mix(r, pr), mix(g, pg), mix(b, pb), int(round(out_a * 255)))

    def polygon(self, points, colour):
        self.fill(lambda x, y: inside_polygon(x, y, points), colour)

    def circle(self, cx, cy, radius, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour)

    def ring(self, cx, cy, outer, inner, colour):
        self.fill(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer, colour)

    def rect(self, x1, y1, x2, y2, colour):
        self.polygon([(x1, y1), (x2, y1), (x2, y2), (x1, y2)], colour)

    def frame(self, x1, y1, x2, y2, width, colour):
        def test(x, y):
            inner = x1 + width <= x <= x2 - width and y1 + width <= y <= y2 - width
            return x1 <= x <= x2 and y1 <= y <= y2 and not inner
        self.fill(test, colour)

    def line(self, x1, y1, x2, y2, width, colour):
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], colour)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(png_bytes(self.width, self.height, self.pixels))


DARK = (40, 44, 52, 255)
GREEN = (30, 140, 70, 255)
RED = (190, 40, 40, 255)
BLUE = (30, 90, 180, 255)
TEAL = (20, 150, 160, 255)
WHITE = (255, 255, 255, 255)


def dot():
    c = Canvas(16, 16)
    c.circle(8, 8, 4, DARK)
    return c


def play():
    c = Canvas(16, 16)
    c.polygon([(4, 2.5), (13.5, 8), (4, 13.5)], GREEN)
    return c


def stop():
    c = Canvas(16, 16)
    c.rect(3.5, 3.5, 12.5, 12.5, RED)
    return c


def maximize_item():
    c = Canvas(16, 16)
    c.frame(2.5, 2.5, 13.5, 13.5, 1.2, DARK)
    c.rect(2.5, 2.5, 13.5, 5, DARK)
    return c


def unmaximize_item():
    c = Canvas(16, 16)
    c.frame(5, 2, 14, 10, 1.2, DARK)
    c.rect(5, 2, 14, 4, DARK)
    c.rect(2, 6, 11, 14, WHITE)
    c.frame(2, 6, 11, 14, 1.2, DARK)
    c.rect(2, 6, 11, 8, DARK)
    return c


def close_item():
    c = Canvas(16, 16)
    c.line(3.5, 3.5, 12.5, 12.5, 2.0, DARK)
    c.line(12.5, 3.5, 3.5, 12.5, 2.0, DARK)
    return c


def mark():
    """The program's mark: a Z of three strokes inside a ring, with two echo arcs on its right."""
    c = Canvas(96, 96)
    c.circle(48, 48, 40, BLUE)
    c.ring(48, 48, 46, 42, TEAL)
    c.rect(29, 27, 67, 35, WHITE)
    c.polygon([(59, 35), (67, 35), (37, 61), (29, 61)], WHITE)
    c.rect(29, 61, 67, 69, WHITE)
    return c


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "icons")
    drawings = {
        "menus/dot.png": dot,
        "menus/play.png": play,
        "menus/stop.png": stop,
        "windows/maximizeItem.png": maximize_item,
        "windows/unmaximizeItem.png": unmaximize_item,
        "windows/closeItem.png": close_item,
        "images/vendor_logo.png": mark,
    }
    for name, draw in drawings.items():
        draw().save(os.path.join(top, name))


if __name__ == "__main__":
    main()
