#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/audio/*.wav (16-bit mono, 22050 Hz).

Standard library only, deterministic: running it again writes the same files.
    python3 tools/make_sounds.py [OUTPUT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def click():
    # A short, bright tick: a fast-decaying tone over a little noise.
    n = int(0.045 * RATE)
    rng = random.Random(1)
    out = []
    for i in range(n):
        t = i / RATE
        decay = math.exp(-t * 140)
        out.append(decay * (0.7 * math.sin(2 * math.pi * 1850 * t) + 0.3 * (rng.random() * 2 - 1)))
    return out


def fail():
    # Two falling "bwah" notes.
    out = []
    for start, end, length in ((330, 290, 0.28), (260, 190, 0.42)):
        n = int(length * RATE)
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = start + (end - start) * t / length
            phase += 2 * math.pi * f / RATE
            tone = math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
            out.append(0.5 * tone * envelope(t, length, 0.01, 0.08))
        out.extend([0.0] * int(0.03 * RATE))
    return out


def checkpoint():
    # A rising three-note chime with a ringing tail.
    notes = (784.0, 988.0, 1319.0)
    length = 0.6
    n = int(length * RATE)
    out = [0.0] * n
    for k, f in enumerate(notes):
        begin = int(k * 0.08 * RATE)
        for i in range(begin, n):
            t = (i - begin) / RATE
            out[i] += 0.4 * math.exp(-t * 6) * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
    return out


def horn():
    # Two slightly detuned reedy tones, like a car's twin horn.
    length = 0.55
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for f in (415.0, 523.0):
            p = (f * t) % 1.0
            s += (1.0 if p < 0.42 else -1.0) * 0.5 + 0.5 * math.sin(2 * math.pi * f * t)
        out.append(0.35 * s * envelope(t, length, 0.015, 0.06))
    return out


def ramp():
    # Tyres hitting a ramp: a low thump with a burst of filtered noise.
    length = 0.4
    n = int(length * RATE)
    rng = random.Random(7)
    out = []
    smooth = 0.0
    for i in range(n):
        t = i / RATE
        smooth += 0.18 * ((rng.random() * 2 - 1) - smooth)
        thump = math.sin(2 * math.pi * (70 - 40 * t) * t) * math.exp(-t * 14)
        out.append(0.8 * thump + 0.9 * smooth * math.exp(-t * 9))
    return out


def engine_loop(pitch, partials, throb_base, throb_depth, throb_hz, gain):
    # One second that loops seamlessly: every partial completes whole cycles in the loop.
    # `partials` are (harmonic, weight); the throb is the cylinders' pulse.
    n = int(1.0 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        base = 2 * math.pi * pitch * t
        s = 0
        for harmonic, weight in partials:
            s += weight * math.sin(harmonic * base)
        s *= throb_base + throb_depth * math.sin(2 * math.pi * throb_hz * t)
        out.append(gain * s)
    return out


def engine():
    # The idle loop: a gentle throb at 12 Hz.
    return engine_loop(48, [(1, 1), (2, 0.6), (3, 0.35), (5, 0.2)], 0.75, 0.25, 12, 0.4)


def button():
    # A soft, round pop for menu buttons: a quick downward sine sweep.
    length = 0.07
    n = int(length * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (900 - 4000 * t) / RATE
        out.append(0.6 * math.sin(phase) * math.exp(-t * 55) * envelope(t, length, 0.002, 0.02))
    return out


def crunch():
    # Metal on metal: a low thud, a burst of rough noise and a few clanks.
    length = 0.45
    n = int(length * RATE)
    rng = random.Random(11)
    out = []
    smooth = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.random() * 2 - 1
        smooth += 0.35 * (noise - smooth)
        thud = math.sin(2 * math.pi * (95 - 60 * t) * t) * math.exp(-t * 16)
        clank = sum(math.sin(2 * math.pi * f * t) * math.exp(-(t - d) * 30) if t > d else 0.0
                    for f, d in ((1230, 0.02), (1710, 0.07), (940, 0.13)))
        out.append(0.9 * thud + 0.8 * smooth * math.exp(-t * 10) + 0.25 * clank)
    return out


def hydraulic(rising):
    # A pump's whine that climbs (or falls) over the three seconds of the move, over a hiss.
    length = 3.0
    n = int(length * RATE)
    rng = random.Random(5 if rising else 6)
    out = []
    phase = 0.0
    hiss = 0.0
    for i in range(n):
        t = i / RATE
        k = t / length
        f = (140 + 90 * k) if rising else (230 - 90 * k)
        phase += 2 * math.pi * f / RATE
        hiss += 0.12 * ((rng.random() * 2 - 1) - hiss)
        whine = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        pulse = 0.8 + 0.2 * math.sin(2 * math.pi * 18 * t)
        out.append((0.35 * whine * pulse + 0.5 * hiss) * envelope(t, length, 0.08, 0.25))
    return out


def hydraulic_up():
    return hydraulic(True)


def hydraulic_down():
    return hydraulic(False)


def engine_rev():
    # The engine at speed: higher and rougher than the idle loop.
    return engine_loop(110, [(1, 1), (2, 0.7), (3, 0.45), (4, 0.3)], 0.8, 0.2, 28, 0.35)


def music():
    # Eight bars of a light, bouncy loop (2 beats a second): bass, chords and a little melody.
    beat = 0.5
    bars = 8
    length = bars * 4 * beat
    n = int(length * RATE)
    out = [0.0] * n
    # C, A minor, F, G - twice
    roots = [130.81, 110.0, 87.31, 98.0] * 2
    thirds = [(1.0, 1.26, 1.5), (1.0, 1.19, 1.5), (1.0, 1.26, 1.5), (1.0, 1.26, 1.5)] * 2
    melody = [523.25, 587.33, 659.25, 587.33, 523.25, 440.0, 392.0, 440.0,
              349.23, 440.0, 523.25, 440.0, 392.0, 493.88, 587.33, 493.88] * 2

    def note(freq, start, dur, gain, bright):
        a = int(start * RATE)
        b = min(n, a + int(dur * RATE))
        for i in range(a, b):
            t = (i - a) / RATE
            env = math.exp(-t * 5) * min(1.0, t / 0.01)
            p = 2 * math.pi * freq * t
            out[i] += gain * env * (math.sin(p) + bright * math.sin(2 * p))

    for bar in range(bars):
        t0 = bar * 4 * beat
        for b in range(4):
            note(roots[bar] / 2, t0 + b * beat, beat * 0.9, 0.32, 0.2)
            for r in thirds[bar]:
                note(roots[bar] * 2 * r, t0 + b * beat + beat / 2, beat * 0.4, 0.07, 0.1)
        for k in range(4):
            note(melody[(bar * 4 + k) % len(melody)], t0 + k * beat, beat * 0.8, 0.12, 0.35)
    return out


CLIPS = {"click": click, "fail": fail, "checkpoint": checkpoint, "horn": horn, "ramp": ramp, "engine": engine,
         "button": button, "crunch": crunch, "hydraulic_up": hydraulic_up, "hydraulic_down": hydraulic_down,
         "engine_rev": engine_rev, "music": music}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(target, exist_ok=True)
    for name, make in CLIPS.items():
        path = os.path.join(target, name + ".wav")
        write(path, make())
        print(path)


if __name__ == "__main__":
    main()
