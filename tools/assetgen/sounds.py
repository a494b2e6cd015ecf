"""Sound effects (sound/<name>.wav, 16-bit PCM mono at 22050 Hz): the
effects the engine itself plays and the ones the scenario's skills name.
Each is a short synthesis of tones, sweeps and noise bursts."""

import math
import os
import random

from music import write_wav, RATE


def _tone(f0, f1, dur, vol=0.6, shape="sine", decay=6.0):
    n = int(dur * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * t
        ph += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(ph)
        elif shape == "square":
            v = 1.0 if math.sin(ph) >= 0 else -1.0
            v *= 0.5
        else:  # saw
            v = ((ph / (2 * math.pi)) % 1.0) * 2 - 1
            v *= 0.5
        env = min(1.0, i / (0.004 * RATE + 1)) * math.exp(-decay * t)
        out.append(v * env * vol)
    return out


def _noise(dur, vol=0.5, decay=8.0, seed=1, smooth=0.0):
    r = random.Random(seed)
    n = int(dur * RATE)
    out = []
    prev = 0.0
    for i in range(n):
        x = r.random() * 2 - 1
        prev = prev * smooth + x * (1 - smooth)
        t = i / n
        env = min(1.0, i / (0.002 * RATE + 1)) * math.exp(-decay * t)
        out.append(prev * env * vol)
    return out


def _mix(*parts, gap=0.0):
    """Parts given as (offset seconds, samples)."""
    length = max(int(o * RATE) + len(s) for o, s in parts)
    out = [0.0] * length
    for o, s in parts:
        k = int(o * RATE)
        for i, v in enumerate(s):
            out[k + i] += v
    return out


def _seq(*notes, shape="sine", step=0.07, dur=0.12, vol=0.5):
    return _mix(*[(i * step, _tone(f, f, dur, vol, shape)) for i, f in enumerate(notes)])


def effects():
    e = {}
    # Interface.
    e["cursor8"] = _tone(1800, 1800, 0.04, 0.35, "square", 10)
    e["decide1"] = _seq(880, 1320, shape="square", step=0.05, dur=0.08, vol=0.35)
    e["decide2"] = _seq(660, 990, 1320, shape="sine", step=0.06, dur=0.1)
    e["decide3"] = _seq(523, 659, 784, 1047, step=0.09, dur=0.25, vol=0.45)
    e["decide4"] = _seq(1047, 784, shape="square", step=0.06, dur=0.1, vol=0.3)
    e["decide11"] = _seq(440, 330, step=0.12, dur=0.3, vol=0.5)
    e["decide12"] = _seq(784, 988, 1175, 1568, step=0.06, dur=0.18, vol=0.45)
    e["open"] = _tone(400, 900, 0.12, 0.4, "sine", 3)
    e["close"] = _tone(900, 400, 0.12, 0.4, "sine", 3)
    e["change"] = _tone(1200, 1500, 0.05, 0.35, "square", 6)
    e["drag"] = _noise(0.08, 0.3, 10, 3, 0.6)
    e["drop"] = _mix((0, _tone(300, 150, 0.1, 0.6, "sine", 8)), (0, _noise(0.05, 0.2, 20, 4)))
    e["error1"] = _mix((0, _tone(220, 220, 0.12, 0.5, "square", 2)),
                       (0.14, _tone(180, 180, 0.16, 0.5, "square", 3)))
    e["flag"] = _noise(0.25, 0.35, 4, 5, 0.85)
    e["army"] = _mix((0, _noise(0.5, 0.4, 3, 6, 0.9)), (0, _tone(110, 90, 0.5, 0.4, "saw", 3)))
    e["charge"] = _mix((0, _tone(200, 600, 0.3, 0.4, "saw", 2)), (0, _noise(0.3, 0.3, 4, 7, 0.5)))
    e["defense"] = _mix((0, _tone(600, 600, 0.25, 0.3, "square", 5)),
                        (0, _tone(900, 900, 0.25, 0.2, "sine", 5)))
    e["levelup"] = _seq(523, 659, 784, 1047, 1319, step=0.07, dur=0.2, vol=0.4)
    e["break"] = _mix((0, _noise(0.45, 0.7, 6, 8, 0.3)), (0, _tone(90, 40, 0.4, 0.6, "sine", 4)))
    e["scream"] = _mix((0, _tone(520, 260, 0.45, 0.5, "saw", 3)), (0, _noise(0.45, 0.15, 3, 9, 0.7)))
    e["scream_f"] = _tone(900, 500, 0.45, 0.5, "saw", 3)
    e["scream_n"] = _mix((0, _tone(160, 60, 0.5, 0.6, "saw", 2)), (0, _noise(0.5, 0.3, 3, 10, 0.9)))
    # Skills.
    e["slash"] = _noise(0.18, 0.6, 12, 11, 0.2)
    e["heavy"] = _mix((0, _noise(0.25, 0.7, 9, 12, 0.5)), (0, _tone(120, 60, 0.25, 0.6, "sine", 6)))
    e["hit"] = _mix((0, _noise(0.08, 0.7, 20, 13, 0.3)), (0, _tone(200, 100, 0.08, 0.5, "sine", 10)))
    e["bite"] = _mix((0, _noise(0.06, 0.6, 25, 14, 0.1)), (0.07, _noise(0.06, 0.6, 25, 15, 0.1)))
    e["bow"] = _mix((0, _tone(300, 120, 0.15, 0.4, "saw", 10)), (0, _noise(0.2, 0.25, 6, 16, 0.8)))
    e["throw"] = _noise(0.3, 0.4, 3, 17, 0.95)
    e["fire"] = _mix((0, _noise(0.45, 0.5, 4, 18, 0.92)), (0, _tone(180, 120, 0.4, 0.3, "saw", 4)))
    e["ice"] = _seq(2093, 2637, 3136, step=0.04, dur=0.2, vol=0.3)
    e["thunder"] = _mix((0, _noise(0.7, 0.9, 4, 19, 0.2)), (0.05, _noise(0.6, 0.6, 3, 20, 0.95)))
    e["magic"] = _mix((0, _tone(600, 1200, 0.3, 0.35, "sine", 3)),
                      (0.05, _tone(900, 1800, 0.3, 0.2, "sine", 3)))
    e["heal"] = _seq(784, 1047, 1319, 1568, step=0.08, dur=0.3, vol=0.3)
    e["summon"] = _mix((0, _tone(200, 800, 0.6, 0.4, "sine", 2)), (0, _tone(300, 1200, 0.6, 0.2, "sine", 2)))
    e["explosion"] = _mix((0, _noise(0.8, 0.9, 4, 21, 0.6)), (0, _tone(80, 30, 0.7, 0.7, "sine", 3)))
    return e


def write_all(root):
    out = os.path.join(root, "a_default", "sound")
    os.makedirs(out, exist_ok=True)
    for name, samples in effects().items():
        peak = max(1e-6, max(abs(v) for v in samples))
        scale = min(1.0, 0.9 / peak)
        write_wav(os.path.join(out, name + ".wav"),
                  [int(max(-1.0, min(1.0, v * scale)) * 32767) for v in samples])
