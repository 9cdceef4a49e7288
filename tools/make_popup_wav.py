#!/usr/bin/env python3
"""Writes the popup-killer sound: a short falling two-tone blip, made for this project."""
import math, struct, sys, wave

RATE = 22050
def tone(freq_from, freq_to, ms, volume=0.45):
    n = int(RATE * ms / 1000)
    out, phase = [], 0.0
    for i in range(n):
        f = freq_from + (freq_to - freq_from) * i / n
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / (RATE * 0.004)) * (1 - i / n) ** 1.5
        out.append(volume * env * math.sin(phase))
    return out

samples = tone(1400, 900, 70) + [0.0] * int(RATE * 0.02) + tone(1000, 500, 110)
path = sys.argv[1] if len(sys.argv) > 1 else "popup.wav"
with wave.open(path, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))
