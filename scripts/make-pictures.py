#!/usr/bin/env python3
"""Draws the window's pictures and the loading picture into resources/pictures.

Pure standard library and fixed shapes, so every run writes the same bytes.
Run it again after changing a shape: scripts/make-pictures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
SAMPLES = 4  # supersampling per axis for smooth edges


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_polygon(px, py, points):
    inside = False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[i - 1]
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return inside


# Shapes: functions (x, y) -> bool in a 0..1 square.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def line(ax, ay, bx, by, width):
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by) <= width / 2


def polygon(*points):
    return lambda x, y: inside_polygon(x, y, points)


def rounded_rect(x0, y0, x1, y1, r):
    def shape(x, y):
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return shape


def over(background, layers, x, y):
    """Paints the layers that cover (x, y) over the background, alpha compositing."""
    r, g, b, a = (c / 255 for c in background)
    for shape, paint in layers:
        if shape(x, y):
            pr, pg, pb, pa = (c / 255 for c in paint)
            out = pa + a * (1 - pa)
            if out > 0:
                r, g, b = ((pc * pa + c * a * (1 - pa)) / out for pc, c in ((pr, r), (pg, g), (pb, b)))
            a = out
    return tuple(round(c * 255) for c in (r, g, b, a))


def render(size, layers, background=(0, 0, 0, 0)):
    """layers: list of (shape, (r, g, b, a)); later layers paint over earlier ones."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = over(background, layers, x, y)
                    a = colour[3] / 255
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) + (round(alpha * 255),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def write_png(name, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def gif_lzw(indices, min_code_size):
    """Stores each index as its own code, clearing before the code width would grow."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    room = (1 << width) - end - 1  # codes that fit before the table would widen the codes
    codes = []
    for i, index in enumerate(indices):
        if i % room == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        piece = out[i:i + 255]
        blocks += bytes([len(piece)]) + piece
    return bytes([min_code_size]) + bytes(blocks) + b"\0"


def write_loading_gif(name, size=32, frames=8):
    palette = [(255, 255, 255), (194, 24, 91), (232, 160, 200), (245, 225, 238)]
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF1, 0, 0))
    for colour in palette:
        data += bytes(colour)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in range(frames):
        dots = []
        for k in range(frames):
            angle = 2 * math.pi * k / frames
            age = (frame - k) % frames
            shade = 1 if age == 0 else 2 if age < 3 else 3
            dots.append((0.5 + 0.34 * math.cos(angle), 0.5 + 0.34 * math.sin(angle), shade))
        indices = []
        for py in range(size):
            for px in range(size):
                x, y = (px + 0.5) / size, (py + 0.5) / size
                value = 0
                for cx, cy, shade in dots:
                    if (x - cx) ** 2 + (y - cy) ** 2 <= 0.09 ** 2:
                        value = shade
                indices.append(value)
        data += b"\x21\xf9\x04\x04" + struct.pack("<H", 10) + b"\x00\x00"  # 100 ms a frame
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += gif_lzw(indices, 2)
    data += b"\x3b"
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes(data))


PINK, PURPLE, BLUE = (194, 24, 91, 255), (123, 31, 162, 255), (21, 101, 192, 255)
WHITE, GREEN, RED = (255, 255, 255, 255), (46, 125, 50, 255), (198, 40, 40, 255)


def write_pictures(name, size, layers, background=(0, 0, 0, 0)):
    """The picture at its size and, for screens at a scale factor of 2, at twice it (name@2x)."""
    stem, extension = os.path.splitext(name)
    write_png(name, render(size, layers, background))
    write_png(stem + "@2x" + extension, render(2 * size, layers, background))


def main():
    os.makedirs(OUT, exist_ok=True)
    tile = rounded_rect(0.06, 0.06, 0.94, 0.94, 0.18)
    # Tutorial: an open book.
    write_pictures("tutorial.png", 32, [
        (tile, BLUE),
        (polygon((0.2, 0.3), (0.48, 0.36), (0.48, 0.78), (0.2, 0.72)), WHITE),
        (polygon((0.52, 0.36), (0.8, 0.3), (0.8, 0.72), (0.52, 0.78)), WHITE),
    ])
    # Download: an arrow onto a tray.
    write_pictures("download.png", 32, [
        (tile, GREEN),
        (line(0.5, 0.2, 0.5, 0.58, 0.12), WHITE),
        (polygon((0.3, 0.48), (0.7, 0.48), (0.5, 0.7)), WHITE),
        (line(0.24, 0.8, 0.76, 0.8, 0.09), WHITE),
    ])
    # Slide show: a play sign on a frame.
    write_pictures("slideshow.png", 32, [
        (tile, PURPLE),
        (rounded_rect(0.18, 0.24, 0.82, 0.76, 0.06), WHITE),
        (polygon((0.42, 0.36), (0.64, 0.5), (0.42, 0.64)), PURPLE),
    ])
    # Close: a cross.
    write_pictures("close.png", 32, [
        (tile, RED),
        (line(0.3, 0.3, 0.7, 0.7, 0.12), WHITE),
        (line(0.7, 0.3, 0.3, 0.7, 0.12), WHITE),
    ])
    # The window's icon: a picture frame with a sun and a hill.
    write_pictures("icon.png", 64, [
        (rounded_rect(0.04, 0.04, 0.96, 0.96, 0.2), PINK),
        (rounded_rect(0.16, 0.2, 0.84, 0.8, 0.06), WHITE),
        (circle(0.64, 0.38, 0.08), (255, 193, 7, 255)),
        (polygon((0.2, 0.76), (0.42, 0.46), (0.62, 0.76)), PURPLE),
        (polygon((0.46, 0.76), (0.64, 0.56), (0.8, 0.76)), BLUE),
    ])
    # The window's background: soft rings on a tile; the dark one for a dark desktop palette.
    rings = [
        (ring(0.5, 0.5, 0.3, 0.04), (255, 255, 255, 90)),
        (circle(0.0, 0.0, 0.12), (255, 255, 255, 70)),
        (circle(1.0, 1.0, 0.12), (255, 255, 255, 70)),
    ]
    write_pictures("background.png", 64, rings, background=(255, 128, 255, 255))
    dark_rings = [(shape, (255, 128, 255, alpha // 3)) for shape, (_, _, _, alpha) in rings]
    write_pictures("background-dark.png", 64, dark_rings, background=(48, 22, 52, 255))
    write_loading_gif("loading.gif")


if __name__ == "__main__":
    main()
