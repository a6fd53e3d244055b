#!/usr/bin/env python3
"""Draws the program's own window icon and login logo (res/img/icon.png, res/img/logo.png).

A teal dashboard gauge: an open ring whose last third is amber, a needle and its hub. Standard
library only (the PNGs are written by hand, anti-aliased by 4 x 4 supersampling).
Run from the repository root:  python3 tools/make_brand_images.py
"""
import math
import struct
import zlib

TEAL = (0, 150, 136)
DARK_TEAL = (0, 105, 92)
AMBER = (255, 193, 7)
WHITE = (255, 255, 255)


def ring_colour(x, y, cx, cy, inner, outer):
    """Colour of the gauge ring at (x, y) or None; angles grow counter-clockwise, gap at the bottom."""
    dx, dy = x - cx, cy - y
    r = math.hypot(dx, dy)
    if r < inner or r > outer:
        return None
    angle = math.degrees(math.atan2(dy, dx)) % 360
    # The ring runs clockwise from 225 degrees (lower left) to -45 (lower right).
    sweep = (225 - angle) % 360
    if sweep > 270:
        return None
    return AMBER if sweep > 180 else WHITE


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def gauge(x, y, scale):
    """Foreground colour of the gauge (unit square coordinates) or None."""
    cx, cy = 0.5, 0.54
    colour = ring_colour(x, y, cx, cy, 0.27 * scale, 0.35 * scale)
    if colour:
        return colour
    angle = math.radians(50)
    tip = (cx + math.cos(angle) * 0.25 * scale, cy - math.sin(angle) * 0.25 * scale)
    if segment_distance(x, y, cx, cy, tip[0], tip[1]) < 0.035 * scale:
        return WHITE
    if math.hypot(x - cx, y - cy) < 0.07 * scale:
        return WHITE
    return None


def rounded_square(x, y, radius):
    qx, qy = abs(x - 0.5) - (0.5 - radius), abs(y - 0.5) - (0.5 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside <= radius


def icon_pixel(x, y):
    if not rounded_square(x, y, 0.22):
        return None
    return gauge(x, y, 1.0) or (TEAL if y < 0.5 else mix(TEAL, DARK_TEAL, (y - 0.5) * 0.6))


def logo_pixel(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    if r > 0.49:
        return None
    if r > 0.455:
        return DARK_TEAL
    return gauge(x, y, 1.0) or TEAL


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def render(size, pixel, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = pixel((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, n * 255 // (samples * samples)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rgba, 9))
                + chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png("res/img/icon.png", 256, render(256, icon_pixel))
    write_png("res/img/logo.png", 400, render(400, logo_pixel))
