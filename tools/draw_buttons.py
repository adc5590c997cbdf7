#!/usr/bin/env python3
"""Draws Kelmo's navigation button sets as GIF files.

Each set is seven 32 x 24 pictures on a transparent background: first, firstdis, home, last,
lastdis, next and previous. Set 0 has no number in its file names, set k > 0 ends them in k.

    tools/draw_buttons.py data/buttons
"""

import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 32, 24

# Palette slots: 0 transparent, 1 outline, 2 plate, 3 glyph.
SETS = [
    {  # blue rounded plates, white glyphs
        "plate": "rounded",
        "enabled": [(255, 255, 255), (27, 63, 107), (47, 109, 181), (255, 255, 255)],
        "disabled": [(255, 255, 255), (138, 138, 138), (184, 184, 184), (232, 232, 232)],
    },
    {  # green discs, cream glyphs
        "plate": "disc",
        "enabled": [(255, 255, 255), (36, 94, 45), (60, 154, 74), (255, 246, 213)],
        "disabled": [(255, 255, 255), (120, 128, 120), (176, 184, 176), (226, 230, 226)],
    },
    {  # dark square plates, orange glyphs
        "plate": "square",
        "enabled": [(255, 255, 255), (17, 17, 17), (58, 58, 58), (242, 154, 31)],
        "disabled": [(255, 255, 255), (90, 90, 90), (150, 150, 150), (200, 200, 200)],
    },
]


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    d1, d2, d3 = side(a, b, (px, py)), side(b, c, (px, py)), side(c, a, (px, py))
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def inside_rect(px, py, x0, y0, x1, y1):
    return x0 <= px < x1 and y0 <= py < y1


def mirrored(triangles, bars):
    return ([tuple((WIDTH - x, y) for x, y in t) for t in triangles],
            [(WIDTH - x1, y0, WIDTH - x0, y1) for x0, y0, x1, y1 in bars])


# Glyphs as triangles and rectangles (x0, y0, x1, y1); holes are drawn in the plate colour.
NEXT = ([((12, 6), (21, 12), (12, 18))], [])
LAST = ([((10, 6), (19, 12), (10, 18))], [(19, 6, 22, 18)])
GLYPHS = {
    "next": (NEXT, []),
    "previous": (mirrored(*NEXT), []),
    "last": (LAST, []),
    "lastdis": (LAST, []),
    "first": (mirrored(*LAST), []),
    "firstdis": (mirrored(*LAST), []),
    "home": (([((16, 4), (25, 12), (7, 12))], [(10, 12, 22, 20)]), [(14, 14, 18, 20)]),
}


def on_plate(kind, px, py):
    """0 outside, 1 on the outline, 2 inside."""
    def within(inset):
        x0, y0, x1, y1 = 1 + inset, 1 + inset, WIDTH - 1 - inset, HEIGHT - 1 - inset
        if kind == "disc":
            rx, ry = (x1 - x0) / 2, (y1 - y0) / 2
            return ((px - WIDTH / 2) / rx) ** 2 + ((py - HEIGHT / 2) / ry) ** 2 <= 1
        if not inside_rect(px, py, x0, y0, x1, y1):
            return False
        if kind == "square":
            return True
        radius = 6 - inset
        cx = min(max(px, x0 + radius), x1 - radius)
        cy = min(max(py, y0 + radius), y1 - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2
    if within(1):
        return 2
    return 1 if within(0) else 0


def draw(plate, glyph):
    (triangles, bars), holes = glyph
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            px, py = x + 0.5, y + 0.5
            slot = on_plate(plate, px, py)
            if slot == 2:
                mark = any(inside_triangle(px, py, *t) for t in triangles) or \
                    any(inside_rect(px, py, *r) for r in bars)
                if mark and not any(inside_rect(px, py, *h) for h in holes):
                    slot = 3
            pixels.append(slot)
    return pixels


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    bits, nbits, out = 0, 0, bytearray()

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            # The decoder reads the next code one entry behind us, so widen once it would
            # outgrow the current width.
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        word = (index,)
    emit(table[word], size)
    if next_code == (1 << size) and size < 12:
        size += 1
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(palette, pixels):
    min_size = 2
    table = b"".join(bytes(c) for c in palette) + b"\0\0\0" * ((1 << min_size) - len(palette))
    data = lzw(pixels, min_size)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", WIDTH, HEIGHT, 0x80 | (min_size - 1), 0, 0) + table
            + b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # graphic control: slot 0 transparent
            + b"\x2C" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
            + bytes([min_size]) + blocks + b"\x00\x3B")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "data/buttons")
    folder.mkdir(parents=True, exist_ok=True)
    for number, style in enumerate(SETS):
        suffix = str(number) if number else ""
        for name, glyph in GLYPHS.items():
            palette = style["disabled"] if name.endswith("dis") else style["enabled"]
            (folder / f"{name}{suffix}.gif").write_bytes(gif(palette, draw(style["plate"], glyph)))


if __name__ == "__main__":
    main()
