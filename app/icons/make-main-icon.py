#!/usr/bin/env python3
"""Draws the program icon: a database drum with a lightning bolt (a trigger)
struck through in red. 32 x 32 pixels in the 16 colours of the standard VGA
palette, written as XPM so that it stays readable in the source tree, or as
a Windows icon file for the Windows program's resources; both hold the same
picture.

Usage: make-main-icon.py > MainIcon.xpm
       make-main-icon.py --ico > MainIcon.ico
"""

import struct
import sys

SIZE = 32

# The standard 16-colour palette; "." stands for a transparent pixel.
PALETTE = {
    ".": "None",
    "k": "#000000", "r": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "m": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "R": "#FF0000", "G": "#00FF00", "Y": "#FFFF00",
    "B": "#0000FF", "M": "#FF00FF", "C": "#00FFFF", "W": "#FFFFFF",
}


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


CX, RX, RY, TOP, BOTTOM = 15.5, 12.5, 4.0, 7.0, 25.0


def in_drum(x, y):
    side = abs(x - CX) <= RX and TOP <= y <= BOTTOM
    return side or inside_ellipse(x, y, CX, TOP, RX, RY) or inside_ellipse(x, y, CX, BOTTOM, RX, RY)


def drum(x, y):
    """The database drum: a cylinder with a black outline, its top face lit."""
    if not in_drum(x, y):
        return None
    if not all(in_drum(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
        return "k"
    if inside_ellipse(x, y, CX, TOP, RX, RY):
        return "C" if inside_ellipse(x, y, CX, TOP, RX - 1.2, RY - 1.0) else "k"
    # The side: a lit band on the left, the rest in shadow.
    return "C" if x < CX - 6 else "t"


def bolt(x, y):
    """A lightning bolt across the drum's side."""
    points = [(18, 10), (11, 19), (16, 19), (13, 28), (21, 17), (16, 17), (20, 10)]
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return "Y" if inside else None


def strike(x, y):
    """The red stroke from top right to bottom left."""
    return "R" if abs((x + y) - 31) <= 1.5 and 3 <= x <= 28 else None


def pixel(x, y):
    for layer in (strike, bolt, drum):
        colour = layer(x + 0.5, y + 0.5)
        if colour:
            return colour
    return "."


def write_xpm(rows):
    print("/* XPM */")
    print("static const char* const MainIcon[] = {")
    print(f'"{SIZE} {SIZE} {len(PALETTE)} 1",')
    for key, colour in PALETTE.items():
        print(f'"{key} c {colour}",')
    print(",\n".join(f'"{row}"' for row in rows))
    print("};")


def write_ico(rows):
    """One 4-bit image: the palette in the order above, without the
    transparent entry, then the picture and the mask that cuts the
    transparent pixels out, both with the bottom row first."""
    colours = [colour for key, colour in PALETTE.items() if key != "."]
    index = {key: i for i, key in enumerate(k for k in PALETTE if k != ".")}
    palette = b"".join(bytes((int(c[5:7], 16), int(c[3:5], 16), int(c[1:3], 16), 0)) for c in colours)
    pixels = b""
    mask = b""
    for row in reversed(rows):
        values = [index.get(key, 0) for key in row]
        pixels += bytes(values[x] << 4 | values[x + 1] for x in range(0, SIZE, 2))
        bits = "".join("1" if key == "." else "0" for key in row)
        mask += int(bits, 2).to_bytes(SIZE // 8, "big")  # rows of 32 bits need no padding
    # The height counts the picture and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + palette + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, len(colours), 0, 1, 4, len(image), len(directory) + 16)
    sys.stdout.buffer.write(directory + entry + image)


def main():
    rows = ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    if sys.argv[1:] == ["--ico"]:
        write_ico(rows)
    else:
        write_xpm(rows)


if __name__ == "__main__":
    main()
