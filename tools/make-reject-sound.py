#!/usr/bin/env python3
"""Writes Wayfend's reject sound: a short falling two-tone chirp, 16-bit mono WAVE.

Usage: make-reject-sound.py OUTPUT.wav"""

import math
import struct
import sys
import wave

RATE = 22050
TONES = ((880.0, 0.09), (587.33, 0.14))  # A5 then D5: a short "no"
VOLUME = 0.35


def samples():
    for frequency, seconds in TONES:
        count = int(RATE * seconds)
        for i in range(count):
            # A soft attack and release keep the tone free of clicks.
            envelope = min(1.0, i / (RATE * 0.005), (count - i) / (RATE * 0.02))
            yield int(32767 * VOLUME * envelope * math.sin(2 * math.pi * frequency * i / RATE))


def main():
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()
