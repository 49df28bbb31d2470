"""Writes every output of the heroine generator under a repository root."""
import json
import re
import os

from . import art_body, art_face_parts, face_layout, garments, gltf, hair, makeup_overlays, mesh_face, template
from . import figure as F
from .layout import AlphaBox, CulledGrid, MeshBuilder, RenderAlpha, Svg

MESHES, ART, MATERIALS = "content/meshes/heroine", "content/art/heroine", "content/materials/heroine"


class Out:
    def __init__(self, root):
        self.root = root
        self.written = []

    def Path(self, rel):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.written.append(rel)
        return path

    def Text(self, rel, text):
        with open(self.Path(rel), "w") as f:
            f.write(text)

    def Json(self, rel, value, comment=None):
        text = json.dumps(value, indent=1)
        # short lists of numbers or names on one line
        text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
        if comment:
            text = f"// {comment}\n{text}"
        self.Text(rel, text + "\n")

    def Material(self, name, texture, colour=(1, 1, 1, 1)):
        self.Json(f"{MATERIALS}/{name}.json", {"texture": f"texture:heroine/{texture}", "color": list(colour)})

    def Mesh(self, name, primitives, targets=()):
        gltf.Write(self.Path(f"{MESHES}/{name}.gltf"), name, primitives, targets)


def WriteFace(out):
    out.Text(f"{ART}/face.svg", art_body.FaceTextureSvg())
    skin, _ = mesh_face.HeadAndBodyPrimitive()
    out.Mesh("chick_body01", [skin, mesh_face.LashPrimitive()], ("smile", "eyesClosed"))
    out.Material("body_skin", "face")
    for name in art_face_parts.LASHES:
        out.Text(f"{ART}/lashes_{name}.svg", art_face_parts.LashesSvg(name))
        out.Material(f"lashes_{name}", f"lashes_{name}")
    out.Mesh("chick_eyes", [mesh_face.EyesPrimitive()])
    for name in art_face_parts.EYE_COLOURS:
        out.Text(f"{ART}/eyes_{name}.svg", art_face_parts.EyesSvg(name))
        out.Material(f"eyes_{name}", f"eyes_{name}")
    out.Mesh("chick_eyebrows", [mesh_face.BrowsPrimitive()])
    for name in art_face_parts.BROW_STYLES:
        out.Text(f"{ART}/eyebrows_{name}.svg", art_face_parts.BrowsSvg(name))
        out.Material(f"eyebrows_{name}", f"eyebrows_{name}")
    WriteSymmetry(out)


def WriteSymmetry(out):
    """Her midline (through the mouth) on the face and brow textures, in texels from the left edge:
    the line the salon's mirror brush repeats each stroke across."""
    mid = F.MOUTH[0]
    brows_width = int(F.BROW_BOX[2] * 4)
    for name, width, x in (("face", F.TEX, F.HeadTexel(mid, 0)[0]),
                           ("eyebrows", brows_width, (mid - F.BROW_BOX[0]) * brows_width / F.BROW_BOX[2])):
        out.Json(f"content/data/heroine/{name}_symmetry.json", {"type": "TextureSymmetry", "width": width, "symmetryX": x},
                 f"The vertical line the {name} texture mirrors across (made by tools/make_heroine.py).")


def WriteFaceRegions(out):
    """The layout, then one mask and one region picture per group of it (read back from the file, so
    an edited layout gives matching masks on the next run)."""
    out.Text(f"{ART}/face_layout.svg", face_layout.LayoutSvg())
    with open(os.path.join(out.root, ART, "face_layout.svg")) as f:
        layout = f.read()
    for ident in face_layout.REGIONS:
        out.Text(f"{ART}/masks/{ident}.svg", face_layout.MaskSvg(layout, ident))
        out.Text(f"{ART}/regions/{ident}.svg", face_layout.RegionSvg(layout, ident))
    origin = makeup_overlays.PlacementOrigin(face_layout.MaskSvg(layout, "face_paint"))
    out.Text(f"{ART}/makeup/lips_pattern.svg", makeup_overlays.LipsPattern(origin))
    out.Text(f"{ART}/makeup/lip_gloss.svg", makeup_overlays.LipGloss(origin))
    for name in makeup_overlays.FACE_PAINTS:
        out.Text(f"{ART}/makeup/face_paint_{name}.svg", makeup_overlays.FacePaint(origin, name))
    shadow_origin = makeup_overlays.PlacementOrigin(face_layout.MaskSvg(layout, "eye_shadow_pattern"))
    out.Text(f"{ART}/makeup/eye_shadow_pattern.svg", makeup_overlays.EyeShadowPattern())
    return origin, shadow_origin


GARMENT_SCALE = 1.5  # texels per design px
GARMENT_CELL = 20.0  # mesh grid, design px (coarse: every layer maps its texture flat)


def WritePiece(out, name, palettes, draw, wrap, defs_of, scale, cell=GARMENT_CELL):
    """One mesh shaped to the piece's art, and a texture and material per palette (first = default).
    Returns the names of the materials written."""
    first = wrap(draw(palettes[0]))
    box = AlphaBox(first, defs_of(palettes[0]), pad=6, step=int(cell))
    w, h = int(box[2]), int(box[3])
    alpha = RenderAlpha(Svg(w, h, box, first, defs_of(palettes[0])), w, h)
    builder = MeshBuilder()
    CulledGrid(builder, alpha, box, cell, lambda x, y: ((x - box[0]) / box[2], (y - box[1]) / box[3]), tag=name)
    out.Mesh(name, [builder.Primitive()])
    materials = []
    for i, palette in enumerate(palettes):
        tex = name if i == 0 else f"{name}_{palette}"
        art = first if i == 0 else wrap(draw(palette))
        out.Text(f"{ART}/{tex}.svg", Svg(int(round(w * scale)), int(round(h * scale)), box, art, defs_of(palette)))
        out.Material(tex, tex)
        materials.append(tex)
    return materials


def WriteGarments(out):
    slots = {}
    for slot, make in garments.SLOTS.items():
        slots[slot] = []
        for name, (palettes, draw) in make().items():
            mats = WritePiece(out, name, palettes, lambda p, draw=draw: draw(garments.PALETTES[p]), art_body.BodyTransform,
                              lambda p: garments.Gradient("g", garments.PALETTES[p]), GARMENT_SCALE)
            slots[slot].append((name, mats))
    return slots


HAIR_SCALE = 1.6


def WriteHair(out):
    """Each hairstyle: a front mesh (the holder's child) and a back mesh (its child "back")."""
    styles = []
    for name, (colour, front, back) in hair.Styles().items():
        c = hair.COLOURS[colour]
        for part, draw in ((name, front), (f"{name}_back", back)):
            WritePiece(out, part, [colour], lambda p, draw=draw: draw(c), lambda svg: svg,
                       lambda p: hair.Defs(colour), HAIR_SCALE)
        styles.append(name)
    return styles


def WriteAll(root):
    out = Out(root)
    WriteFace(out)
    origins = WriteFaceRegions(out)
    print("make_heroine: placement texels (x, row from the top): face paint %s, eye shadow %s" % origins)
    slots = WriteGarments(out)
    styles = WriteHair(out)
    out.Json("content/templates/heroine/Chick.json", template.Chick(slots, styles),
             "The heroine: body, brows, eyes and six garment holders (made by tools/make_heroine.py).")
    out.Json("content/animators/heroine/chick.json", template.ChickAnimator(),
             "The heroine breathes; the photo shoot's \"shootingStart\" adds a gentle sway.")
    out.Json("content/animators/heroine/blink.json", template.BlinkAnimator(),
             "The heroine blinks (blend shape 1 of her body); \"Blinking\" off leaves the lids to the game.")
    return out.written
