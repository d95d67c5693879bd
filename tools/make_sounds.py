#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/audio/*.wav (16-bit mono; effects at 22050 Hz,
the music loops at 16000 Hz and the ambient beds at 11025 Hz, which is all they need and keeps
the web package small).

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


def write(path, samples, rate=RATE, peak_to=0.85):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = peak_to / peak if peak > peak_to else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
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


# ---------------------------------------------------------------- music

MUSIC_RATE = 16000
AMBIENT_RATE = 11025

NOTE = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}


def hz(name, octave):
    """A note's frequency: ("A", 4) is 440 Hz."""
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave - 4)) / 12)


class Loop:
    """A buffer that loops: a note that rings past the end carries on at the start, so the
    clip joins itself without a click."""

    def __init__(self, seconds, rate):
        self.rate = rate
        self.n = int(round(seconds * rate))
        self.out = [0.0] * self.n

    def add(self, start, length, voice, gain):
        a = int(start * self.rate)
        for k in range(int(length * self.rate)):
            self.out[(a + k) % self.n] += gain * voice(k / self.rate)


def pluck(freq, decay, bright):
    """A plucked or struck tone: harmonics that fade faster the higher they are."""
    def voice(t):
        env = min(1.0, t / 0.004) * math.exp(-t * decay)
        p = 2 * math.pi * freq * t
        return env * (math.sin(p) + bright * math.sin(2 * p) * math.exp(-t * decay) + 0.3 * bright * math.sin(3 * p))
    return voice


def pad(freq, length):
    """A soft held chord tone: two detuned sines fading in and out."""
    def voice(t):
        env = min(1.0, t / 0.25, (length - t) / 0.35) if t < length else 0.0
        return max(0.0, env) * (math.sin(2 * math.pi * freq * t) + math.sin(2 * math.pi * freq * 1.004 * t)) * 0.5
    return voice


def bass(freq, square):
    def voice(t):
        env = min(1.0, t / 0.006) * math.exp(-t * 3.5)
        p = 2 * math.pi * freq * t
        return env * (math.sin(p) + square * (math.sin(3 * p) / 3 + math.sin(5 * p) / 5))
    return voice


def kick(t):
    return math.sin(2 * math.pi * (48 + 90 * math.exp(-t * 30)) * t) * math.exp(-t * 12)


def noise_hit(seed, decay, smooth):
    rng = random.Random(seed)
    table = [rng.random() * 2 - 1 for _ in range(4096)]

    def voice(t):
        k = int(t * 16000)
        a = table[k % 4096]
        b = table[(k + 1) % 4096]
        return (a - smooth * b) * math.exp(-t * decay)
    return voice


def song(bpm, chords, rate=MUSIC_RATE, lead=None, bass_square=0.5, drums=True, bright=0.4, decay=5.0,
         swing=0.0, pad_gain=0.05):
    """Four-beat bars, one chord a bar: a bass on the beats, a pad, an arpeggio of the chord on
    the eighths and, where asked, kick and hats. `chords` are (root, octave, intervals);
    `lead` is one scale step list per bar (semitones over the root) on the quarters."""
    beat = 60.0 / bpm
    loop = Loop(len(chords) * 4 * beat, rate)
    for bar, (root, octave, intervals) in enumerate(chords):
        t0 = bar * 4 * beat
        f0 = hz(root, octave)
        for b in range(4):
            loop.add(t0 + b * beat, beat * 0.95, bass(f0 / 2, bass_square), 0.30)
        for iv in intervals:
            loop.add(t0, 4 * beat, pad(f0 * 2 ** (iv / 12), 4 * beat), pad_gain)
        arp = [intervals[k % len(intervals)] + (12 if k >= len(intervals) else 0) for k in range(8)]
        for e in range(8):
            off = swing * beat / 2 if e % 2 else 0.0
            loop.add(t0 + e * beat / 2 + off, beat * 1.5, pluck(f0 * 2 * 2 ** (arp[e] / 12), decay, bright), 0.07)
        if lead:
            for q, step in enumerate(lead[bar % len(lead)]):
                if step is not None:
                    loop.add(t0 + q * beat, beat * 1.8, pluck(f0 * 4 * 2 ** (step / 12), 3.5, 0.2), 0.09)
        if drums:
            for b in range(4):
                if b in (0, 2):
                    loop.add(t0 + b * beat, 0.35, kick, 0.45)
                else:
                    loop.add(t0 + b * beat, 0.18, noise_hit(3 + b, 20, 0.2), 0.18)
                loop.add(t0 + b * beat + beat / 2, 0.06, noise_hit(9, 70, 0.95), 0.10)
    return loop.out


MAJOR, MINOR, SEVENTH, MINOR7 = (0, 4, 7), (0, 3, 7), (0, 4, 7, 10), (0, 3, 7, 10)


def music_menu():
    # Bright and light: C, A minor, F, G, at 112 beats a minute, no drums but a soft kick.
    return song(112, [("C", 3, MAJOR), ("A", 2, MINOR), ("F", 2, MAJOR), ("G", 2, SEVENTH)],
                lead=[[7, 9, 7, 4], [7, 5, 4, 0], [5, 9, 12, 9], [11, 7, 2, None]], bass_square=0.2,
                drums=False, bright=0.6, decay=4.0, pad_gain=0.06)


def music_city():
    # Busy streets: a funky A minor groove at 120, square-ish bass, kick and hats.
    return song(120, [("A", 2, MINOR7), ("A", 2, MINOR7), ("F", 2, MAJOR), ("G", 2, SEVENTH)],
                lead=[[12, None, 10, 7], [None, 12, 15, 12], [12, 9, None, 7], [10, None, 14, None]],
                bass_square=0.8, drums=True, bright=0.5, decay=7.0, swing=0.15)


def music_hills():
    # Open country: G major at 100, plucked like a guitar, kick on one and three.
    return song(100, [("G", 2, MAJOR), ("D", 2, MAJOR), ("E", 2, MINOR), ("C", 3, MAJOR)],
                lead=[[4, 7, 12, 7], [4, 2, None, 0], [3, 7, 10, 7], [4, 2, 0, None]],
                bass_square=0.1, drums=True, bright=0.7, decay=3.0)


def music_harbour():
    # By the water: a slow swaying D minor at 90, marimba-like, no hats.
    return song(90, [("D", 2, MINOR7), ("G", 2, SEVENTH), ("D", 2, MINOR7), ("A", 2, MINOR)],
                lead=[[7, None, 10, None], [9, None, 5, None], [7, 3, None, 0], [None, 7, None, None]],
                bass_square=0.0, drums=False, bright=0.9, decay=6.0, pad_gain=0.08)


# ---------------------------------------------------------------- ambient beds

def seamless(make, seconds, rate, fade=0.5):
    """`make(n)` gives n samples; the last `fade` seconds are blended into the first, so the
    bed loops without a seam."""
    n, f = int(seconds * rate), int(fade * rate)
    raw = make(n + f)
    out = raw[:n]
    for i in range(f):
        k = i / f
        out[i] = out[i] * k + raw[n + i] * (1 - k)
    return out


def filtered_noise(n, seed, a):
    rng = random.Random(seed)
    y, out = 0.0, []
    for _ in range(n):
        y += a * ((rng.random() * 2 - 1) - y)
        out.append(y)
    return out


def chirps(n, rate, seed, every, f_lo, f_hi, length, gain):
    rng = random.Random(seed)
    out = [0.0] * n
    t = rng.random() * every
    while t < n / rate:
        f0 = rng.uniform(f_lo, f_hi)
        for k in range(int(length * rate)):
            i = int(t * rate) + k
            if i >= n:
                break
            u = k / rate
            env = math.sin(math.pi * u / length) ** 2
            out[i] += gain * env * math.sin(2 * math.pi * (f0 + 0.6 * f0 * u / length) * u)
        t += every * rng.uniform(0.6, 1.4)
    return out


def ambient_city():
    # Traffic far off: a low rumble that swells a little, a faint hum.
    def make(n):
        rumble = filtered_noise(n, 21, 0.02)
        hiss = filtered_noise(n, 22, 0.3)
        return [3.0 * r * (0.8 + 0.2 * math.sin(2 * math.pi * i / AMBIENT_RATE / 3.0)) + 0.05 * h +
                0.03 * math.sin(2 * math.pi * 100 * i / AMBIENT_RATE) for i, (r, h) in enumerate(zip(rumble, hiss))]
    return seamless(make, 6.0, AMBIENT_RATE)


def ambient_hills():
    # Wind over the grass that rises and falls, and a few birds.
    def make(n):
        wind = filtered_noise(n, 31, 0.08)
        birds = chirps(n, AMBIENT_RATE, 32, 1.7, 2300, 3600, 0.12, 0.08)
        return [1.2 * w * (0.5 + 0.5 * math.sin(2 * math.pi * i / AMBIENT_RATE / 6.5) ** 2) + b
                for i, (w, b) in enumerate(zip(wind, birds))]
    return seamless(make, 6.5, AMBIENT_RATE)


def ambient_harbour():
    # Waves on the quay every few seconds, and gulls.
    def make(n):
        surf = filtered_noise(n, 41, 0.15)
        gulls = chirps(n, AMBIENT_RATE, 42, 2.6, 1100, 1500, 0.3, 0.06)
        out = []
        for i, (w, g) in enumerate(zip(surf, gulls)):
            phase = (i / AMBIENT_RATE / 3.5) % 1.0
            swell = math.sin(math.pi * phase) ** 3
            out.append(0.9 * w * (0.2 + 0.8 * swell) + g)
        return out
    return seamless(make, 7.0, AMBIENT_RATE)


# name: (maker, rate, peak); the music and the beds leave headroom for the effects over them
LOOPS = {"music_menu": (music_menu, MUSIC_RATE, 0.7), "music_city": (music_city, MUSIC_RATE, 0.7),
         "music_hills": (music_hills, MUSIC_RATE, 0.7), "music_harbour": (music_harbour, MUSIC_RATE, 0.7),
         "ambient_city": (ambient_city, AMBIENT_RATE, 0.5), "ambient_hills": (ambient_hills, AMBIENT_RATE, 0.5),
         "ambient_harbour": (ambient_harbour, AMBIENT_RATE, 0.5)}


CLIPS = {"click": click, "fail": fail, "checkpoint": checkpoint, "horn": horn, "ramp": ramp,
         "button": button, "crunch": crunch, "hydraulic_up": hydraulic_up, "hydraulic_down": hydraulic_down}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(target, exist_ok=True)
    for name, make in CLIPS.items():
        path = os.path.join(target, name + ".wav")
        write(path, make())
        print(path)
    for name, (make, rate, peak) in LOOPS.items():
        path = os.path.join(target, name + ".wav")
        write(path, make(), rate, peak)
        print(path)


if __name__ == "__main__":
    main()
