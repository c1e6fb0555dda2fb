#!/usr/bin/env python3
"""Draws the program's icon: one 32 x 32 image in 256 colours, written as a
Windows .ico (an 8-bit DIB with its palette and transparency mask).

A page of code lines on a blue sheet, with a yellow ruler along its left edge:
the tool measures code. Run it to make resources/linemeasure.ico again."""
import struct
import sys

SIZE = 32

# Palette: index 0 is unused (transparent pixels take it, masked out).
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (0, 0, 0),        # 1 black outline
    (32, 80, 168),    # 2 sheet blue
    (72, 128, 216),   # 3 sheet highlight
    (255, 255, 255),  # 4 code line white
    (250, 208, 40),   # 5 ruler yellow
    (150, 110, 10),   # 6 ruler tick brown
    (190, 220, 255),  # 7 short code line
]


def draw():
    px = [[0] * SIZE for _ in range(SIZE)]
    # The sheet, with a one-pixel outline and rounded corners.
    for y in range(2, 30):
        for x in range(6, 30):
            corner = (x in (6, 29)) and (y in (2, 29))
            if corner:
                continue
            edge = x in (6, 29) or y in (2, 29)
            px[y][x] = 1 if edge else (3 if y < 6 else 2)
    # Code lines of different lengths, some indented.
    lines = [(8, 12, 26), (11, 14, 27), (14, 14, 23), (17, 12, 20), (20, 14, 26), (23, 14, 24), (26, 12, 18)]
    for i, (y, x0, x1) in enumerate(lines):
        for x in range(x0, x1):
            px[y][x] = 4 if i % 3 != 2 else 7
    # The ruler, with ticks every three pixels and a longer one every nine.
    for y in range(1, 31):
        for x in range(1, 7):
            px[y][x] = 1 if x in (1, 6) or y in (1, 30) else 5
    for y in range(3, 30, 3):
        length = 3 if (y // 3) % 3 == 0 else 2
        for x in range(2, 2 + length):
            px[y][x] = 6
    return px


def ico(px):
    palette = PALETTE + [(0, 0, 0)] * (256 - len(PALETTE))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in palette)
    xor = b"".join(bytes(px[y]) for y in reversed(range(SIZE)))
    rows = []
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if px[y][x] == 0:
                bits |= 1 << (31 - x)
        rows.append(struct.pack(">I", bits))
    mask = b"".join(rows)
    image = header + pal + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    return directory + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/linemeasure.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
