#!/usr/bin/env python3
"""Makes the game's sounds with sox and espeak-ng: effects, the background tune and the heroine's
phrases, written as small mono Ogg files under content/sounds/.

    tools/make_sounds.py [--out content/sounds] [--only sfx|music|voice]

The files are committed; run this only to change them. Everything is synthesised here, so the same
tools give the same sounds on any machine (Debian: sox libsox-fmt-all espeak-ng).
"""
import argparse
import array
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

RATE = 22050
OGG_QUALITY = "3"
# Loudness targets (RMS dBFS) so effects, music and voice sit together; no peak above PEAK_DB.
SFX_RMS_DB = -18.0
MUSIC_RMS_DB = -21.0
VOICE_RMS_DB = -18.0
PEAK_DB = -1.5

work = ""


def sox(*args):
    subprocess.run(["sox", "-V1", *map(str, args)], check=True)


def tmp(name):
    return os.path.join(work, name)


_count = 0


def fresh(stem="t"):
    global _count
    _count += 1
    return tmp("%s%04d.wav" % (stem, _count))


def freq(note):
    """'C5', 'F#4', 'Bb3' -> Hz (A4 = 440)."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", note)
    semis = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[m.group(1)]
    semis += {"#": 1, "b": -1, "": 0}[m.group(2)]
    semis += (int(m.group(3)) - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


def stats(path):
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        if ":" in line:
            key, _, value = line.partition(":")
            try:
                values[key.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    return values


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def level(src, target_rms_db):
    """Gain to bring `src` to the loudness target without going over the peak limit."""
    s = stats(src)
    peak = max(s["Maximum amplitude"], -s["Minimum amplitude"])
    return min(target_rms_db - db(s["RMS     amplitude"]), PEAK_DB - db(peak))


def publish(src, dest, target_rms_db):
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    gain = level(src, target_rms_db)
    sox(src, "-r", RATE, "-c", 1, "-C", OGG_QUALITY, dest, "gain", "%.2f" % gain)
    s = stats(dest)
    print("%-34s %5.2f s  rms %6.1f dB  peak %6.1f dB" % (
        os.path.relpath(dest), s["Length (seconds)"], db(s["RMS     amplitude"]),
        db(max(s["Maximum amplitude"], -s["Minimum amplitude"]))))


def fade(kind, attack, seconds, release):
    """sox's fade with the release shortened to fit after the attack."""
    return ("fade", kind, attack, "%.4f" % seconds, "%.4f" % max(0.0, min(release, seconds - attack)))


def synth(seconds, *tones, fx=()):
    """One sox synth call; `tones` are what follows the length, `fx` the effects after it."""
    out = fresh()
    sox("-n", "-r", RATE, "-c", 1, out, "synth", "%.4f" % seconds, *tones, *fx)
    return out


def silence(seconds):
    return synth(seconds, "sine", 0, fx=("vol", 0))


def mix(parts):
    """Mixes (file, start seconds, gain dB) at their places; the result is as long as the longest."""
    placed = []
    for path, start, gain in parts:
        out = fresh("m")
        sox(path, out, "pad", "%.4f" % start, "0", "vol", "%.2fdB" % gain)
        placed.append(out)
    if len(placed) == 1:
        return placed[0]
    out = fresh("mix")
    # -m divides by the input count; undo that so the gains above mean what they say.
    sox("-m", *[a for p in placed for a in ("-v", 1, p)], out)
    return out


def concat(paths):
    out = fresh("cat")
    sox(*paths, out)
    return out


# ---------------------------------------------------------------------------------------------
# Effects

def bell(note, seconds, bright=0.35):
    f = freq(note) if isinstance(note, str) else note
    return synth(seconds, "sine", "%.2f" % f, "sine", "mix", "%.2f" % (f * 2.0), "sine", "mix", "%.2f" % (f * 3.01),
                 fx=("vol", 0.6, *fade("q", 0.004, seconds, seconds - 0.006),
                     "treble", "%.1f" % (bright * 10), "lowpass", 7000))


def plink(note, seconds):
    f = freq(note) if isinstance(note, str) else note
    return synth(seconds, "pluck", "%.2f" % f, fx=(*fade("q", 0.002, seconds, seconds * 0.8), "lowpass", 6000))


def noise_burst(seconds, low, high, fade_out=None):
    return synth(seconds, "pinknoise", fx=("sinc", "%d-%d" % (low, high),
                                           *fade("q", 0.002, seconds, fade_out or seconds * 0.9)))


def make_sfx(out):
    def put(name, path):
        publish(path, os.path.join(out, "sfx", name + ".ogg"), SFX_RMS_DB)

    # An ordinary button: a short round "pip" that rises.
    put("button_click", mix([
        (synth(0.07, "sine", "900-1500", fx=fade("q", 0.002, 0.07, 0.055)), 0, 0),
        (noise_burst(0.012, 2000, 6000), 0, -16),
        (silence(0.12), 0, 0),
    ]))
    # Dress-up and hair: two bright plucks, like a hanger tapped on a rail.
    put("dressup_click", mix([
        (plink("G5", 0.22), 0, 0),
        (plink("D6", 0.25), 0.055, -2),
        (bell("D7", 0.18), 0.055, -16),
    ]))
    # Make-up: a soft bubble "boop" with a little wobble.
    put("makeup_click", mix([
        (synth(0.11, "sine", "420-980", fx=("tremolo", 38, 40, *fade("q", 0.004, 0.11, 0.08))), 0, 0),
        (synth(0.06, "sine", "1300-1700", fx=fade("q", 0.002, 0.06, 0.05)), 0.06, -10),
        (silence(0.16), 0, 0),
    ]))
    # Kiss: a lip smack (falling chirp and a breath of noise) and a tiny sparkle after it.
    put("kiss", mix([
        (synth(0.05, "sine", "2200-500", fx=fade("q", 0.001, 0.05, 0.04)), 0, -2),
        (noise_burst(0.06, 800, 4000), 0.005, -8),
        (synth(0.09, "sine", "600-300", fx=fade("q", 0.003, 0.09, 0.07)), 0.04, -6),
        (bell("E7", 0.35), 0.12, -14),
        (bell("B7", 0.3), 0.2, -17),
    ]))

    # Completion jingles, each a step happier than the last.
    put("complete1", mix([(bell(n, 0.45), 0.09 * i, -2 * (i == 0)) for i, n in enumerate(["C6", "E6", "G6"])]
                         + [(silence(0.7), 0, 0)]))
    notes2 = ["C6", "E6", "G6", "C7"]
    put("complete2", mix([(bell(n, 0.4), 0.085 * i, -1) for i, n in enumerate(notes2)]
                         + [(plink(n, 0.9), 0.34, -6) for n in ["C5", "E5", "G5"]]
                         + [(silence(1.25), 0, 0)]))
    notes3 = ["G5", "C6", "E6", "G6", "C7", "E7"]
    put("complete3", mix([(bell(n, 0.35), 0.075 * i, -1) for i, n in enumerate(notes3)]
                         + [(plink(n, 1.3), 0.48, -4) for n in ["C5", "E5", "G5", "C6"]]
                         + [(bell(n, 0.9), 0.48, -9) for n in ["C7", "G7"]]
                         + [(bell(n, 0.25), 0.8 + 0.06 * i, -16) for i, n in enumerate(["G7", "E7", "C8", "G7", "E8"])]
                         + [(silence(1.8), 0, 0)]))

    # Camera shutter: the click of the blade and the clack of the mirror.
    put("camera_shutter", mix([
        (noise_burst(0.018, 2500, 9000), 0, 0),
        (synth(0.03, "sine", "180-70", fx=fade("q", 0.001, 0.03, 0.025)), 0.002, -8),
        (noise_burst(0.04, 1200, 7000), 0.075, -3),
        (synth(0.04, "sine", "140-60", fx=fade("q", 0.001, 0.04, 0.035)), 0.077, -9),
        (silence(0.2), 0, 0),
    ]))
    # Camera change: a quick swish and a two-note blip.
    put("camera_change", mix([
        (synth(0.2, "pinknoise", fx=("sinc", "600-3500", *fade("h", 0.1, 0.2, 0.1))), 0, -10),
        (bell("A5", 0.1), 0.05, -3),
        (bell("E6", 0.16), 0.12, -3),
        (silence(0.32), 0, 0),
    ]))
    # Coins: a little cascade of bright two-note dings.
    coin = lambda a, b: mix([
        (synth(0.07, "square", "%.2f" % freq(a), fx=("lowpass", 3500, *fade("q", 0.002, 0.07, 0.01))), 0, -6),
        (synth(0.35, "square", "%.2f" % freq(b), fx=("lowpass", 4000, *fade("q", 0.002, 0.35, 0.33))), 0.07, -6),
    ])
    put("coins", mix([(coin("B5", "E6"), 0, 0), (coin("C#6", "F#6"), 0.12, -3), (coin("D#6", "G#6"), 0.24, -5),
                      (silence(0.75), 0, 0)]))
    # Failure: three soft falling notes and a sighing slide, sad but still friendly.
    def wah(note, seconds, slide=0):
        f = freq(note)
        tone = "%.2f-%.2f" % (f, f * 2 ** (-slide / 12.0)) if slide else "%.2f" % f
        return synth(seconds, "triangle", tone, "sine", "mix", tone,
                     fx=("tremolo", 6, 25, "lowpass", 1800, *fade("q", 0.02, seconds, seconds * 0.5)))
    put("failure", mix([(wah("G4", 0.26), 0, 0), (wah("F#4", 0.26), 0.26, 0), (wah("F4", 0.26), 0.52, 0),
                        (wah("E4", 0.85, slide=2), 0.78, 0)]))


# ---------------------------------------------------------------------------------------------
# Background tune: 16 bars of 4/4 at 120 beats a minute (32 s) in C major, I-vi-IV-V and a bridge.

BPM = 120
EIGHTH = 60.0 / BPM / 2
BAR = 8 * EIGHTH

CHORDS = ["C", "Am", "F", "G", "C", "Am", "F", "G",
          "F", "G", "Em", "Am", "F", "G", "C", "G"]
TRIADS = {"C": ["C4", "E4", "G4"], "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"],
          "G": ["G3", "B3", "D4"], "Em": ["E3", "G3", "B3"]}
BASS = {"C": ("C3", "G2"), "Am": ("A2", "E2"), "F": ("F2", "C3"), "G": ("G2", "D3"), "Em": ("E2", "B2")}
# Melody: (note, length in eighths) per bar, "r" for a rest; each bar adds up to 8.
MELODY = [
    [("E5", 2), ("G5", 2), ("C6", 2), ("G5", 2)],
    [("A5", 3), ("G5", 1), ("E5", 2), ("C5", 2)],
    [("F5", 2), ("A5", 2), ("C6", 3), ("A5", 1)],
    [("G5", 3), ("F5", 1), ("E5", 2), ("D5", 2)],
    [("E5", 2), ("G5", 2), ("C6", 2), ("D6", 2)],
    [("E6", 3), ("D6", 1), ("C6", 2), ("A5", 2)],
    [("A5", 2), ("C6", 2), ("F5", 2), ("A5", 2)],
    [("G5", 3), ("A5", 1), ("B5", 2), ("D6", 2)],
    [("C6", 3), ("A5", 1), ("F5", 2), ("A5", 2)],
    [("B5", 3), ("G5", 1), ("D5", 2), ("G5", 2)],
    [("G5", 2), ("B5", 2), ("E6", 3), ("D6", 1)],
    [("C6", 4), ("A5", 2), ("r", 2)],
    [("A5", 1), ("A5", 1), ("C6", 2), ("D6", 2), ("C6", 2)],
    [("B5", 2), ("D6", 2), ("G5", 2), ("B5", 2)],
    [("C6", 4), ("G5", 2), ("E5", 2)],
    [("G5", 3), ("F5", 1), ("E5", 2), ("D5", 2)],
]

_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def lead_note(note, eighths):
    """Melody voice: a plucked tone with a soft sine body, decaying inside its own slot."""
    seconds = eighths * EIGHTH
    if note == "r":
        return cached(("rest", eighths), lambda: silence(seconds))
    f = freq(note)
    return cached(("lead", note, eighths), lambda: synth(
        seconds, "pluck", "%.2f" % f, "sine", "mix", "%.2f" % f,
        fx=("vol", 0.8, *fade("q", 0.005, seconds, min(seconds - 0.01, 0.5)), "lowpass", 5000)))


def pad_bar(chord):
    notes = TRIADS[chord]
    tones = []
    for i, n in enumerate(notes):
        tones += ["triangle"] + ([] if i == 0 else ["mix"]) + ["%.2f" % freq(n)]
    return cached(("pad", chord), lambda: synth(
        BAR, *tones, fx=("lowpass", 1500, "tremolo", 4, 12, *fade("h", 0.12, BAR, 0.4))))


def arp_bar(chord):
    notes = [n[:-1] + str(int(n[-1]) + 1) for n in TRIADS[chord]]  # an octave above the pad
    order = [0, 1, 2, 1, 0, 1, 2, 1]
    return cached(("arp", chord), lambda: concat([cached(("arpnote", notes[i]), lambda i=i: synth(
        EIGHTH, "pluck", "%.2f" % freq(notes[i]), fx=(*fade("q", 0.003, EIGHTH, EIGHTH * 0.7), "lowpass", 4000)))
        for i in order]))


def bass_bar(chord):
    root, fifth = BASS[chord]
    up = root[:-1] + str(int(root[-1]) + 1)

    def tone(note, eighths):
        seconds = eighths * EIGHTH
        f = freq(note)
        return cached(("bass", note, eighths), lambda: synth(
            seconds, "sine", "%.2f" % f, "triangle", "mix", "%.2f" % f, "sine", "mix", "%.2f" % (2 * f),
            fx=("overdrive", 4, "lowpass", 900, *fade("q", 0.008, seconds, seconds * 0.6))))

    return cached(("bassbar", chord), lambda: concat([tone(root, 3), tone(root, 1), tone(fifth, 2), tone(up, 2)]))


def drum_bar():
    kick = synth(0.16, "sine", "130-42", fx=fade("q", 0.002, 0.16, 0.14))
    clap = mix([(noise_burst(0.1, 900, 5000, 0.095), 0, 0), (noise_burst(0.08, 1200, 5000, 0.075), 0.012, -3)])
    shaker = noise_burst(0.035, 6000, 10000)
    parts = [(silence(BAR), 0, 0)]
    for beat in range(4):
        if beat in (0, 2):
            parts.append((kick, beat * 2 * EIGHTH, 0))
        else:
            parts.append((clap, beat * 2 * EIGHTH, -7))
    for e in range(8):
        parts.append((shaker, e * EIGHTH, -13 if e % 2 else -17))
    parts.append((kick, 7 * EIGHTH, -8))  # a pickup kick into the next bar
    out = fresh("drum")
    sox(mix(parts), out, "trim", 0, "%.4f" % BAR)
    return out


def make_music(out):
    lead = concat([lead_note(n, e) for bar in MELODY for n, e in bar])
    pads = concat([pad_bar(c) for c in CHORDS])
    # The sparkly arpeggio joins for the second half, so the repeat does not feel like a copy.
    arps = concat([silence(BAR) if i < 8 else arp_bar(c) for i, c in enumerate(CHORDS)])
    bass = concat([bass_bar(c) for c in CHORDS])
    drums = fresh("drums")
    sox(drum_bar(), drums, "repeat", len(CHORDS) - 1)
    song = mix([(lead, 0, 0), (pads, 0, -13), (arps, 0, -15), (bass, 0, -7), (drums, 0, -7)])
    length = len(CHORDS) * BAR
    # Seamless loop: reverb over two copies, keeping the second, so its start carries the tail
    # of its own end exactly as when the file repeats.
    twice = concat([song, song])
    looped = fresh("loop")
    sox(twice, looped, "treble", 3, "reverb", 30, 50, 60, "trim", "%.4f" % length, "%.4f" % length)
    dest = os.path.join(out, "music", "background.ogg")
    publish(looped, dest, MUSIC_RMS_DB)
    check_seam(dest)


def check_seam(path):
    """The step from the last sample to the first should look like any other step of the tune."""
    raw = subprocess.run(["sox", path, "-t", "s16", "-"], capture_output=True, check=True).stdout
    samples = array.array("h", raw)
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(0, len(samples) - 1, 7))
    typical = steps[len(steps) // 2]
    seam = abs(samples[0] - samples[-1])
    print("%-34s seam step %d, median step %d%s" % ("", seam, typical, "" if seam <= 4 * typical else "  <- CLICK"))


# ---------------------------------------------------------------------------------------------
# The heroine's phrases: espeak-ng's young female variant, lifted and brightened.

PHRASES = {
    "love_it": "Wow, I love it!",
    "so_pretty": "So pretty!",
    "try_this_one": "Let's try this one!",
    "perfect": "Perfect!",
    "nice_choice": "Ooh, nice choice!",
    "fabulous": "I feel fabulous!",
    "so_cute": "This is so cute!",
    "looking_good": "Yay, looking good!",
}
VOICE = "en-us+f4"


def make_voice(out):
    for name, text in PHRASES.items():
        raw = fresh("speech")
        subprocess.run(["espeak-ng", "-v", VOICE, "-p", "72", "-s", "158", "-a", "120", "-w", raw, text],
                       check=True)
        trimmed = fresh("voice")
        # Silence trimmed at both ends so the phrase starts at once.
        sox(raw, "-r", RATE, trimmed, "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%",
            "reverse")
        shaped = fresh("voice")
        # Higher and brighter without speeding up, and a short room so it is not dry.
        seconds = stats(trimmed)["Length (seconds)"]
        sox(trimmed, shaped, "highpass", 160, "pitch", 280, "equalizer", 3000, "1.2q", 3, "treble", 2,
            *fade("q", 0.01, seconds, 0.06), "pad", 0, 0.25, "reverb", 15, 50, 30)
        publish(shaped, os.path.join(out, "voice", name + ".ogg"), VOICE_RMS_DB)


def main():
    global work
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(root, "content", "sounds"))
    parser.add_argument("--only", choices=["sfx", "music", "voice"])
    args = parser.parse_args()
    for tool in ("sox", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit("make_sounds: %s is missing (Debian: apt-get install sox libsox-fmt-all espeak-ng)" % tool)
    work = tempfile.mkdtemp(prefix="make_sounds.")
    try:
        for part, make in (("sfx", make_sfx), ("music", make_music), ("voice", make_voice)):
            if args.only in (None, part):
                make(args.out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
