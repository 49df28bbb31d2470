"""The heroine's template (content/templates/heroine/Chick.json) and her animators."""
from . import layout as L

DEFAULTS = {"dresses": "dress01", "shoes": "shoes01", "hair": "hair01"}  # what she wears when a scene says nothing
HOLDER_Z = {"dresses": L.Z_DRESSES, "pants": L.Z_PANTS, "skirts": L.Z_SKIRTS, "shirts": L.Z_SHIRTS,
            "shoes": L.Z_SHOES, "hair": L.Z_HAIR}


def _Mesh(name, material, active, z=None, children=None):
    o = {"name": name, "active": active}
    if z is not None:
        o["transform"] = {"position": [0, 0, round(z, 4)]}
    o["components"] = [{"type": "MeshFilter", "mesh": f"mesh:heroine/{name}"},
                       {"type": "MeshRenderer", "materials": [f"material:heroine/{material}"], "sortingOrder": 0}]
    if children:
        o["children"] = children
    return o


def _Part(name, mesh, material, z, collider=False):
    """A face part with its own mesh; the brows carry a collider for their painter."""
    components = [{"type": "MeshFilter", "mesh": f"mesh:heroine/{mesh}"},
                  {"type": "MeshRenderer", "materials": [f"material:heroine/{material}"], "sortingOrder": 0}]
    if collider:
        components.append({"type": "MeshCollider", "sharedMesh": f"mesh:heroine/{mesh}"})
    return {"name": name, "transform": {"position": [0, 0, z]}, "components": components}


def Chick(slots, hair_styles):
    """slots: {holder: [(mesh name, [material names])]}; hair_styles: [mesh names]."""
    holders = []
    for holder in ("dresses", "pants", "skirts", "shirts", "shoes", "hair"):
        if holder == "hair":
            kids = [_Mesh(n, n, n == DEFAULTS.get("hair"),
                          children=[_Mesh(f"{n}_back", f"{n}_back", True, L.Z_HAIR_BACK - L.Z_HAIR) | {"name": "back"}])
                    for n in hair_styles]
        else:
            kids = [_Mesh(n, mats[0], n == DEFAULTS.get(holder)) for n, mats in slots[holder]]
        holders.append({"name": holder, "transform": {"position": [0, 0, HOLDER_Z[holder]]}, "children": kids})
    body = {
        "name": "chick_body01",
        "transform": {"position": [0, 0, L.Z_BODY]},
        "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": "mesh:heroine/chick_body01",
             "materials": ["material:heroine/body_skin", "material:heroine/lashes_natural"],
             "sortingOrder": 0, "blendShapeWeights": [0, 0]},
            {"type": "MeshCollider", "sharedMesh": "mesh:heroine/chick_body01"},
            {"type": "Animator", "controller": "animator:heroine/blink"},
        ],
    }
    brows = _Part("chick_eyebrows", "chick_eyebrows", "eyebrows_soft", L.Z_EYEBROWS, collider=True)
    eyes = _Part("chickEYEs01", "chick_eyes", "eyes_violet", L.Z_EYES)
    mesh_group = {"name": "grp_chickMesh", "children": [body, brows, eyes] + holders}
    return {
        "name": "ChickHolder",
        "children": [{
            "name": "AnimationHolder",
            "children": [{
                "name": "chick_dressUp",
                "components": [{"type": "Animator", "controller": "animator:heroine/chick"}],
                "children": [{"name": "grp_CHICK_CTRL", "children": [mesh_group]}],
            }],
        }],
    }


BREATH = "grp_CHICK_CTRL/grp_chickMesh"


def _Breathing(length):
    half = length / 2
    return {"path": BREATH, "property": "scale",
            "keys": [{"t": 0, "value": [1, 1, 1], "ease": "inOut"},
                     {"t": half, "value": [1.006, 1.011, 1], "ease": "inOut"},
                     {"t": length, "value": [1, 1, 1]}]}


def ChickAnimator():
    """Breathing while she stands; a gentle sway once the photo shoot starts ("shootingStart")."""
    return {
        "parameters": [{"name": "shootingStart", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 3.2, "loop": True, "tracks": [_Breathing(3.2)]},
            {"name": "Shooting", "length": 3.2, "loop": True, "tracks": [
                _Breathing(3.2),
                {"path": "grp_CHICK_CTRL", "property": "rotation",
                 "keys": [{"t": 0, "value": 0, "ease": "inOut"}, {"t": 0.8, "value": 1.6, "ease": "inOut"},
                          {"t": 2.4, "value": -1.6, "ease": "inOut"}, {"t": 3.2, "value": 0}]},
            ]},
        ],
        "transitions": [{"from": "Any", "to": "Shooting", "conditions": [{"param": "shootingStart", "mode": "if"}]}],
    }


BLINK_TRACK = "SkinnedMeshRenderer.blendShapeWeights[1]"


def BlinkAnimator():
    """A blink every few seconds (a double blink now and then). "Blinking" off leaves the lids to the
    game, e.g. while make-up closes her eyes."""
    def blink(t):
        # shut for 40 ms, so that every frame rate shows the lids fully closed at least once
        return [{"t": round(t, 3), "value": 0, "ease": "in"}, {"t": round(t + 0.06, 3), "value": 100},
                {"t": round(t + 0.10, 3), "value": 100, "ease": "out"}, {"t": round(t + 0.19, 3), "value": 0}]
    keys = [{"t": 0, "value": 0}] + blink(2.6) + blink(5.9) + blink(6.25) + [{"t": 7.0, "value": 0}]
    return {
        "parameters": [{"name": "Blinking", "type": "bool", "default": True}],
        "defaultState": "Blink",
        "states": [
            {"name": "Blink", "length": 7.0, "loop": True, "tracks": [{"property": BLINK_TRACK, "keys": keys}]},
            {"name": "Still", "length": 0.1},
        ],
        "transitions": [
            {"from": "Blink", "to": "Still", "conditions": [{"param": "Blinking", "mode": "ifNot"}]},
            {"from": "Still", "to": "Blink", "conditions": [{"param": "Blinking", "mode": "if"}]},
        ],
    }
