"""Writes and re-checks the heroine's glTF 2.0 meshes (one mesh per file, buffer embedded).

A primitive is a dict: positions [(x, y, z)], uvs [(u, v)] (glTF: v = 0 is the top of the
image), indices [i, ...] (triangles), targets [[(dx, dy, dz)] per vertex] per blend shape.
"""
import base64
import json
import math
import struct

FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}
SIZES = {FLOAT: 4, USHORT: 2, UINT: 4}
FORMATS = {FLOAT: "f", USHORT: "H", UINT: "I"}


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def Add(self, values, kind, component, target, with_bounds):
        while len(self.data) % 4:
            self.data.append(0)
        flat = [c for v in values for c in v] if kind != "SCALAR" else list(values)
        packed = struct.pack("<%d%s" % (len(flat), FORMATS[component]), *flat)
        self.views.append({"buffer": 0, "byteOffset": len(self.data), "byteLength": len(packed), "target": target})
        self.data += packed
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": len(values), "type": kind}
        if with_bounds:
            n = COMPONENTS[kind]
            # Bounds as the 32-bit floats that were stored, so a reader's check agrees exactly.
            stored = struct.unpack("<%df" % len(flat), packed) if component == FLOAT else flat
            accessor["min"] = [min(stored[i::n]) for i in range(n)]
            accessor["max"] = [max(stored[i::n]) for i in range(n)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def Write(path, name, primitives, target_names=(), weights=None):
    buf = _Buffer()
    out_prims = []
    for prim in primitives:
        count = len(prim["positions"])
        if len(prim["uvs"]) != count:
            raise ValueError(f"{name}: {len(prim['uvs'])} texture coordinates for {count} vertices")
        if len(prim.get("targets", [])) != len(target_names):
            raise ValueError(f"{name}: every primitive needs one delta list per blend shape")
        index_type = USHORT if count < 65536 else UINT
        p = {
            "attributes": {
                "POSITION": buf.Add(prim["positions"], "VEC3", FLOAT, ARRAY_BUFFER, True),
                "TEXCOORD_0": buf.Add(prim["uvs"], "VEC2", FLOAT, ARRAY_BUFFER, False),
            },
            "indices": buf.Add(prim["indices"], "SCALAR", index_type, ELEMENT_ARRAY_BUFFER, True),
            "mode": 4,
        }
        if target_names:
            p["targets"] = [{"POSITION": buf.Add(t, "VEC3", FLOAT, ARRAY_BUFFER, True)} for t in prim["targets"]]
        out_prims.append(p)
    mesh = {"name": name, "primitives": out_prims}
    if target_names:
        mesh["weights"] = list(weights or [0.0] * len(target_names))
        mesh["extras"] = {"targetNames": list(target_names)}
    doc = {
        "asset": {"version": "2.0", "generator": "tools/make_heroine.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [mesh],
        "buffers": [{"byteLength": len(buf.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode()}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def _Read(doc, blob, index, problems, what):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = COMPONENTS[acc["type"]]
    size = SIZES[acc["componentType"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    length = acc["count"] * n * size
    if start + length > view.get("byteOffset", 0) + view["byteLength"] or start + length > len(blob):
        problems.append(f"{what}: accessor {index} runs past its buffer view")
        return []
    flat = struct.unpack_from("<%d%s" % (acc["count"] * n, FORMATS[acc["componentType"]]), blob, start)
    if "min" in acc:
        for i in range(n):
            column = flat[i::n]
            if column and (min(column) < acc["min"][i] or max(column) > acc["max"][i]):
                problems.append(f"{what}: accessor {index} leaves its min/max")
    if acc["componentType"] == FLOAT and any(math.isnan(v) or math.isinf(v) for v in flat):
        problems.append(f"{what}: accessor {index} holds a NaN or infinity")
    return [flat[i:i + n] for i in range(0, len(flat), n)] if n > 1 else list(flat)


def Check(path):
    """Problems found in a written file: bounds, index ranges, blend shape sizes, uv range."""
    problems = []
    with open(path) as f:
        doc = json.load(f)
    uri = doc["buffers"][0]["uri"]
    blob = base64.b64decode(uri.split(",", 1)[1])
    if len(blob) != doc["buffers"][0]["byteLength"]:
        problems.append(f"{path}: buffer length differs from byteLength")
    mesh = doc["meshes"][0]
    names = mesh.get("extras", {}).get("targetNames", [])
    for pi, prim in enumerate(mesh["primitives"]):
        what = f"{path} primitive {pi}"
        positions = _Read(doc, blob, prim["attributes"]["POSITION"], problems, what)
        uvs = _Read(doc, blob, prim["attributes"]["TEXCOORD_0"], problems, what)
        indices = _Read(doc, blob, prim["indices"], problems, what)
        if len(uvs) != len(positions):
            problems.append(f"{what}: {len(uvs)} uvs for {len(positions)} vertices")
        if any(not (0 <= c <= 1) for uv in uvs for c in uv):
            problems.append(f"{what}: texture coordinate outside 0..1")
        if len(indices) % 3 or not indices:
            problems.append(f"{what}: {len(indices)} indices is not a whole number of triangles")
        if any(i >= len(positions) for i in indices):
            problems.append(f"{what}: index out of range ({max(indices)} >= {len(positions)})")
        targets = prim.get("targets", [])
        if len(targets) != len(names):
            problems.append(f"{what}: {len(targets)} blend shapes, {len(names)} names")
        for ti, target in enumerate(targets):
            if len(_Read(doc, blob, target["POSITION"], problems, what)) != len(positions):
                problems.append(f"{what}: blend shape {ti} does not match the vertex count")
    if names and len(mesh.get("weights", [])) != len(names):
        problems.append(f"{path}: {len(mesh.get('weights', []))} default weights for {len(names)} blend shapes")
    return problems
