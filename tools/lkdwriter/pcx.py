"""Small run-length PCX pictures for image entities: a 1-bit one (a diagonal stripe pattern) and
the 4-bit sample picture of the kit (16 colours, two pixels a byte, high nibble first, in one
plane), both of the kinds a raster image entity draws."""

import math
import struct


def _encode_row(line):
    """One row's bytes run-length encoded; a run never reaches into the next row."""
    body = bytearray()
    col = 0
    while col < len(line):
        run = 1
        while col + run < len(line) and line[col + run] == line[col] and run < 63:
            run += 1
        if run > 1 or line[col] >= 0xC0:
            body += bytes([0xC0 | run, line[col]])
        else:
            body.append(line[col])
        col += run
    return body


def _header(width, height, bits, bytes_per_line, palette=b""):
    header = bytearray(128)
    header[0] = 10
    header[1] = 5
    header[2] = 1   # run-length encoded
    header[3] = bits
    struct.pack_into("<hhhh", header, 4, 0, 0, width - 1, height - 1)
    header[16:16 + len(palette)] = palette
    header[65] = 1  # planes
    struct.pack_into("<hh", header, 66, bytes_per_line, 1)
    return header


def pcx_1bit(width, height):
    bytes_per_line = (width + 15) // 16 * 2
    body = bytearray()
    for row in range(height):
        body += _encode_row(bytes(0xFF if (col + row) % 3 == 0 else 0x00 for col in range(bytes_per_line)))
    return bytes(_header(width, height, 1, bytes_per_line)) + bytes(body)


def pcx_4bit(rows, palette):
    """Rows of colour indexes 0..15 (index 0 is transparent in a drawing) and 16 (r, g, b)."""
    height, width = len(rows), len(rows[0])
    bytes_per_line = (width + 3) // 4 * 2  # even, as the format asks
    colours = bytes(c for rgb in palette for c in rgb)
    body = bytearray()
    for row in rows:
        nibbles = list(row) + [0] * (2 * bytes_per_line - width)
        body += _encode_row(bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2)))
    return bytes(_header(width, height, 4, bytes_per_line, colours)) + bytes(body)


SAMPLE_PALETTE = [
    (0, 0, 0), (20, 40, 110), (40, 90, 180), (90, 150, 220), (150, 200, 240), (255, 220, 40),
    (250, 150, 30), (40, 140, 50), (20, 90, 30), (200, 40, 30), (120, 30, 20), (255, 250, 200),
    (110, 80, 50), (170, 170, 170), (255, 255, 255), (60, 60, 60),
]


def sample_picture(width=64, height=32):
    """The kit's SAMPLE.PCX: a house on a hill under a sky with the sun, in 16 colours."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            hill = 21 + 3 * math.sin(x / 9.0)
            if (x - 50) ** 2 + (y - 7) ** 2 <= 16:
                c = 5                              # the sun
            elif (x - 50) ** 2 + (y - 7) ** 2 <= 25:
                c = 6                              # its rim
            elif y < hill:
                c = 1 + min(3, y * 4 // 20)        # the sky, darker above
            else:
                c = 7 if (x + y) % 5 else 8        # the hill, with tufts
            row.append(c)
        rows.append(row)
    for y in range(12, 27):                        # the house: roof, walls, door, window
        for x in range(10, 31):
            if y < 18 and abs(x - 20) <= y - 11:
                rows[y][x] = 10
            elif y >= 18 and 12 <= x <= 28:
                rows[y][x] = 9
    for y in range(21, 27):
        for x in range(15, 18):
            rows[y][x] = 12
    for y in range(20, 23):
        for x in range(22, 26):
            rows[y][x] = 11
    rows[0] = [15] * width                         # a dark frame round it
    rows[-1] = [15] * width
    for row in rows:
        row[0] = row[-1] = 15
    return pcx_4bit(rows, SAMPLE_PALETTE)


# The low byte a loaded image's flags get from the 1-bit picture: run-length encoded, 1 bit, 1 plane.
LOADED_FORMAT = 0x01
