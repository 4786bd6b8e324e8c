#!/usr/bin/env python3
"""Draws the program icon: a database drum with a lightning bolt (a trigger)
struck through in red. 32 x 32 pixels in the 16 colours of the standard VGA
palette, written as XPM so that it stays readable in the source tree.

Usage: make-main-icon.py > MainIcon.xpm
"""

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


def main():
    rows = ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    print("/* XPM */")
    print("static const char* const MainIcon[] = {")
    print(f'"{SIZE} {SIZE} {len(PALETTE)} 1",')
    for key, colour in PALETTE.items():
        print(f'"{key} c {colour}",')
    print(",\n".join(f'"{row}"' for row in rows))
    print("};")


if __name__ == "__main__":
    main()
