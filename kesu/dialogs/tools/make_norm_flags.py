#!/usr/bin/env python3
"""Draws the design-code pictures of the page "Steuerwerte" (bitmaps 543 to
547): a flag with the code's short label on a white band below it, written
as 24-bit BMP files into res/kesu/bitmaps/.

    python3 kesu/dialogs/tools/make_norm_flags.py [output folder]

The pictures are committed; run this again only to change them.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 64, 40
FLAG_HEIGHT = 26

# A 3 x 5 font of the characters the labels use ('#' is ink).
FONT = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "C": [".##", "#..", "#..", "#..", ".##"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"],
    "F": ["###", "#..", "##.", "#..", "#.."],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "(": [".#", "#.", "#.", "#.", ".#"],
    ")": ["#.", ".#", ".#", ".#", "#."],
    " ": ["..", "..", "..", "..", ".."],
}

BLUE = (0, 51, 153)
YELLOW = (255, 204, 0)
BLACK = (0, 0, 0)
RED = (221, 0, 0)
GOLD = (255, 206, 0)
WHITE = (255, 255, 255)
SWISS_RED = (218, 41, 28)


def canvas():
    return [[WHITE for _ in range(WIDTH)] for _ in range(HEIGHT)]


def fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(HEIGHT, y1)):
        for x in range(max(0, x0), min(WIDTH, x1)):
            pixels[y][x] = colour


def eu_flag(pixels):
    import math
    fill(pixels, 0, 0, WIDTH, FLAG_HEIGHT, BLUE)
    cx, cy, radius = WIDTH / 2, FLAG_HEIGHT / 2, 8.5
    for i in range(12):
        angle = 2 * math.pi * i / 12
        sx, sy = round(cx + radius * math.sin(angle)), round(cy - radius * math.cos(angle))
        # A small star: a plus sign.
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            fill(pixels, sx + dx, sy + dy, sx + dx + 1, sy + dy + 1, YELLOW)


def german_flag(pixels):
    third = FLAG_HEIGHT // 3
    fill(pixels, 0, 0, WIDTH, third, BLACK)
    fill(pixels, 0, third, WIDTH, 2 * third, RED)
    fill(pixels, 0, 2 * third, WIDTH, FLAG_HEIGHT, GOLD)


def swiss_flag(pixels):
    fill(pixels, 0, 0, WIDTH, FLAG_HEIGHT, SWISS_RED)
    cx, cy = WIDTH // 2, FLAG_HEIGHT // 2
    fill(pixels, cx - 3, cy - 9, cx + 3, cy + 9, WHITE)
    fill(pixels, cx - 9, cy - 3, cx + 9, cy + 3, WHITE)


def label(pixels, text, scale=2):
    glyphs = [FONT[c] for c in text]
    width = sum(len(g[0]) * scale + scale for g in glyphs) - scale
    x = (WIDTH - width) // 2
    y = FLAG_HEIGHT + (HEIGHT - FLAG_HEIGHT - 5 * scale) // 2
    for glyph in glyphs:
        for row, line in enumerate(glyph):
            for col, ink in enumerate(line):
                if ink == "#":
                    fill(pixels, x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, BLACK)
        x += len(glyph[0]) * scale + scale
    # A thin frame around the whole picture.
    for x in range(WIDTH):
        pixels[0][x] = pixels[HEIGHT - 1][x] = (128, 128, 128)
    for y in range(HEIGHT):
        pixels[y][0] = pixels[y][WIDTH - 1] = (128, 128, 128)


def write_bmp(path, pixels):
    row_size = (WIDTH * 3 + 3) & ~3
    image = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


PICTURES = [
    (543, "kesusteu_sia.bmp", swiss_flag, "SIA"),
    (544, "kesusteu_din.bmp", german_flag, "DIN"),
    (545, "kesusteu_na_de.bmp", eu_flag, "NA (DE)"),
    (546, "kesusteu_na_f.bmp", eu_flag, "NA (F)"),
    (547, "kesusteu_ec.bmp", eu_flag, "EC"),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "res", "kesu", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for _, name, flag, text in PICTURES:
        pixels = canvas()
        flag(pixels)
        label(pixels, text)
        write_bmp(os.path.join(out, name), pixels)


if __name__ == "__main__":
    main()
