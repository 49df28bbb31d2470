#!/usr/bin/env python3
"""Writes the binary seeds of the fuzz corpora (small PNGs, WAVs, glTF meshes) into fuzz/corpus/.

Each kind of file the readers take is here once, small, so the fuzzer starts from every branch:
    fuzz/make_seeds.py
"""
import base64
import json
import math
import struct
import wave
import zlib
from pathlib import Path

corpus = Path(__file__).resolve().parent / "corpus"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pngs():
    out = corpus / "png"
    out.mkdir(parents=True, exist_ok=True)
    rgba = [b"".join(bytes((x * 60, y * 60, 128, 255 - x * 40)) for x in range(4)) for y in range(4)]
    (out / "rgba_4x4.png").write_bytes(png(4, 4, 8, 6, rgba))
    rgb = [b"".join(bytes((x * 80, y * 80, 40)) for x in range(3)) for y in range(2)]
    (out / "rgb_3x2.png").write_bytes(png(3, 2, 8, 2, rgb))
    grey16 = [b"".join(struct.pack(">H", x * 20000) for x in range(3)) for _ in range(3)]
    (out / "grey16_3x3.png").write_bytes(png(3, 3, 16, 0, grey16))
    palette = chunk(b"PLTE", bytes((255, 0, 0, 0, 255, 0, 0, 0, 255))) + chunk(b"tRNS", bytes((0, 128)))
    pal_rows = [bytes((0x1B,)), bytes((0x6C,))]  # 2-bit indices, 4 pixels a row
    (out / "palette_4x2.png").write_bytes(png(4, 2, 2, 3, pal_rows, extra=palette))
    (out / "interlaced_5x5.png").write_bytes(png(5, 5, 8, 6, [bytes(20)] * 5, interlace=1))
    grey_alpha = [bytes((x * 100, 200)) for x in range(2)]
    (out / "grey_alpha_1x2.png").write_bytes(png(1, 2, 8, 4, grey_alpha))


def wavs():
    out = corpus / "audio_clip"
    out.mkdir(parents=True, exist_ok=True)
    for name, width, channels, rate in (("pcm16_mono.wav", 2, 1, 22050), ("pcm8_stereo.wav", 1, 2, 8000)):
        with wave.open(str(out / name), "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(width)
            w.setframerate(rate)
            frames = bytearray()
            for i in range(64):
                v = math.sin(i / 4)
                for _ in range(channels):
                    frames += (struct.pack("<h", int(v * 20000)) if width == 2 else bytes((int(128 + v * 100),)))
            w.writeframes(bytes(frames))
    # IEEE float, format 3, with a fact chunk.
    samples = b"".join(struct.pack("<f", math.sin(i / 3)) for i in range(32))
    fmt = struct.pack("<HHIIHH", 3, 1, 11025, 11025 * 4, 4, 32)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, 32) +
            b"data" + struct.pack("<I", len(samples)) + samples)
    (out / "float_mono.wav").write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def gltf(buffer_uri, data, extra_mesh=None):
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    uvs = struct.pack("<6f", 0, 0, 1, 0, 0, 1)
    deltas = struct.pack("<9f", 0, 0, 1, 0, 0, 1, 0, 0, 1)
    indices = struct.pack("<3H", 0, 1, 2) + b"\0\0"
    blob = positions + uvs + deltas + indices
    views = [(0, 36), (36, 24), (60, 36), (96, 6)]
    doc = {
        "asset": {"version": "2.0"},
        "buffers": [{"byteLength": len(blob), "uri": buffer_uri(blob)}],
        "bufferViews": [{"buffer": 0, "byteOffset": o, "byteLength": n} for o, n in views],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
            {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3"},
            {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"},
        ],
        "meshes": [{
            "name": "Tri",
            "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 3, "mode": 4,
                            "targets": [{"POSITION": 2}]}],
            "weights": [0.5],
            "extras": {"targetNames": ["Lift"]},
        }],
    }
    if extra_mesh:
        extra_mesh(doc)
    data.append((doc, blob))
    return json.dumps(doc, indent=1)


def meshes():
    out = corpus / "gltf"
    out.mkdir(parents=True, exist_ok=True)
    embedded = lambda b: "data:application/octet-stream;base64," + base64.b64encode(b).decode()
    kept = []  # what each file holds, for reading
    (out / "triangle_embedded.gltf").write_text(gltf(embedded, kept))

    def unindexed(doc):
        prim = doc["meshes"][0]["primitives"][0]
        del prim["indices"]
        del prim["targets"]
        del doc["meshes"][0]["weights"]
        del doc["meshes"][0]["extras"]
    (out / "triangle_unindexed.gltf").write_text(gltf(embedded, kept, unindexed))
    # The fuzz target puts a 4096-byte buffer.bin beside the input.
    def external(doc):
        doc["buffers"][0] = {"byteLength": 4096, "uri": "buffer.bin"}
    (out / "triangle_bin.gltf").write_text(gltf(embedded, kept, external))


if __name__ == "__main__":
    pngs()
    wavs()
    meshes()
