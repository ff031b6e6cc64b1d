#!/usr/bin/env python3
"""Writes small BMP files of every layout the BMP reader knows, and a few damaged ones, into the
folder given as the only argument: palettes of 1, 4 and 8 bits, RLE8 and RLE4 with runs, literal
runs, deltas and line ends, 16- and 32-bit bit fields (with and without alpha), 24 and 32 bits,
bottom-up and top-down rows, the OS/2 core header and the larger V4 and V5 headers."""

import os
import struct
import sys

WIDTH, HEIGHT = 7, 5


def file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def info_header(width, height, bits, compression, image_size=0, colours=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image_size,
                         3780, 3780, colours, 0)
    return header + bytes(size - 40)


def bitmap(info, palette, pixels, masks=b""):
    offset = 14 + len(info) + len(masks) + len(palette)
    return file_header(offset + len(pixels), offset) + info + masks + palette + pixels


def palette_of(count):
    return b"".join(struct.pack("<BBBB", (i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 0)
                    for i in range(count))


def rows(width, height, bytes_per_row):
    stride = (bytes_per_row(width) + 3) & ~3
    out = b""
    for y in range(height):
        row = bytes((x * 29 + y * 71) & 255 for x in range(bytes_per_row(width)))
        out += row + bytes(stride - len(row))
    return out


def plain(bits, height=HEIGHT, header_size=40):
    colours = 1 << bits if bits <= 8 else 0
    pixels = rows(WIDTH, abs(height), lambda w: (w * bits + 7) // 8)
    info = info_header(WIDTH, height, bits, 0, len(pixels), colours, header_size)
    return bitmap(info, palette_of(colours), pixels)


def bit_fields(bits, masks, compression=3):
    pixels = rows(WIDTH, HEIGHT, lambda w: w * bits // 8)
    info = info_header(WIDTH, HEIGHT, bits, compression, len(pixels))
    return bitmap(info, b"", pixels, b"".join(struct.pack("<I", m) for m in masks))


def v5_with_masks(bits, masks):
    pixels = rows(WIDTH, HEIGHT, lambda w: w * bits // 8)
    info = bytearray(info_header(WIDTH, -HEIGHT, bits, 3, len(pixels), 0, 124))
    info[40:40 + 16] = b"".join(struct.pack("<I", m) for m in masks)
    return bitmap(bytes(info), b"", pixels)


def run_length(bits, compression, data, height=HEIGHT):
    colours = 1 << bits
    info = info_header(WIDTH, height, bits, compression, len(data), colours)
    return bitmap(info, palette_of(colours), data)


def core_header(bits):
    colours = 1 << bits
    pixels = rows(WIDTH, HEIGHT, lambda w: (w * bits + 7) // 8)
    info = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, bits)
    palette = b"".join(struct.pack("<BBB", i * 30 & 255, i * 60 & 255, i * 90 & 255)
                       for i in range(colours))
    return bitmap(info, palette, pixels)


RLE8 = (bytes([3, 1, 4, 2]) +            # runs of 3 and 4
        bytes([0, 0]) +                  # end of line
        bytes([0, 5, 1, 2, 3, 4, 5, 0]) +  # literal run of 5, padded to a word
        bytes([0, 0]) +
        bytes([0, 2, 2, 1]) +            # delta 2 right, 1 up
        bytes([2, 7]) +
        bytes([0, 1]))                   # end of bitmap
RLE4 = (bytes([7, 0x12]) + bytes([0, 0]) +
        bytes([0, 5, 0x34, 0x56, 0x70, 0]) + bytes([0, 0]) +
        bytes([0, 2, 1, 1]) + bytes([4, 0xAB]) + bytes([0, 1]))


def seeds():
    yield "palette-1.bmp", plain(1)
    yield "palette-4.bmp", plain(4)
    yield "palette-8.bmp", plain(8)
    yield "palette-8-top-down.bmp", plain(8, -HEIGHT)
    yield "rgb-24.bmp", plain(24)
    yield "rgb-24-top-down.bmp", plain(24, -HEIGHT)
    yield "rgb-32.bmp", plain(32)
    yield "rgb-16.bmp", plain(16)
    yield "v4-header-24.bmp", plain(24, HEIGHT, 108)
    yield "v5-header-8.bmp", plain(8, HEIGHT, 124)
    yield "core-header-8.bmp", core_header(8)
    yield "core-header-1.bmp", core_header(1)
    yield "fields-565.bmp", bit_fields(16, [0xF800, 0x07E0, 0x001F])
    yield "fields-555.bmp", bit_fields(16, [0x7C00, 0x03E0, 0x001F])
    yield "fields-32-bgr.bmp", bit_fields(32, [0x00FF0000, 0x0000FF00, 0x000000FF])
    yield "fields-32-alpha.bmp", bit_fields(32, [0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000], 6)
    yield "fields-odd-masks.bmp", bit_fields(32, [0x80000001, 0x0000FFFE, 0, 0x7FFF0000], 6)
    yield "v5-fields-alpha.bmp", v5_with_masks(32, [0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF])
    yield "rle8.bmp", run_length(8, 1, RLE8)
    yield "rle4.bmp", run_length(4, 2, RLE4)
    yield "rle8-runs-past-row.bmp", run_length(8, 1, bytes([200, 9, 0, 200, 1, 2, 0, 1]))
    yield "rle8-delta-off-page.bmp", run_length(8, 1, bytes([0, 2, 255, 255, 3, 3, 0, 1]))
    yield "rle8-no-end.bmp", run_length(8, 1, bytes([3, 1, 0, 0, 2]))
    yield "rle4-top-down.bmp", run_length(4, 2, RLE4, -HEIGHT)
    whole = plain(24)
    yield "truncated-pixels.bmp", whole[:len(whole) - 20]
    yield "header-only.bmp", whole[:14 + 40]
    yield "offset-past-end.bmp", whole[:10] + struct.pack("<I", 1 << 30) + whole[14:]
    yield "huge-size.bmp", (file_header(62, 54) +
                            info_header(1 << 20, 1 << 20, 1, 0, 8, 2) + palette_of(2) + bytes(8))
    yield "zero-width.bmp", file_header(54, 54) + info_header(0, 5, 24, 0)
    yield "bits-7.bmp", file_header(54, 54) + info_header(WIDTH, HEIGHT, 7, 0) + bytes(64)
    yield "palette-count-huge.bmp", (file_header(70, 70) +
                                     info_header(WIDTH, HEIGHT, 8, 0, 0, 0x7FFFFFFF) + bytes(16))


def main():
    out = sys.argv[1]
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
