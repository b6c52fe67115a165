#!/usr/bin/env python3
"""Synthesizes the game's sound clips into assets/audio/ (mono, 16-bit, 22050 Hz).

    python3 tools/gen_sounds.py [output folder]

Every clip comes from a fixed random seed, so running the script again rewrites the same
bytes. Uses the Python standard library only.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def write_wav(path, samples, peak):
    """Normalizes `samples` to `peak` (0..1) and writes them as 16-bit mono PCM."""
    scale = peak * 32767.0 / max(1e-9, max(abs(s) for s in samples))
    frames = struct.pack("<%dh" % len(samples), *(int(round(s * scale)) for s in samples))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def one_pole(samples, cutoff_hz):
    """Low-pass filter; `cutoff_hz` may be a number or a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        fc = cutoff_hz(i) if callable(cutoff_hz) else cutoff_hz
        a = 1.0 - math.exp(-2.0 * math.pi * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def fade_edges(samples, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so no clip starts or stops with a click."""
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    for i in range(min(n_in, len(samples))):
        samples[i] *= i / n_in
    for i in range(min(n_out, len(samples))):
        samples[-1 - i] *= i / n_out
    return samples


def splash(seed, length, brightness, bubbles):
    """Water splash: a bright noise burst that darkens as it decays, plus rising bubble blips."""
    rng = random.Random(seed)
    n = int(length * RATE)
    noise = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    # The cutoff falls from `brightness` to a dull rumble: the splash "closes".
    body = one_pole(noise, lambda i: 250.0 + brightness * math.exp(-6.0 * i / n))
    body = one_pole(body, lambda i: 300.0 + brightness * 0.8 * math.exp(-5.0 * i / n))
    out = []
    for i, s in enumerate(body):
        t = i / RATE
        env = (1.0 - math.exp(-t / 0.004)) * math.exp(-t / (length * 0.28))
        out.append(s * env)
    for _ in range(bubbles):
        start = rng.uniform(0.03, length * 0.6)
        dur = rng.uniform(0.03, 0.07)
        f0 = rng.uniform(500.0, 1100.0)
        amp = rng.uniform(0.15, 0.35)
        phase = 0.0
        first = int(start * RATE)
        for k in range(int(dur * RATE)):
            if first + k >= n:
                break
            u = k / (dur * RATE)
            phase += 2.0 * math.pi * f0 * (1.0 + 0.9 * u) / RATE
            out[first + k] += amp * math.sin(phase) * math.sin(math.pi * u) ** 2
    return fade_edges(out)


def explosion(seed, length, start_hz, end_hz, crack):
    """Pop/burst: a sine thump whose pitch drops fast, a noise crack and a dark noise tail."""
    rng = random.Random(seed)
    n = int(length * RATE)
    noise = one_pole([rng.uniform(-1.0, 1.0) for _ in range(n)], lambda i: 400.0 + 5000.0 * math.exp(-14.0 * i / n))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = end_hz + (start_hz - end_hz) * math.exp(-t / 0.045)
        phase += 2.0 * math.pi * freq / RATE
        thump = math.sin(phase) * math.exp(-t / (length * 0.3))
        burst = noise[i] * (crack * math.exp(-t / 0.03) + 0.5 * math.exp(-t / (length * 0.25)))
        attack = 1.0 - math.exp(-t / 0.0015)
        # Soft saturation makes the pop punchier without hard clipping.
        out.append(math.tanh(1.8 * attack * (0.9 * thump + burst)))
    return fade_edges(out, fade_in=0.001)


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def add_tone(buf, start, dur, hz, amp, attack, decay, harmonics):
    """Adds a soft tone to the circular buffer `buf`, wrapping past its end so the loop is seamless."""
    n = len(buf)
    first = int(start * RATE)
    count = int(dur * RATE)
    for k in range(count):
        t = k / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        if k > count - 200:
            env *= (count - k) / 200.0
        s = 0.0
        for h, w in harmonics:
            s += w * math.sin(2.0 * math.pi * hz * h * t)
        buf[(first + k) % n] += amp * env * s


def music():
    """A calm, loopable 16-second tune: four bars of chords with a gentle arpeggio on top."""
    bpm = 60.0
    beat = 60.0 / bpm
    # C major - A minor - F major - G major, as MIDI notes (root position, one octave of pad).
    chords = [(48, 52, 55, 60), (45, 52, 57, 60), (41, 53, 57, 60), (43, 50, 55, 59)]
    bar = 4 * beat
    buf = [0.0] * int(len(chords) * bar * RATE)
    pad = [(1.0, 1.0), (2.0, 0.25), (3.0, 0.08)]
    pluck = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.0, 0.05)]
    for c, chord in enumerate(chords):
        start = c * bar
        for m in chord:
            add_tone(buf, start, bar + 0.8, note_hz(m), 0.09, 0.6, 3.0, pad)
        add_tone(buf, start, bar, note_hz(chord[0] - 12), 0.16, 0.02, 1.6, pad)
        # Eighth-note arpeggio an octave above the pad: up through the chord, then back down.
        steps = [chord[1], chord[2], chord[3], chord[1] + 12, chord[2] + 12, chord[3], chord[2], chord[1]]
        for s, m in enumerate(steps):
            add_tone(buf, start + s * beat / 2.0, 1.2, note_hz(m + 12), 0.07, 0.005, 0.35, pluck)
    # A light echo of the arpeggio, also wrapping, softens the texture.
    delay = int(0.375 * RATE)
    echoed = [buf[i] + 0.3 * buf[(i - delay) % len(buf)] for i in range(len(buf))]
    return echoed


def tone_sequence(notes, note_len, decay, harmonics, glide=0.0):
    """Notes played one after another (MIDI numbers, None for a rest), each a soft plucked tone;
    `glide` bends each note's pitch by that many semitones over its length."""
    n = int(len(notes) * note_len * RATE + decay * 3 * RATE)
    out = [0.0] * n
    for k, midi in enumerate(notes):
        if midi is None:
            continue
        first = int(k * note_len * RATE)
        phase = 0.0
        for i in range(n - first):
            t = i / RATE
            hz = note_hz(midi + glide * min(1.0, t / note_len))
            phase += 2.0 * math.pi * hz / RATE
            env = min(1.0, t / 0.004) * math.exp(-t / decay)
            out[first + i] += env * sum(w * math.sin(h * phase) for h, w in harmonics)
    return fade_edges(out)


def tap():
    """Interface tap: a short, soft wooden click."""
    return tone_sequence([84], 0.03, 0.018, [(1.0, 1.0), (2.7, 0.3)])


def launch():
    """Launch: a rising whoosh of filtered noise under an upward glide."""
    rng = random.Random(300)
    length = 0.32
    n = int(length * RATE)
    noise = one_pole([rng.uniform(-1.0, 1.0) for _ in range(n)], lambda i: 600.0 + 3500.0 * i / n)
    glide = tone_sequence([60], length, 0.12, [(1.0, 1.0)], glide=12.0)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.sin(math.pi * t / length) ** 1.5
        out.append(0.8 * noise[i] * env + 0.4 * glide[i])
    return fade_edges(out)


def main():
    root = Path(__file__).resolve().parent.parent
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "audio"
    folder.mkdir(parents=True, exist_ok=True)

    # (length s, brightness Hz, bubble count) for the seven splash variants.
    splashes = [(0.35, 3000.0, 2), (0.45, 4200.0, 3), (0.30, 2200.0, 1), (0.55, 5200.0, 4),
                (0.40, 3600.0, 2), (0.60, 2800.0, 5), (0.25, 6000.0, 1)]
    for i, (length, brightness, bubbles) in enumerate(splashes):
        write_wav(folder / ("splash_%d.wav" % i), splash(100 + i, length, brightness, bubbles), 0.7)

    # (length s, start Hz, end Hz, crack) for the four pops.
    explosions = [(0.35, 220.0, 55.0, 1.0), (0.45, 180.0, 45.0, 0.8), (0.28, 300.0, 70.0, 1.2),
                  (0.55, 160.0, 38.0, 0.9)]
    for i, (length, start_hz, end_hz, crack) in enumerate(explosions):
        write_wav(folder / ("explosion_%d.wav" % i), explosion(200 + i, length, start_hz, end_hz, crack), 0.85)

    write_wav(folder / "music.wav", music(), 0.6)

    pluck = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12)]
    write_wav(folder / "tap.wav", tap(), 0.5)
    write_wav(folder / "launch.wav", launch(), 0.6)
    # A rising major arpeggio for a win, a falling minor one for a loss, one bright note per star.
    write_wav(folder / "win.wav", tone_sequence([72, 76, 79, 84], 0.11, 0.3, pluck), 0.7)
    write_wav(folder / "lose.wav", tone_sequence([67, 63, 60], 0.16, 0.35, pluck, glide=-0.5), 0.7)
    write_wav(folder / "star_pop.wav", tone_sequence([88], 0.08, 0.12, [(1.0, 1.0), (2.0, 0.5), (4.0, 0.15)]), 0.6)


if __name__ == "__main__":
    main()
