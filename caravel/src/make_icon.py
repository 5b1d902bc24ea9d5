#!/usr/bin/env python3
"""Writes a 32x32 32-bit icon: a rounded box in one colour with a lighter band (installer artwork)."""
import struct
import sys

path, colour = sys.argv[1], int(sys.argv[2], 16)
size = 32
r, g, b = (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF
pixels = bytearray()
for y in range(size - 1, -1, -1):  # bottom-up rows
    for x in range(size):
        inside = 3 <= x < 29 and 3 <= y < 29 and not ((x in (3, 28)) and (y in (3, 28)))
        band = 12 <= y < 20
        if not inside:
            pixels += bytes((0, 0, 0, 0))
        elif band:
            pixels += bytes((min(b + 96, 255), min(g + 96, 255), min(r + 96, 255), 255))
        else:
            pixels += bytes((b, g, r, 255))
mask = bytes(size * 4)  # all opaque; the alpha channel decides
info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = info + bytes(pixels) + mask
header = struct.pack('<HHH', 0, 1, 1)
entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 6 + 16)
with open(path, 'wb') as f:
    f.write(header + entry + image)
