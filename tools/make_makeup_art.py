#!/usr/bin/env python3
"""The make-up salon's interface art: category icons, the list's tools and swatches, choice icons
cropped from the heroine's own textures (so an icon always shows what the choice puts on), the hint hand.

    python3 tools/make_makeup_art.py

Writes content/art/ui/makeup/*.svg; deterministic, so a rerun changes nothing.
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "art", "ui", "makeup")
HEROINE = os.path.join(ROOT, "content", "art", "heroine")
INK = "#5B2A5E"

SHADOW = ('<filter id="shadow" x="-20%" y="-20%" width="140%" height="150%"><feGaussianBlur in="SourceAlpha" '
          'stdDeviation="2"/><feOffset dy="2.5" result="blur"/><feFlood flood-color="#5B2A5E" flood-opacity="0.3"/>'
          '<feComposite in2="blur" operator="in"/><feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>'
          '</filter>')


def Write(name, body, w=96, h=96, defs="", comment=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} -->\n  <defs>{SHADOW}{defs}</defs>\n  <g filter="url(#shadow)">{body}</g>\n</svg>\n')
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def Crop(name, source, box, size=96, comment="", round_=False):
    """An icon cut from a heroine texture: its drawing with the view box narrowed to `box` (and clipped
    to a disc with a rim when `round_`)."""
    with open(os.path.join(HEROINE, source + ".svg")) as f:
        src = f.read()
    inner = re.sub(r"^.*?<svg[^>]*>", "", src, count=1, flags=re.S)
    inner = re.sub(r"<!--.*?-->", "", inner, flags=re.S)
    inner = inner.rsplit("</svg>", 1)[0]
    x, y, w, h = box
    if round_:
        cx, cy, r = x + w / 2, y + h / 2, w / 2 - 1
        inner = (f'<clipPath id="disc"><circle cx="{cx}" cy="{cy}" r="{r}"/></clipPath>'
                 f'<g clip-path="url(#disc)">{inner}</g>'
                 f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{INK}" stroke-width="{w / 40:.2f}"/>')
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="{x} {y} {w} {h}">\n'
            f'<!-- {comment} -->\n{inner}</svg>\n')
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def Icons():
    s = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
    # Category icons, each on the category disc of ui/category_button.
    Write("cat_eye_shadow",
          f'<rect x="14" y="26" width="68" height="46" rx="12" fill="#F6E3F0" {s}/>'
          f'<circle cx="32" cy="44" r="9" fill="#C9A0E8" {s}/><circle cx="52" cy="44" r="9" fill="#F29CC0" {s}/>'
          f'<circle cx="32" cy="62" r="0" fill="none"/><circle cx="70" cy="44" r="7" fill="#E8C4A0" {s}/>'
          f'<rect x="24" y="58" width="48" height="8" rx="4" fill="#FFFFFF" {s}/>',
          comment="Eye shadow: an open palette of three pans.")
    Write("cat_lipstick",
          f'<path d="M38 36 L38 22 C38 16 52 12 58 18 L58 36 Z" fill="#E0307A" {s}/>'
          f'<rect x="34" y="36" width="28" height="14" rx="3" fill="#FFE08A" {s}/>'
          f'<rect x="31" y="50" width="34" height="34" rx="6" fill="#B89AE0" {s}/>'
          f'<path d="M41 56 L41 78" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" opacity="0.7"/>',
          comment="Lipstick: a raised pink bullet in a lilac case.")
    Write("cat_blush",
          f'<circle cx="48" cy="50" r="32" fill="#FFF4E6" {s}/><circle cx="48" cy="50" r="22" fill="#F7A5B8" {s}/>'
          f'<path d="M36 44 C40 38 48 36 54 38" stroke="#FFFFFF" stroke-width="4" fill="none" stroke-linecap="round"/>',
          comment="Blush: a round compact with a rosy pan.")
    Write("cat_eye_liner",
          f'<path d="M20 76 L64 22 L74 30 L30 84 Z" fill="#B89AE0" {s}/><path d="M64 22 L72 12 L82 20 L74 30 Z" '
          f'fill="#2E1236" {s}/><path d="M16 86 L20 76 L30 84 Z" fill="#2E1236" {s}/>',
          comment="Eye liner: a liner pencil.")
    Write("cat_eyebrows",
          f'<path d="M14 58 C26 36 56 30 82 44 L80 52 C58 42 32 46 20 62 Z" fill="#6A3358" {s}/>',
          comment="Eyebrows: one arched brow.")
    Write("cat_eye_lashes",
          f'<path d="M14 58 C30 40 66 40 82 58 C66 70 30 70 14 58 Z" fill="#FFFFFF" {s}/>'
          f'<circle cx="48" cy="57" r="9" fill="#3FB0A6" {s}/>'
          + "".join(f'<path d="M{x} {46 + abs(x - 48) // 6} L{x + (x - 48) // 4} {30 + abs(x - 48) // 3}" {s} fill="none"/>'
                    for x in (26, 37, 48, 59, 70)),
          comment="Eye lashes: an eye with long lashes.")
    Write("cat_lip_gloss",
          f'<path d="M22 60 C30 44 40 44 48 50 C56 44 66 44 74 60 C64 74 32 74 22 60 Z" fill="#F06FA0" {s}/>'
          f'<path d="M22 60 C40 62 56 62 74 60" {s} fill="none"/>'
          f'<path d="M34 54 C38 51 42 51 44 53" stroke="#FFFFFF" stroke-width="4" fill="none" stroke-linecap="round"/>'
          f'<path d="M70 20 L73 28 L81 31 L73 34 L70 42 L67 34 L59 31 L67 28 Z" fill="#FFE08A" {s}/>',
          comment="Lip gloss: shiny lips and a sparkle.")
    Write("cat_eye_color",
          f'<circle cx="48" cy="50" r="32" fill="#FFFFFF" {s}/><circle cx="48" cy="50" r="20" fill="#4E8FE0" {s}/>'
          f'<circle cx="48" cy="50" r="9" fill="#2E1236"/><circle cx="41" cy="42" r="5" fill="#FFFFFF"/>',
          comment="Eye colour: an iris.")
    Write("cat_face_paint",
          f'<path d="M48 50 C36 26 14 30 20 48 C24 60 40 58 48 50 C56 58 72 60 76 48 C82 30 60 26 48 50 Z" '
          f'fill="#C9B2F0" {s}/><path d="M48 50 C40 64 28 72 34 80 C40 84 46 70 48 50 C50 70 56 84 62 80 C68 72 '
          f'56 64 48 50 Z" fill="#F29CC0" {s}/><path d="M48 40 L48 66" {s}/>',
          comment="Face paint: a butterfly.")

    # The list's tools: parts that the salon tints with the choice's colour are white.
    Write("brush_handle",
          f'<g transform="rotate(14 40 64)"><path d="M27 58 H53 L50 72 H30 Z" fill="#FFE08A" {s}/>'
          f'<path d="M31 71 H49 L45 120 A5 5 0 0 1 35 120 Z" fill="#B89AE0" {s}/></g>',
          w=80, h=128, comment="The brush of a list entry without its tip (the tip is tinted apart).")
    Write("brush_tip",
          f'<g transform="rotate(14 40 64)"><path d="M26 58 C20 40 28 20 40 12 C52 20 60 40 54 58 Z" '
          f'fill="#FFFFFF" {s}/><path d="M34 48 C32 38 35 28 40 22" fill="none" stroke="#FFFFFF" '
          f'stroke-width="3" stroke-linecap="round" opacity="0.5"/></g>',
          w=80, h=128, comment="The brush tip, white so the choice's colour tints it.")
    Write("lipstick_case",
          f'<rect x="20" y="60" width="40" height="14" rx="3" fill="#FFE08A" {s}/>'
          f'<rect x="16" y="74" width="48" height="48" rx="7" fill="#B89AE0" {s}/>'
          f'<path d="M26 82 L26 114" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" opacity="0.6"/>',
          w=80, h=128, comment="A lipstick case, the bullet drawn apart.")
    Write("lipstick_bullet",
          f'<path d="M24 62 L24 30 C24 20 48 10 56 22 L56 62 Z" fill="#FFFFFF" {s}/>'
          f'<path d="M31 56 L31 32" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.6"/>',
          w=80, h=128, comment="A lipstick bullet, white so the choice's colour tints it.")
    Write("swatch",
          f'<circle cx="32" cy="32" r="26" fill="#FFFFFF" {s}/>'
          f'<path d="M18 26 C22 18 30 14 38 15" stroke="#FFFFFF" stroke-width="4" fill="none" '
          f'stroke-linecap="round" opacity="0.55"/>',
          w=64, h=64, comment="A round pan of colour, tinted with the choice's colour.")
    Write("pan_rim",
          f'<circle cx="32" cy="32" r="29" fill="none" stroke="#FFF4E6" stroke-width="5"/>'
          f'<circle cx="32" cy="32" r="31" fill="none" stroke="{INK}" stroke-width="2"/>',
          w=64, h=64, comment="The rim around a pan.")
    Write("remover",
          f'<ellipse cx="48" cy="54" rx="34" ry="24" fill="#FFFFFF" {s}/>'
          f'<ellipse cx="48" cy="50" rx="24" ry="14" fill="#FDEAF2" stroke="#F4B9CF" stroke-width="2"/>'
          f'<path d="M70 18 L72 24 L78 26 L72 28 L70 34 L68 28 L62 26 L68 24 Z" fill="#9FD8F0" {s}/>',
          comment="The make-up remover: a cotton pad.")
    # The tutorial hand: a pointing hand that shows the gesture.
    Write("hint_hand",
          f'<path d="M40 14 C40 8 50 8 50 14 L50 50 L52 36 C52 30 62 30 62 36 L62 52 L64 42 C64 36 74 36 74 42 '
          f'L74 56 L76 50 C76 44 86 44 86 50 L86 78 C86 96 74 108 58 108 L52 108 C40 108 32 100 26 90 L14 68 '
          f'C10 60 20 54 26 60 L40 76 Z" fill="#FFF4E6" {s}/>'
          f'<path d="M50 50 L50 64 M62 52 L62 64 M74 56 L74 66" {s} fill="none"/>',
          w=100, h=116, comment="The tutorial hand, pointing: it shows the gesture.")


def Choices():
    for name in ("blonde", "bold", "dark", "soft", "straight", "thin"):
        Crop("brow_" + name, "eyebrows_" + name, (230, 124, 64, 34), comment=f"Icon: the {name} eyebrows, left brow.")
    s = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
    # Lashes: an eye with the style's lashes (how many, how long, how far they sweep out).
    for name, count, length, flick in (("natural", 5, 10, 0), ("long", 6, 18, 2), ("doll", 9, 20, 0),
                                       ("wing", 6, 12, 14)):
        lashes = ""
        for i in range(count):
            t = i / (count - 1)
            x = 22 + t * 52
            y = 56 - 14 * (1 - (2 * t - 1) ** 2)
            lean = (t - 0.5) * 14 + (flick * t * t)
            ln = length + (flick * t * t * 1.2)
            lashes += (f'<path d="M{x:.1f} {y:.1f} Q{x + lean / 2:.1f} {y - ln * 0.7:.1f} {x + lean:.1f} '
                       f'{y - ln:.1f}" {s} fill="none"/>')
        Write("lash_" + name,
              f'<path d="M14 60 C30 38 66 38 82 60 C66 74 30 74 14 60 Z" fill="#FFFFFF" {s}/>'
              f'<circle cx="48" cy="60" r="10" fill="#7E4068" {s}/><circle cx="45" cy="57" r="3" fill="#FFFFFF"/>'
              + lashes, comment=f"Icon: the {name} lashes.")
    for name in ("blue", "brown", "green", "grey", "hazel", "pink", "teal", "violet"):
        Crop("eye_" + name, "eyes_" + name, (238, 173, 48, 48), comment=f"Icon: the {name} iris.",
             round_=True)
    for name, box in (("butterfly", (120, 500, 190, 190)), ("flowers", (110, 500, 190, 190)),
                      ("hearts", (110, 500, 190, 190)), ("stars", (420, 480, 200, 200))):
        Crop("paint_" + name, "makeup/face_paint_" + name, box, comment=f"Icon: the {name} face paint.")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    Icons()
    Choices()
