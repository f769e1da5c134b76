#!/usr/bin/env python3
"""Writes the neutral panel pictures of the installation assistant's pages
(120 x 260 pixels, the size of the pages' picture label): a colour gradient
with a few soft rings, one colour per product family. The maker's own
artwork has no free equivalent. Run from this folder: ./panelbilder.py"""
import math
import struct
import zlib

BREITE, HOEHE = 120, 260


def png(pfad, pixel):
    roh = b"".join(b"\x00" + bytes(zeile) for zeile in pixel)

    def block(art, daten):
        return (struct.pack(">I", len(daten)) + art + daten
                + struct.pack(">I", zlib.crc32(art + daten) & 0xFFFFFFFF))

    with open(pfad, "wb") as datei:
        datei.write(b"\x89PNG\r\n\x1a\n")
        datei.write(block(b"IHDR", struct.pack(">IIBBBBB", BREITE, HOEHE, 8, 2, 0, 0, 0)))
        datei.write(block(b"IDAT", zlib.compress(roh, 9)))
        datei.write(block(b"IEND", b""))


def bild(oben, unten, ring):
    zeilen = []
    for y in range(HOEHE):
        t = y / (HOEHE - 1)
        zeile = []
        for x in range(BREITE):
            farbe = [oben[i] + (unten[i] - oben[i]) * t for i in range(3)]
            # Rings around a point below the middle, fading towards the top.
            abstand = math.hypot(x - 90, y - 190)
            staerke = max(0.0, math.cos(abstand / 9.0)) ** 6 * max(0.0, 1 - abstand / 170)
            farbe = [f + (ring[i] - f) * staerke * 0.35 for i, f in enumerate(farbe)]
            zeile.extend(int(round(max(0, min(255, f)))) for f in farbe)
        zeilen.append(zeile)
    return zeilen


png("images/panel_kesvan.png", bild((22, 74, 66), (120, 176, 150), (235, 245, 240)))
png("images/panel_pelmora.png", bild((24, 52, 110), (110, 150, 210), (250, 235, 200)))
