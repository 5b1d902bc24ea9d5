#!/usr/bin/env python3
"""Writes the images the texture tests load: one 16 x 8 picture as BMP, PNG, JPEG and TGA (the
last written here: ImageMagick 6 stores its rows in the opposite order to what its header says).

Row 0 is blue; below it the left half is red and the right half pure magenta. Beside it "odd.tga",
5 x 3 red texels, a size that compressed textures cannot take as it is."""
import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 16, 8


def texel(x, y):
    if y == 0:
        return (0, 0, 255)
    return (255, 0, 0) if x < WIDTH // 2 else (255, 0, 255)


def write_tga(path, width, height, texel):
    # Uncompressed true colour with alpha, rows from the top (descriptor 0x28).
    with open(path, "wb") as f:
        f.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28))
        f.write(bytes(c for y in range(height) for x in range(width) for c in (*reversed(texel(x, y)), 255)))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    ppm = os.path.join(folder, "picture.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (WIDTH, HEIGHT))
        f.write(bytes(c for y in range(HEIGHT) for x in range(WIDTH) for c in texel(x, y)))
    for ext, options in (("bmp", ["-type", "TrueColor"]), ("png", ["-type", "TrueColor"]),
                         ("jpg", ["-quality", "98", "-sampling-factor", "1x1"])):
        subprocess.run(["/usr/bin/convert", ppm, *options, os.path.join(folder, "picture." + ext)], check=True)
    os.remove(ppm)
    write_tga(os.path.join(folder, "picture.tga"), WIDTH, HEIGHT, texel)
    write_tga(os.path.join(folder, "odd.tga"), 5, 3, lambda x, y: (255, 0, 0))


if __name__ == "__main__":
    main(sys.argv[1])
