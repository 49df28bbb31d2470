"""The wardrobe categories (content/data/categories/*.json), kept in step with the heroine's holders.

Every garment and colour variant that a holder of content/templates/heroine/Chick.json can show is
one item of its category, with its material and an icon made from its own mesh and texture. Unlocks
are stored as list positions, so items are only ever appended: the ledger
(tools/heroine/category_ledger.json) records which item sits at each position, and the check fails
when a category and its holder disagree or an item has left its position.
"""
import json
import os

from . import garments, icons

CATEGORIES = "content/data/categories"
LEDGER = "tools/heroine/category_ledger.json"
TEMPLATE = "content/templates/heroine/Chick.json"
MATERIALS = "content/materials/heroine"
HOLDERS = ("dresses", "pants", "skirts", "shirts", "shoes", "hair")  # category name = holder name

# Locks of appended items, in turn: free, coins (price) or video. Mixed so that neighbours differ.
LOCK_CYCLE = (None, 45, "video", None, 70, 30, "video", None, 95, 120, "video", 55)


def _Json(path):
    with open(path) as f:
        return json.loads("\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//")))


def Holders(root):
    """{holder: [child mesh names in order]} from the heroine's template."""
    found = {}

    def walk(o):
        if o.get("name") in HOLDERS and "children" in o and all("components" in c for c in o["children"]):
            found[o["name"]] = [c["name"] for c in o["children"]]
        for c in o.get("children", []):
            walk(c)
    walk(_Json(os.path.join(root, TEMPLATE)))
    return found


def Variants(root, mesh):
    """The materials that dress one mesh: its own first, then its colour variants by palette name."""
    names = [mesh] + [f"{mesh}_{p}" for p in sorted(garments.PALETTES)]
    return [n for n in names if os.path.exists(os.path.join(root, MATERIALS, n + ".json"))]


def Available(root, holder, meshes):
    """(mesh index, material) of every item the holder can show: each mesh in its own colours, then
    every colour variant, mesh by mesh."""
    firsts = [(i, m) for i, m in enumerate(meshes)]
    variants = [(i, v) for i, m in enumerate(meshes) for v in Variants(root, m)[1:]]
    return firsts + variants


def _Identity(item, meshes):
    """The material an item shows: its own, or (authored without one) its mesh's first."""
    mat = item.get("material")
    if mat:
        return mat.split(":", 1)[-1].split("/")[-1]
    i = item.get("indexOfMesh", -1)
    return meshes[i] if 0 <= i < len(meshes) else None


def _Item(index, material, lock, default=False):
    item = {"indexOfMesh": index, "isDefault": default, "Locked": lock is not None, "lockType": 0, "coins": 0}
    if isinstance(lock, int):
        item["lockType"], item["coins"] = 1, lock
    item["material"] = f"material:heroine/{material}"
    item["icon"] = f"sprite:heroine/icons/{material}"
    return item


def _Write(path, name, items):
    lines = ",\n".join("    " + json.dumps(i) for i in items)
    with open(path, "w") as f:
        f.write(f"// The {name} (made by tools/make_heroine.py from the heroine's holders; items are only ever\n"
                f"// appended, since stored unlocks name positions).\n"
                f'{{\n  "type": "Category",\n  "items": [\n{lines}\n  ]\n}}\n')


def WriteAll(root, out=None):
    """Appends every missing item, fills in materials and icons, rewrites the ledger. Never moves an item."""
    holders = Holders(root)
    ledger_path = os.path.join(root, LEDGER)
    ledger = _Json(ledger_path) if os.path.exists(ledger_path) else {}
    for name in HOLDERS:
        meshes = holders[name]
        path = os.path.join(root, CATEGORIES, name + ".json")
        items = _Json(path)["items"] if os.path.exists(path) else []
        have = []
        for item in items:
            ident = _Identity(item, meshes)
            item["material"] = f"material:heroine/{ident}"
            item["icon"] = f"sprite:heroine/icons/{ident}"
            have.append(ident)
        for index, material in [m for m in Available(root, name, meshes) if m[1] not in have]:
            items.append(_Item(index, material, LOCK_CYCLE[len(items) % len(LOCK_CYCLE)], not items))
            have.append(material)
        _Write(path, name, items)
        ledger[name] = have
        for mesh_index, material in [(it["indexOfMesh"], _Identity(it, meshes)) for it in items]:
            rel = icons.Rel(material)
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(icons.IconSvg(root, icons.Layers(meshes[mesh_index], material, name == "hair"), name == "hair"))
        if out is not None:
            out.append(f"{CATEGORIES}/{name}.json")
    with open(ledger_path, "w") as f:
        f.write(json.dumps(ledger, indent=1) + "\n")


def Problems(root):
    """Every way a category can disagree with its holder, its ledger or its icons."""
    problems = []
    holders = Holders(root)
    ledger = _Json(os.path.join(root, LEDGER))
    for name in HOLDERS:
        where = f"{CATEGORIES}/{name}.json"
        meshes = holders.get(name)
        if meshes is None:
            problems.append(f"{TEMPLATE}: no holder \"{name}\" for {where}")
            continue
        items = _Json(os.path.join(root, where)).get("items", [])
        if not items:
            problems.append(f"{where}: a category needs at least one item")
            continue
        seen = []
        for pos, item in enumerate(items):
            at = f"{where}: item {pos}"
            index = item.get("indexOfMesh", -1)
            if not 0 <= index < len(meshes):
                problems.append(f"{at}: indexOfMesh {index}, but holder \"{name}\" has {len(meshes)} meshes")
                continue
            ident = _Identity(item, meshes)
            if ident not in Variants(root, meshes[index]):
                problems.append(f"{at}: material {ident} does not dress mesh {index} ({meshes[index]})")
            if item.get("icon") != f"sprite:heroine/icons/{ident}":
                problems.append(f"{at}: icon {item.get('icon')!r} is not the icon of {ident}")
            if item.get("Locked") and item.get("lockType") == 1 and item.get("coins", 0) <= 0:
                problems.append(f"{at}: locked for coins with no price")
            if ident in seen:
                problems.append(f"{at}: {ident} is listed twice")
            seen.append(ident)
        for _, material in Available(root, name, meshes):
            if material not in seen:
                problems.append(f"{where}: {material} is not an item; run tools/make_heroine.py to append it")
        recorded = ledger.get(name, [])
        for pos, ident in enumerate(recorded):
            now = seen[pos] if pos < len(seen) else None
            if now != ident:
                problems.append(f"{where}: position {pos} held {ident} and now holds {now}; stored unlocks name "
                                f"positions, so items may only be appended")
        if len(seen) != len(recorded):
            problems.append(f"{LEDGER}: {name} records {len(recorded)} of {len(seen)} items; run tools/make_heroine.py")
    problems += IconProblems(root, holders)
    return problems


def IconProblems(root, holders):
    problems = []
    for name in HOLDERS:
        meshes = holders.get(name, [])
        for item in _Json(os.path.join(root, CATEGORIES, name + ".json")).get("items", []):
            index = item.get("indexOfMesh", -1)
            if not 0 <= index < len(meshes):
                continue
            material = _Identity(item, meshes)
            rel = icons.Rel(material)
            try:
                fresh = icons.IconSvg(root, icons.Layers(meshes[index], material, name == "hair"), name == "hair")
            except (OSError, ValueError) as e:
                problems.append(f"{rel}: cannot be made ({e})")
                continue
            path = os.path.join(root, rel)
            if not os.path.exists(path):
                problems.append(f"{rel}: missing; run tools/make_heroine.py")
                continue
            with open(path) as f:
                if f.read() != fresh:
                    problems.append(f"{rel}: differs from its mesh and texture; run tools/make_heroine.py")
    return problems
