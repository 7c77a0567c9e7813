#!/usr/bin/env python3
"""Draws the application's own pictures into app/Resources/Images as PNG files.

The screens name these images (menu categories, the operator placeholder, the product
placeholder); this script is where they come from, so they can be drawn again or changed.
Each picture is a few simple shapes on a rounded tile, sampled 4 x 4 times per pixel so that
edges come out smooth. Only the standard library is used.

    scripts/draw-images.py [FOLDER]
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


# --- shapes: each answers whether a point (in pixels of the picture) lies inside it ---------

def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def line(x0, y0, x1, y1, width):
    length = math.hypot(x1 - x0, y1 - y0)

    def inside(x, y):
        t = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (length * length)
        t = min(max(t, 0.0), 1.0)
        px, py = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def outline(x0, y0, x1, y1, width):
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + width, y0 + width, x1 - width, y1 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


# --- drawing -----------------------------------------------------------------------------------

def render(size, layers):
    """layers: (shape, (r, g, b, a)) painted in order over a transparent picture."""
    pixels = bytearray(size * size * 4)
    step = 1.0 / SAMPLES
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for shape, colour in layers:
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                coverage = hits / (SAMPLES * SAMPLES) * colour[3] / 255.0
                # "over" in premultiplied form
                r = colour[0] * coverage + r * (1 - coverage)
                g = colour[1] * coverage + g * (1 - coverage)
                b = colour[2] * coverage + b * (1 - coverage)
                a = coverage + a * (1 - coverage)
            at = (py * size + px) * 4
            if a > 0:
                pixels[at:at + 4] = bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))
    return pixels


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


WHITE = (255, 255, 255, 255)


def tile(size, colour):
    return (rounded_rect(0, 0, size, size, size * 0.22), colour)


# Glyphs on a 72-pixel menu tile (36 points at scale 2).

def parcel():  # orders to ship: a box with its band
    return [
        (outline(18, 24, 54, 54, 4), WHITE),
        (rect(18, 24, 54, 32), WHITE),
        (rect(33, 24, 39, 40), WHITE),
    ]


def shopfront():  # pickup orders: an awning over a door
    return [
        (polygon([(14, 30), (20, 16), (52, 16), (58, 30)]), WHITE),
        (outline(18, 30, 54, 56, 4), WHITE),
        (rect(31, 40, 41, 56), WHITE),
    ]


def bolt():  # recharge orders: a charge
    return [(polygon([(40, 12), (20, 40), (34, 40), (30, 60), (52, 30), (38, 30), (44, 12)]), WHITE)]


def card():  # quick-pay orders: a card with its stripe
    return [
        (outline(14, 20, 58, 52, 4), WHITE),
        (rect(14, 28, 58, 34), WHITE),
        (rect(20, 42, 34, 46), WHITE),
    ]


def menu_icon(colour, glyph):
    return 72, [tile(72, colour)] + glyph


PENDING = {"orange": (243, 130, 48, 255), "green": (62, 175, 124, 255), "blue": (64, 140, 230, 255)}
ALL = {"orange": (196, 112, 52, 255), "green": (52, 140, 102, 255), "blue": (58, 112, 180, 255),
       "purple": (132, 96, 200, 255)}

PICTURES = {
    "ic_dfh@2x.png": menu_icon(PENDING["orange"], parcel()),
    "ic_dzt@2x.png": menu_icon(PENDING["green"], shopfront()),
    "ic_dcz@2x.png": menu_icon(PENDING["blue"], bolt()),
    "ic_dfh_all@2x.png": menu_icon(ALL["orange"], parcel()),
    "ic_dzt_all@2x.png": menu_icon(ALL["green"], shopfront()),
    "ic_dcz_all@2x.png": menu_icon(ALL["blue"], bolt()),
    "ic_sf_all@2x.png": menu_icon(ALL["purple"], card()),
    # The operator's placeholder (80 points): a head and shoulders on a grey disc.
    "ic_users_default@2x.png": (160, [
        (circle(80, 80, 80), (208, 213, 220, 255)),
        (circle(80, 62, 28), WHITE),
        (lambda x, y: (x - 80) ** 2 / 52 ** 2 + (y - 140) ** 2 / 44 ** 2 <= 1 and circle(80, 80, 80)(x, y), WHITE),
    ]),
    # The product placeholder (80 points): a framed landscape with a sun.
    "DefaultImage-M@2x.png": (160, [
        (rect(0, 0, 160, 160), (236, 238, 241, 255)),
        (outline(24, 36, 136, 124, 5), (178, 184, 192, 255)),
        (circle(104, 62, 11), (178, 184, 192, 255)),
        (polygon([(32, 116), (66, 70), (92, 102), (108, 86), (128, 116)]), (178, 184, 192, 255)),
    ]),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "app", "Resources", "Images")
    for name, (size, layers) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(size, render(size, layers)))
        print(name)


if __name__ == "__main__":
    main()
