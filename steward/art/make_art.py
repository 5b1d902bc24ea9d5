#!/usr/bin/env python3
"""Draws the updater's artwork (standard library only): main.bmp (face, 222 x 181, 24 bit), logo.bmp
(45-pixel piece and two 92-pixel completion frames, 229 x 60), steward.ico (icon 128) and hand.cur
(cursor 493). Magenta (255, 0, 255) is exactly where the face and the piece are transparent.

usage: make_art.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

MAGENTA = (255, 0, 255)
W, H = 222, 181


class Image:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = tuple(max(0, min(255, int(round(v)))) for v in c)

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            old = self.px[y][x]
            self.set(x, y, [o + (n - o) * min(1.0, a) for o, n in zip(old, c)])


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_inside(x, y, left, top, right, bottom, r):
    """Distance-based test of a rounded rectangle (pixel centres)."""
    cx = min(max(x + 0.5, left + r), right - r)
    cy = min(max(y + 0.5, top + r), bottom - r)
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r


def face():
    img = Image(W, H, MAGENTA)
    body = (0, 12, W, H, 20)
    badge_c, badge_r = (111.0, 62.0), 58.0
    inside = [[rounded_inside(x, y, *body) or math.hypot(x + 0.5 - badge_c[0], y + 0.5 - badge_c[1]) <= badge_r
               for x in range(W)] for y in range(H)]
    top, bottom = (58, 92, 142), (18, 30, 58)
    for y in range(H):
        for x in range(W):
            if not inside[y][x]:
                continue
            c = mix(top, bottom, y / H)
            # soft sheen across the upper half
            c = mix(c, (255, 255, 255), max(0.0, 0.18 - abs(y - 40 - (x - 111) * 0.15) / 160))
            img.set(x, y, c)
    # bevel: light on the upper-left edge, dark on the lower-right
    for y in range(H):
        for x in range(W):
            if not inside[y][x]:
                continue
            edge_ul = any(not inside[y + dy][x + dx] if 0 <= y + dy < H and 0 <= x + dx < W else True
                          for dx, dy in ((-1, 0), (0, -1), (-2, 0), (0, -2)))
            edge_lr = any(not inside[y + dy][x + dx] if 0 <= y + dy < H and 0 <= x + dx < W else True
                          for dx, dy in ((1, 0), (0, 1), (2, 0), (0, 2)))
            if edge_ul:
                img.blend(x, y, (170, 200, 240), 0.6)
            elif edge_lr:
                img.blend(x, y, (5, 10, 25), 0.6)
    # the groove the progress pieces travel in (the band is y 39 to 85)
    for y in range(41, 84):
        for x in range(8, W - 8):
            if inside[y][x] and rounded_inside(x, y, 8, 41, W - 8, 84, 21):
                d = abs(y + 0.5 - 62.5) / 21.5
                img.set(x, y, mix((10, 16, 34), (30, 48, 86), d * d))
    # text box (cleared to black when drawn) with a thin frame
    for y in range(93, 130):
        for x in range(29, 195):
            if rounded_inside(x, y, 29, 93, 195, 129, 5):
                img.set(x, y, (0, 0, 0) if rounded_inside(x, y, 31, 95, 193, 127, 4) else (96, 128, 180))
    # Cancel button
    for y in range(150, 181):
        for x in range(62, 161):
            if rounded_inside(x, y, 62, 150, 160, 178, 12):
                inner = rounded_inside(x, y, 64, 152, 158, 176, 10)
                img.set(x, y, mix((150, 40, 40), (90, 15, 20), (y - 150) / 28) if inner else (220, 150, 150))
    draw_title(img)
    return img


FONT = {  # 5 x 7 capitals for the title
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
}


def draw_title(img):
    text, scale, gap = "STEWARD", 2, 2
    width = len(text) * (5 * scale + gap) - gap
    x0, y0 = (W - width) // 2, 17
    for i, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            x, y = x0 + i * (5 * scale + gap) + col * scale + dx, y0 + row * scale + dy
                            img.set(x + 1, y + 1, (8, 14, 30))
                            img.set(x, y, (235, 242, 255))


def orb(img, ox, oy, cx, cy, r, core, glow, strength=1.0):
    for y in range(img.h):
        for x in range(img.w):
            d = math.hypot(x - ox + 0.5 - cx, y - oy + 0.5 - cy) / r
            if d <= 1.0:
                c = mix(core, glow, d ** 1.5)
                c = mix(c, (255, 255, 255), max(0.0, 0.5 - math.hypot(x - ox - cx + r * 0.35, y - oy - cy + r * 0.35) / r))
                img.set(x, y, c)
            elif d <= 1.45 and strength > 0:
                img.blend(x, y, glow, (1.45 - d) / 0.45 * 0.55 * strength)


def logo(face_img):
    img = Image(229, 60, MAGENTA)
    # the piece: an amber orb, transparent around it (and in every row outside the band)
    piece = Image(45, 60, MAGENTA)
    for y in range(60):
        for x in range(45):
            if math.hypot(x + 0.5 - 22.5, y + 0.5 - 30) <= 17:
                piece.set(x, y, (0, 0, 0))
    orb(piece, 0, 0, 22.5, 30, 17, (255, 236, 170), (235, 130, 20), 0)
    for y in range(60):
        for x in range(45):
            if math.hypot(x + 0.5 - 22.5, y + 0.5 - 30) > 17:
                piece.set(x, y, MAGENTA)
            img.set(x, y, piece.get(x, y))
    # completion frames over the face's own pixels at (64, 33), so their edges meet the face
    for frame, (left, strength) in enumerate(((45, 1.0), (137, 0.45))):
        tile = Image(92, 60, (0, 0, 0))
        for y in range(60):
            for x in range(92):
                tile.set(x, y, face_img.get(64 + x, 33 + y))
        orb(tile, 0, 0, 46, 30, 19 if frame == 0 else 16, (255, 250, 215), (250, 170, 40), strength)
        # a check mark inside the merged orb
        for t in range(0, 100):
            u = t / 99
            pts = [(36 + 8 * u, 30 + 8 * u)] if u < 0.5 else []
            pts += [(40 + 16 * (u - 0.5) * 2, 38 - 16 * (u - 0.5) * 2)] if u >= 0.5 else []
            for px, py in pts:
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        tile.set(int(px) + dx, int(py) + dy, (60, 110, 40))
        for y in range(60):
            for x in range(92):
                img.set(left + x, y, tile.get(x, y))
    return img


def write_bmp(path, img):
    row = (img.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(img.h - 1, -1, -1):
        line = bytearray()
        for x in range(img.w):
            r, g, b = img.get(x, y)
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def icon_image(size):
    """Blue disc with a white arrow pointing down into a tray: RGBA rows, top first."""
    rows = []
    c = size / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if d > c - 0.5:
                row.append((0, 0, 0, 0))
                continue
            col = mix((90, 140, 220), (20, 45, 110), (y + 0.5) / size)
            u, v = (x + 0.5) / size, (y + 0.5) / size
            shaft = abs(u - 0.5) < 0.09 and 0.2 < v < 0.55
            head = v >= 0.5 and v < 0.72 and abs(u - 0.5) < (0.72 - v) * 1.1
            tray = 0.74 < v < 0.82 and 0.25 < u < 0.75
            if shaft or head or tray:
                col = (250, 250, 255)
            row.append(tuple(int(v2) for v2 in col) + (255,))
        rows.append(row)
    return rows


HAND = [
    "....XX..........",
    "...X..X.........",
    "...X..X.........",
    "...X..X.........",
    "...X..XXX.......",
    "...X..X..XXX....",
    "...X..X..X..XX..",
    "XX.X..X..X..X.X.",
    "X..X........X..X",
    "X..X...........X",
    ".X.............X",
    ".X.............X",
    "..X............X",
    "..X...........X.",
    "...X..........X.",
    "...X.........X..",
    "....X........X..",
    "....XXXXXXXXXX..",
]


def hand_image(size=32):
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    filled = []
    for y, line in enumerate(HAND):
        xs = [i for i, ch in enumerate(line) if ch == "X"]
        filled.append((min(xs), max(xs)) if xs else None)
    for y, line in enumerate(HAND):
        for x, ch in enumerate(line):
            inside = filled[y] and filled[y][0] < x < filled[y][1]
            if y < 7:  # the finger is only as wide as its outline
                inside = 3 < x < 6 and y > 0
            if ch == "X":
                rows[y + 1][x + 4] = (0, 0, 0, 255)
            elif inside:
                rows[y + 1][x + 4] = (255, 255, 255, 255)
    return rows


def ico_entry_image(rows):
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + xor + mask


def write_icon_file(path, images, kind, hotspot=(0, 0)):
    header = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for rows in images:
        blob = ico_entry_image(rows)
        size = len(rows)
        planes, bits = (1, 32) if kind == 1 else hotspot
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(blob), offset)
        blobs += blob
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(header + entries + blobs)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    f = face()
    write_bmp(os.path.join(out, "main.bmp"), f)
    write_bmp(os.path.join(out, "logo.bmp"), logo(f))
    write_icon_file(os.path.join(out, "steward.ico"), [icon_image(32), icon_image(16)], 1)
    write_icon_file(os.path.join(out, "hand.cur"), [hand_image()], 2, hotspot=(9, 2))


if __name__ == "__main__":
    main()
