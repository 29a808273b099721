#!/usr/bin/env python3
"""Draws the program's toolbar bitmaps and button pictures and writes them as BMP files.

The pictures are small flat icons of one family: shapes filled with a colour and edged with a
darker shade of it, drawn with 5x5 samples per pixel for smooth edges, on a transparent
background (32-bit BMP with an alpha channel). Toolbar bitmaps are 16x16, button pictures 24x24.

Run it from anywhere: python3 make_images.py [output folder]; by default it writes beside itself.
"""

import math
import os
import struct
import sys

SAMPLES = 5

# The family's colours: (fill, edge).
OUTLINE = (43, 58, 74)
PAPER = ((255, 255, 255), (96, 112, 128))
TEXT_LINE = (140, 160, 180)
METAL = ((176, 188, 198), (84, 98, 112))
RED = ((214, 64, 60), (150, 36, 34))
BLUE = ((47, 111, 191), (26, 70, 130))
GREEN = ((46, 158, 79), (26, 104, 50))
WOOD = ((201, 139, 58), (134, 88, 30))
WHITE = (255, 255, 255)


# Shapes: functions (x, y) -> bool, in icon units (one unit is one pixel).
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    inner, outer = r - width / 2, r + width / 2
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def arc(cx, cy, r, width, start, sweep):
    """A ring between the angles start and start + sweep (degrees, y downwards: 90 is down)."""
    band = ring(cx, cy, r, width)

    def inside(x, y):
        if not band(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (angle - start) % 360 <= sweep

    return inside


def box(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius

    return inside


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round ends."""
    half = width / 2
    length2 = (bx - ax) ** 2 + (by - ay) ** 2

    def inside(x, y):
        t = 0.0 if length2 == 0 else ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2
        t = min(1.0, max(0.0, t))
        px, py = ax + t * (bx - ax), ay + t * (by - ay)
        return (x - px) ** 2 + (y - py) ** 2 <= half * half

    return inside


def polyline(points, width):
    parts = [segment(*a, *b, width) for a, b in zip(points, points[1:])]
    return lambda x, y: any(part(x, y) for part in parts)


def polygon(points):
    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings

    return inside


def render(size, layers):
    """Composes the layers (shape, colour) in order; answers rows of (r, g, b, a)."""
    pixels = [[(0.0, 0.0, 0.0, 0.0) for _ in range(size)] for _ in range(size)]
    for shape, colour in layers:
        for py in range(size):
            for px in range(size):
                hits = sum(
                    shape(px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES)
                    for i in range(SAMPLES)
                    for j in range(SAMPLES)
                )
                if hits == 0:
                    continue
                alpha = hits / (SAMPLES * SAMPLES)
                r, g, b, a = pixels[py][px]
                # "Over", on premultiplied values.
                pixels[py][px] = (
                    colour[0] * alpha + r * (1 - alpha),
                    colour[1] * alpha + g * (1 - alpha),
                    colour[2] * alpha + b * (1 - alpha),
                    alpha + a * (1 - alpha),
                )
    rows = []
    for row in pixels:
        out = []
        for r, g, b, a in row:
            if a == 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
        rows.append(out)
    return rows


def write_bmp(path, rows):
    """A 32-bit BMP with a BITMAPV5HEADER whose alpha mask keeps the transparency."""
    height, width = len(rows), len(rows[0])
    data = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    header_size = 124
    offset = 14 + header_size
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack(
        "<IiiHHIIiiII",
        header_size, width, height, 1, 32, 3, len(data), 2835, 2835, 0, 0,
    )
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += struct.pack("<I", 0x73524742)  # 'sRGB'
    info += bytes(36 + 12)  # colour end points and gamma, unused with sRGB
    info += struct.pack("<IIII", 4, 0, 0, 0)  # intent: pictures; no profile
    with open(path, "wb") as out:
        out.write(file_header + info + data)


def edged(shape_outer, shape_inner, colours):
    """A shape drawn with its edge colour, then its inside with the fill colour."""
    fill, edge = colours
    return [(shape_outer, edge), (shape_inner, fill)]


def sheet(x0, y0, x1, y1, lines):
    layers = edged(box(x0, y0, x1, y1, 0.8), box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 0.3), PAPER)
    for index in range(lines):
        y = y0 + 3 + index * 2.2
        layers.append((box(x0 + 2.2, y, x1 - 2.2, y + 0.9), TEXT_LINE))
    return layers


def question_mark(cx, cy, scale):
    """The white glyph "?" centred at (cx, cy), about 10 * scale units tall."""
    hook_y = cy - 1.9 * scale
    return [
        (arc(cx, hook_y, 2.3 * scale, 1.9 * scale, 165, 285), WHITE),
        (segment(cx, hook_y + 2.3 * scale, cx, cy + 1.6 * scale, 1.9 * scale), WHITE),
        (disc(cx, cy + 4.1 * scale, 1.15 * scale), WHITE),
    ]


def badge(size, colours):
    """The round badge of the button pictures and of the help bitmap."""
    c = size / 2
    return edged(disc(c, c, c - 0.5), disc(c, c, c - 1.7), colours)


def cut():
    layers = []
    # Blades cross at the pivot; handles are red rings below.
    for a, b in (((5.2, 10.0), (11.2, 1.3)), ((10.8, 10.0), (4.8, 1.3))):
        layers.append((segment(*a, *b, 2.6), METAL[1]))
        layers.append((segment(*a, *b, 1.2), METAL[0]))
    layers.append((disc(8, 6.8, 1.0), OUTLINE))
    for cx in (4.4, 11.6):
        layers.append((ring(cx, 12.4, 2.2, 2.2), RED[1]))
        layers.append((ring(cx, 12.4, 2.2, 1.1), RED[0]))
    return render(16, layers)


def copy():
    return render(16, sheet(1.0, 0.8, 10.2, 11.2, 3) + sheet(5.8, 4.8, 15.0, 15.2, 3))


def paste():
    layers = edged(box(1.5, 2.2, 12.5, 15.4, 1.2), box(2.5, 3.2, 11.5, 14.4, 0.6), WOOD)
    layers += edged(box(4.0, 0.6, 10.0, 4.6, 0.8), box(5.0, 1.6, 9.0, 3.6, 0.3), METAL)
    layers += sheet(6.6, 6.2, 15.2, 15.6, 3)
    return render(16, layers)


def arrow_head(cx, cy, r, angle, length, half_width):
    """A triangle at the angle `angle` of a circle, pointing along it (towards larger angles)."""
    a = math.radians(angle)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    return polygon([
        (ex + tx * length, ey + ty * length),
        (ex + nx * half_width, ey + ny * half_width),
        (ex - nx * half_width, ey - ny * half_width),
    ])


def refresh():
    layers = []
    # Two arrows chasing each other round a circle.
    for start in (215, 35):
        layers.append((arc(8, 8, 5.0, 2.7, start, 128), GREEN[1]))
        layers.append((arc(8, 8, 5.0, 1.3, start + 3, 122), GREEN[0]))
        layers.append((arrow_head(8, 8, 5.0, start + 126, 3.2, 3.3), GREEN[1]))
    return render(16, layers)


def help_small():
    return render(16, badge(16, BLUE) + question_mark(8, 8, 0.72))


def ok():
    check = [(6.6, 12.4), (10.4, 16.2), (17.6, 7.8)]
    return render(24, badge(24, GREEN) + [(polyline(check, 3.2), WHITE)])


def ajuda():
    return render(24, badge(24, BLUE) + question_mark(12, 12, 0.95))


def fechar():
    cross = [(segment(8, 8, 16, 16, 3.2), WHITE), (segment(16, 8, 8, 16, 3.2), WHITE)]
    return render(24, badge(24, RED) + cross)


IMAGES = {
    "Cut.bmp": cut,
    "Copy.bmp": copy,
    "Paste.bmp": paste,
    "Paint.bmp": refresh,
    "Help.bmp": help_small,
    "Ok.bmp": ok,
    "Ajuda.bmp": ajuda,
    "Fechar.bmp": fechar,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw in IMAGES.items():
        write_bmp(os.path.join(folder, name), draw())


if __name__ == "__main__":
    main()
