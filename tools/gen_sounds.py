"""Sounds of the game, all our own synthesis: notes are rendered with numpy, sox adds the room
and sets one loudness, lame encodes the MP3 files under resources/music/."""
import os
import subprocess
import tempfile
import wave

import numpy as np

import common

RATE = 44100
A4 = 440.0
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """'C5', 'F#4' -> Hz."""
    n, octave = name[:-1], int(name[-1])
    return A4 * 2 ** ((NOTE[n] + 12 * (octave - 4) - 9) / 12)


def env(n, attack, decay_rate):
    t = np.arange(n) / RATE
    a = np.minimum(1, t / max(attack, 1e-4))
    return a * np.exp(-t * decay_rate)


def tone(f, dur, kind="bell", vol=1.0):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    if kind == "bell":  # marimba-like: fundamental, a soft fourth partial, quick decay
        w = np.sin(2 * np.pi * f * t) + 0.25 * np.sin(2 * np.pi * f * 4 * t) * np.exp(-t * 18)
        e = env(n, 0.003, 7)
    elif kind == "pluck":
        w = np.sin(2 * np.pi * f * t) + 0.4 * np.sin(2 * np.pi * 2 * f * t) + 0.15 * np.sin(2 * np.pi * 3 * f * t)
        e = env(n, 0.002, 14)
    elif kind == "pad":
        w = sum(np.sin(2 * np.pi * f * d * t) for d in (1.0, 1.003, 0.997)) / 3
        e = np.minimum(1, t / 0.25) * np.minimum(1, (dur - t) / 0.3).clip(0, 1)
    elif kind == "bass":
        w = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 2 * f * t)
        e = env(n, 0.005, 3.5)
    elif kind == "square":
        w = np.sign(np.sin(2 * np.pi * f * t)) * 0.5
        e = env(n, 0.002, 10)
    elif kind == "saw":
        w = 2 * ((f * t) % 1) - 1
        w = np.convolve(w, np.ones(8) / 8, mode="same")  # soften the edge
        e = np.minimum(1, t / 0.01) * np.minimum(1, (dur - t) / 0.05).clip(0, 1)
    else:
        raise ValueError(kind)
    return w * e * vol


def sweep(f0, f1, dur, vol=1.0):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    f = f0 * (f1 / f0) ** (t / dur)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(ph) * env(n, 0.003, 6) * vol


def seq(events, length=None):
    """events: (start seconds, samples). Mixes them into one buffer."""
    end = max(int(s * RATE) + len(x) for s, x in events)
    n = int(length * RATE) if length else end
    out = np.zeros(max(n, end))
    for s, x in events:
        i = int(s * RATE)
        out[i:i + len(x)] += x
    return out


def write_wav(path, x):
    x = np.clip(x / (np.abs(x).max() + 1e-9) * 0.9, -1, 1)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((x * 32767).astype("<i2").tobytes())


def finish(name, x, tmp, reverb=30, bitrate=64, peak=-3.0):
    raw = os.path.join(tmp, name + "_raw.wav")
    done = os.path.join(tmp, name + ".wav")
    write_wav(raw, x)
    # a small room, a clean tail, and every effect at the same peak level
    subprocess.run(["sox", "-R", raw, done, "gain", "-6", "reverb", str(reverb), "50", "60", "gain", "-n", str(peak)], check=True)
    out = common.res("music", name + ".mp3")
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), "--resample", "44.1",
                    done, out], check=True)


def effects(tmp):
    fx = {
        "combo0": tone(freq("E6"), 0.18, "pluck"),
        "combo1": tone(freq("A6"), 0.18, "pluck"),
        "sound_readygo": seq([(0.0, tone(freq("A5"), 0.35, "bell")), (0.45, tone(freq("E6"), 0.5, "bell")),
                              (0.45, tone(freq("A6"), 0.5, "bell", 0.6))]),
        "sound_time_out": seq([(i * 0.22, tone(880, 0.12, "square", 0.6)) for i in range(3)]),
        "sound_gameover": seq([(i * 0.32, tone(freq(n), 0.34 if i < 3 else 0.9, "saw", 0.5))
                               for i, n in enumerate(["G4", "F#4", "F4", "E4"])]),
        "sound_cheers": seq([(i * 0.09, tone(freq(n), 0.6, "bell")) for i, n in
                             enumerate(["C5", "E5", "G5", "C6", "E6", "G6", "C7"])]
                            + [(0.7, tone(freq(n), 0.9, "bell", 0.7)) for n in ("C6", "E6", "G6")]),
        "sound_succ": seq([(0.0, tone(freq("G5"), 0.25, "pluck")), (0.12, tone(freq("C6"), 0.25, "pluck")),
                           (0.24, tone(freq("E6"), 0.25, "pluck")), (0.36, tone(freq("G6"), 0.8, "bell")),
                           (0.36, tone(freq("C6"), 0.8, "bell", 0.6))]),
        "sound_fail": seq([(0.0, tone(freq("E5"), 0.3, "bell")), (0.25, tone(freq("C5"), 0.3, "bell")),
                           (0.5, tone(freq("A4"), 0.7, "bell"))]),
        "sound_award": seq([(0.0, tone(freq("B5"), 0.12, "square", 0.5)), (0.08, tone(freq("E6"), 0.5, "square", 0.5)),
                            (0.08, sweep(2000, 4000, 0.3, 0.2))]),
        "sound_new_record": seq([(0.0, tone(freq("C5"), 0.2, "saw", 0.4)), (0.15, tone(freq("C5"), 0.2, "saw", 0.4)),
                                 (0.3, tone(freq("G5"), 0.7, "saw", 0.4)), (0.3, tone(freq("E5"), 0.7, "saw", 0.3)),
                                 (0.3, tone(freq("C6"), 0.9, "bell", 0.8))]),
    }
    chords = [["C6", "E6", "G6"], ["D6", "F#6", "A6"], ["E6", "G#6", "B6"], ["F6", "A6", "C7", "F7"]]
    for level, notes in enumerate(chords, start=1):
        fx["sound_comb%d" % level] = seq([(i * 0.07, tone(freq(n), 0.6 + 0.1 * level, "bell")) for i, n in enumerate(notes)]
                                         + [(0.0, sweep(600 * level, 1800 * level, 0.25, 0.3))])
    for name, x in fx.items():
        finish(name, x, tmp)


def music(tmp):
    """32 s at 120 beats a minute: 16 bars of a sunny I-vi-IV-V in C, rendered around a circle so
    the reverb tail of the end runs into the beginning and the loop has no seam."""
    beat = 0.5
    bars = 16
    length = bars * 4 * beat
    prog = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    bass = ["C3", "A2", "F2", "G2"]
    melody_a = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5"]
    melody_b = ["C5", "E5", "G5", "C6", "B5", "G5", "A5", "G5"]
    ev = []
    for bar in range(bars):
        c = bar % 4
        t0 = bar * 4 * beat
        ev.append((t0, tone(freq(bass[c]), 1.8, "bass", 0.55)))
        ev.append((t0 + 2 * beat, tone(freq(bass[c]), 0.9, "bass", 0.4)))
        for n in prog[c]:
            ev.append((t0, tone(freq(n), 4 * beat, "pad", 0.16)))
        for k in range(4):  # off-beat plucks of the chord
            ev.append((t0 + k * beat + beat / 2, tone(freq(prog[c][k % 3][:-1] + "5"), 0.3, "pluck", 0.18)))
        mel = melody_a if (bar // 4) % 2 == 0 else melody_b
        if bar % 4 != 3:
            for k in range(4):
                note = mel[(bar % 2) * 4 + k]
                ev.append((t0 + k * beat, tone(freq(note), beat * 0.95, "bell", 0.42)))
        else:
            ev.append((t0, tone(freq(mel[0]), 2 * beat, "bell", 0.42)))
    n = int(length * RATE)
    buf = np.zeros(n + RATE * 3)
    for s, x in ev:
        i = int(s * RATE)
        buf[i:i + len(x)] += x
    loop = buf[:n].copy()
    loop[:len(buf) - n] += buf[n:]  # wrap the tails round to the start
    # sox's reverb on two copies; the second copy is the steady-state loop
    twice = np.concatenate([loop, loop])
    raw = os.path.join(tmp, "music_raw.wav")
    rev = os.path.join(tmp, "music_rev.wav")
    write_wav(raw, twice)
    subprocess.run(["sox", "-R", raw, rev, "gain", "-6", "reverb", "40", "50", "70", "gain", "-n", "-4"], check=True)
    with wave.open(rev) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), "<i2")
    steady = data[n:2 * n]
    out = os.path.join(tmp, "music_menu.wav")
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(steady.tobytes())
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "80", out, common.res("music", "music_menu.mp3")],
                   check=True)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        effects(tmp)
        music(tmp)


if __name__ == "__main__":
    main()
