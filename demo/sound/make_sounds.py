#!/usr/bin/env python3
"""Makes the demo's plain sound files (16-bit PCM WAV) from generated tones.

  make_sounds.py music OUT.wav            the story's BGM: a two-second intro,
                                          then an eight-second loop (prints the
                                          loop start in sample frames)
  make_sounds.py bell OUT.wav             a small bell (the story's effect)
  make_sounds.py tone OUT.wav HZ SECONDS  a short interface tone
  make_sounds.py level IN.wav OUT.wav DB  IN scaled so that its peak is DB dBFS
  make_sounds.py murmur OUT.wav SECONDS   a voice-like murmur, for machines
                                          without espeak-ng

Everything is deterministic: the same output for the same arguments.
"""
import math
import struct
import sys
import wave

RATE = 44100
MUSIC_PEAK_DB = -8.0
EFFECT_PEAK_DB = -9.0
TONE_PEAK_DB = -14.0


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def write_wav(path, frames, channels, rate=RATE, lead_ms=10):
    """frames: a list of floats (mono) or of (left, right) pairs, in -1..1.
    `lead_ms` of digital silence come first, as sound files usually begin."""
    out = bytearray(2 * channels * (rate * lead_ms // 1000))
    for f in frames:
        for v in (f if channels == 2 else (f,)):
            s = int(round(max(-1.0, min(1.0, v)) * 32767))
            out += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(out))


def normalise(samples, peak_db):
    peak = max(1e-9, max(abs(v) for f in samples for v in (f if isinstance(f, tuple) else (f,))))
    g = db_to_gain(peak_db) / peak
    if samples and isinstance(samples[0], tuple):
        return [(l * g, r * g) for l, r in samples]
    return [v * g for v in samples]


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def pluck(buf, start, midi, seconds, amp, pan):
    """Adds a plucked note (a few decaying harmonics) into the stereo buffer."""
    hz = note_hz(midi)
    n = int(seconds * RATE)
    left, right = amp * (1.0 - pan), amp * pan
    for i in range(n):
        at = start + i
        if at >= len(buf):
            break
        t = i / RATE
        env = math.exp(-t * 7.0) * min(1.0, i / 60.0, (n - i) / 400.0)
        v = env * (math.sin(2 * math.pi * hz * t) + 0.35 * math.sin(4 * math.pi * hz * t) +
                   0.12 * math.sin(6 * math.pi * hz * t))
        buf[at][0] += v * left
        buf[at][1] += v * right


def pad(buf, start, midis, seconds, amp):
    """A soft sustained chord that swells and fades within its span."""
    n = int(seconds * RATE)
    for i in range(n):
        at = start + i
        if at >= len(buf):
            break
        t = i / RATE
        env = math.sin(math.pi * i / n) ** 2
        v = sum(math.sin(2 * math.pi * note_hz(m) * t) for m in midis) / len(midis)
        buf[at][0] += v * env * amp
        buf[at][1] += v * env * amp


def music(path):
    # C - Am - F - G, two seconds each; arpeggio in eighths over a pad.
    chords = [(48, [60, 64, 67, 72]), (45, [57, 60, 64, 69]), (41, [53, 57, 60, 65]), (43, [55, 59, 62, 67])]
    intro_s, chord_s = 2.0, 2.0
    total = int((intro_s + chord_s * len(chords)) * RATE)
    buf = [[0.0, 0.0] for _ in range(total)]
    # Intro: the first chord's pad alone, then a rising figure.
    pad(buf, 0, [48, 55, 60, 64], intro_s, 0.30)
    for k, m in enumerate([60, 64, 67, 72]):
        pluck(buf, int((1.0 + k * 0.25) * RATE), m, 0.5, 0.25, 0.3 + 0.13 * k)
    # The loop body: each note dies out before the body ends, so the wrap is seamless.
    for c, (bass, arp) in enumerate(chords):
        base = int((intro_s + c * chord_s) * RATE)
        pad(buf, base, [bass, bass + 12], chord_s, 0.22)
        for k in range(8):
            m = arp[k % 4] + (12 if k >= 4 else 0)
            length = 0.45 if c < len(chords) - 1 or k < 6 else 0.25
            pluck(buf, base + int(k * 0.25 * RATE), m, length, 0.28, 0.25 + 0.5 * ((k % 4) / 3.0))
    frames = normalise([(l, r) for l, r in buf], MUSIC_PEAK_DB)
    write_wav(path, frames, 2, lead_ms=0)  # the pad starts from silence by itself
    print(int(intro_s * RATE))


def bell(path):
    n = int(1.6 * RATE)
    partials = [(1.0, 1.0, 2.5), (2.76, 0.45, 4.0), (5.40, 0.25, 6.0), (8.93, 0.12, 9.0)]
    hz = 1046.5
    frames = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.exp(-t * d) * math.sin(2 * math.pi * hz * r * t) for r, a, d in partials)
        frames.append(v * min(1.0, i / 40.0))
    write_wav(path, normalise(frames, EFFECT_PEAK_DB), 1)


def tone(path, hz, seconds):
    n = int(seconds * RATE)
    frames = []
    for i in range(n):
        env = min(1.0, i / 80.0, (n - i) / 200.0)
        v = math.sin(2 * math.pi * hz * i / RATE) * env
        frames.append((v, v))
    write_wav(path, normalise(frames, TONE_PEAK_DB), 2)


def level(src, dst, peak_db):
    with wave.open(src, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2:
        sys.exit(f"{src}: only 16-bit files can be levelled, not {8 * width}-bit")
    samples = [v / 32768.0 for (v,) in struct.iter_unpack("<h", raw)]
    if channels == 2:
        frames = [(samples[i], samples[i + 1]) for i in range(0, len(samples) - 1, 2)]
    else:
        frames = samples
    write_wav(dst, normalise(frames, peak_db), channels, rate)


def murmur(path, seconds):
    rate = 22050
    n = int(seconds * rate)
    frames = []
    for i in range(n):
        t = i / rate
        syllable = 0.5 - 0.5 * math.cos(2 * math.pi * 4.0 * t)
        f0 = 220 + 30 * math.sin(2 * math.pi * 0.7 * t)
        v = sum(math.sin(2 * math.pi * f0 * h * t) / h for h in range(1, 8))
        frames.append(v * syllable * min(1.0, (n - i) / 400.0))
    write_wav(path, normalise(frames, -6.0), 1, rate)


def main(argv):
    if len(argv) < 3 or argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if len(argv) > 1 and argv[1] in ("-h", "--help") else 2
    kind, out = argv[1], argv[2]
    if kind == "music":
        music(out)
    elif kind == "bell":
        bell(out)
    elif kind == "tone" and len(argv) == 5:
        tone(out, float(argv[3]), float(argv[4]))
    elif kind == "level" and len(argv) == 5:
        level(out, argv[3], float(argv[4]))
    elif kind == "murmur" and len(argv) == 4:
        murmur(out, float(argv[3]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
