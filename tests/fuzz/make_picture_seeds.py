#!/usr/bin/env python3
"""Writes the picture fuzz targets' seeds: small PNG files of every colour type and bit
depth, interlaced or not, with and without transparency, in every size class (a pixel, a
few with rows of a part of a byte, the largest side the engine takes, and headers that claim
more than it takes); and small files of the other kinds a model's pictures may be (BMP,
TGA, PNM, GIF, HDR, a JPEG header). Python 3, nothing else; the output is the same on every
run. Run it after changing it and commit what it writes.
Usage: tests/fuzz/make_picture_seeds.py"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PNG_DIR = os.path.join(HERE, "seeds", "pictures")
OTHER_DIR = os.path.join(HERE, "seeds", "model-pictures")

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
DEPTHS = {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16]}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def sample(x, y, c, depth):
    return (x * 7 + y * 13 + c * 5) % (1 << depth)


def pack_row(width, y, channels, depth):
    """One row of samples, packed as PNG packs them, with filter byte 0."""
    values = [sample(x, y, c, depth) for x in range(width) for c in range(channels)]
    if depth == 16:
        return b"\0" + b"".join(struct.pack(">H", v * 257 % 65536) for v in values)
    if depth == 8:
        return b"\0" + bytes(values)
    out, bits, acc = bytearray(), 0, 0
    for v in values:
        acc = (acc << depth) | v
        bits += depth
        if bits == 8:
            out.append(acc)
            bits, acc = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return b"\0" + bytes(out)


def adam7_passes(width, height):
    starts = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    for x0, y0, dx, dy in starts:
        w = (width - x0 + dx - 1) // dx if width > x0 else 0
        h = (height - y0 + dy - 1) // dy if height > y0 else 0
        if w and h:
            yield w, h


def png(width, height, colour, depth, interlaced=False, transparency=False, rows=None):
    channels = CHANNELS[colour]
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if colour == 3:
        entries = 1 << depth
        out += chunk(b"PLTE", b"".join(bytes((i * 37 % 256, i * 91 % 256, i * 151 % 256))
                                       for i in range(entries)))
        if transparency:
            out += chunk(b"tRNS", bytes(i * 255 // max(entries - 1, 1) for i in range(entries)))
    elif transparency and colour in (0, 2):
        out += chunk(b"tRNS", struct.pack(">" + "H" * channels, *([1] * channels)))
    if rows is None:
        if interlaced:
            raw = b"".join(pack_row(w, y, channels, depth)
                           for w, h in adam7_passes(width, height) for y in range(h))
        else:
            raw = b"".join(pack_row(width, y, channels, depth) for y in range(height))
    else:
        raw = rows
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def pngs():
    for colour, depths in DEPTHS.items():
        for depth in depths:
            write(PNG_DIR, f"c{colour}-d{depth}-1x1.png", png(1, 1, colour, depth))
            write(PNG_DIR, f"c{colour}-d{depth}-5x3.png", png(5, 3, colour, depth))
            write(PNG_DIR, f"c{colour}-d{depth}-9x9-interlaced.png",
                  png(9, 9, colour, depth, interlaced=True))
            if colour in (0, 2, 3):
                write(PNG_DIR, f"c{colour}-d{depth}-4x4-transparent.png",
                      png(4, 4, colour, depth, transparency=True))
    # The largest side the engine takes, in a file of a few bytes.
    write(PNG_DIR, "c6-d8-16384x1.png", png(16384, 1, 6, 8))
    write(PNG_DIR, "c0-d1-1x16384.png", png(1, 16384, 0, 1))
    # Headers that claim more than the engine takes, with a few bytes of data.
    for width, height in [(16385, 1), (1, 16385), (4097, 4096), (30000, 30000)]:
        write(PNG_DIR, f"c6-d8-{width}x{height}-claimed.png",
              png(width, height, 6, 8, rows=b"\0" * 64))


def gif(width, height):
    """A GIF of four colours, its codes written by a plain LZW encoder."""
    pixels = [(x + y) % 4 for y in range(height) for x in range(width)]
    minimum = 2
    clear, end = 1 << minimum, (1 << minimum) + 1
    table = {(i,): i for i in range(clear)}
    size, bits, acc, out = minimum + 1, 0, 0, bytearray()

    def emit(code):
        nonlocal bits, acc
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    emit(clear)
    current = (pixels[0],)
    for p in pixels[1:]:
        if current + (p,) in table:
            current += (p,)
            continue
        emit(table[current])
        table[current + (p,)] = len(table) + 2
        if len(table) + 1 >= (1 << size) and size < 12:
            size += 1
        current = (p,)
    emit(table[current])
    emit(end)
    if bits:
        out.append(acc & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255])
                      for i in range(0, len(out), 255)) + b"\0"
    palette = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + palette +
            b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([minimum]) + blocks +
            b";")


def bmp(width, height, bits):
    row = (width * bits // 8 + 3) // 4 * 4
    palette = b"".join(bytes((i, 255 - i, i // 2, 0)) for i in range(256)) if bits == 8 else b""
    offset = 54 + len(palette)
    pixels = bytes((x * 31 + y * 17) % 256 for y in range(height) for x in range(row))
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                        0, 0) + palette + pixels)


def tga(width, height, rle):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, width, height,
                         24, 0)
    if rle:
        body = b"".join(bytes([0x80 | (width - 1), y * 40 % 256, 90, 200]) for y in range(height))
    else:
        body = bytes((x * 50 + y * 30 + c * 70) % 256
                     for y in range(height) for x in range(width) for c in range(3))
    return header + body


def others():
    write(OTHER_DIR, "rgb-3x2.bmp", bmp(3, 2, 24))
    write(OTHER_DIR, "rgba-2x2.bmp", bmp(2, 2, 32))
    write(OTHER_DIR, "palette-5x3.bmp", bmp(5, 3, 8))
    write(OTHER_DIR, "claimed-30000x30000.bmp",
          bmp(1, 1, 24)[:18] + struct.pack("<ii", 30000, 30000) + bmp(1, 1, 24)[26:])
    write(OTHER_DIR, "rgb-4x3.tga", tga(4, 3, False))
    write(OTHER_DIR, "rle-4x3.tga", tga(4, 3, True))
    write(OTHER_DIR, "grey-3x2.pgm", b"P5 3 2 255\n" + bytes(range(0, 240, 40)))
    write(OTHER_DIR, "rgb-2x2.ppm", b"P6 2 2 255\n" + bytes(range(0, 240, 20)))
    write(OTHER_DIR, "claimed-30000x30000.ppm", b"P6 30000 30000 255\n" + bytes(12))
    write(OTHER_DIR, "four-colours-7x5.gif", gif(7, 5))
    write(OTHER_DIR, "claimed-30000x30000.gif", gif(2, 2)[:6] + struct.pack("<HH", 30000, 30000)
          + gif(2, 2)[10:])
    write(OTHER_DIR, "flat-2x1.hdr", b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n" +
          bytes([128, 64, 32, 129, 10, 20, 30, 128]))
    # A JPEG's header: a baseline frame of the size given, then its end.
    for width, height in [(8, 8), (30000, 30000)]:
        frame = struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3,
                                                                   0x11, 1])
        write(OTHER_DIR, f"header-{width}x{height}.jpg",
              b"\xff\xd8\xff\xc0" + struct.pack(">H", len(frame) + 2) + frame + b"\xff\xd9")


if __name__ == "__main__":
    pngs()
    others()
