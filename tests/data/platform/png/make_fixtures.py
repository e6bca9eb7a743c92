#!/usr/bin/env python3
# Writes the small PNG fixtures of the decoder tests (one per colour type).
import struct, zlib

def chunk(kind, data):
    c = kind + data
    return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xffffffff)

def png(name, w, h, depth, ctype, rows, extra=b""):
    raw = b"".join(b"\0" + r for r in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, 0))
    data += extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    open(name, "wb").write(data)

# palette 3x1 with per-entry alpha: red opaque, green half, blue clear
png("palette_trns.png", 3, 1, 8, 3, [bytes([0, 1, 2])],
    chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([255, 128, 0])))
# grey 8-bit 2x1, no alpha
png("grey8.png", 2, 1, 8, 0, [bytes([0x10, 0xF0])])
# grey 1-bit 8x1: 10110000
png("grey1.png", 8, 1, 1, 0, [bytes([0b10110000])])
# grey + alpha 8-bit 1x1
png("grey_alpha.png", 1, 1, 8, 4, [bytes([0x40, 0x80])])
# RGB 16-bit 2x1
png("rgb16.png", 2, 1, 16, 2, [struct.pack(">6H", 0x1234, 0x5678, 0x9ABC, 0xFFFF, 0x0000, 0x8000)])
# RGB 8-bit with a colour key: (1,2,3) is transparent
png("rgb_trns.png", 2, 1, 8, 2, [bytes([1, 2, 3, 4, 5, 6])], chunk(b"tRNS", struct.pack(">3H", 1, 2, 3)))
# grey 16-bit with a key: 0x0101 transparent
png("grey16_trns.png", 2, 1, 16, 0, [struct.pack(">2H", 0x0101, 0xFF00)], chunk(b"tRNS", struct.pack(">H", 0x0101)))
# RGBA 8-bit 2x2
png("rgba.png", 2, 2, 8, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128]), bytes([0, 0, 255, 0, 10, 20, 30, 40])])
