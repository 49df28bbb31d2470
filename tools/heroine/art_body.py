"""The face texture: head and body art in design space, placed into the atlas of figure.py."""
from . import figure as F
from .layout import OUTLINE

SKIN, SKIN_SHADE, SKIN_DEEP = "#FFDCCB", "#F5BFA9", "#EBA996"
BLUSH = "#F7A8C4"

DEFS = """
<radialGradient id="faceSkin" cx="0.5" cy="0.42" r="0.62">
  <stop offset="0" stop-color="#FFEDE2"/><stop offset="0.72" stop-color="#FFDDCC"/><stop offset="1" stop-color="#F7C6B1"/>
</radialGradient>
<radialGradient id="blush" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#F58FB4" stop-opacity="0.62"/><stop offset="0.6" stop-color="#F7A8C4" stop-opacity="0.38"/>
  <stop offset="1" stop-color="#F7A8C4" stop-opacity="0"/>
</radialGradient>
<linearGradient id="foreheadShade" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#EFAE99" stop-opacity="0.75"/><stop offset="1" stop-color="#EFAE99" stop-opacity="0"/>
</linearGradient>
<linearGradient id="lidShade" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#F4B3C3" stop-opacity="0"/><stop offset="1" stop-color="#EC9DB6" stop-opacity="0.3"/>
</linearGradient>
<linearGradient id="lips" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#E27893"/><stop offset="1" stop-color="#EE93A9"/>
</linearGradient>
<linearGradient id="leotard" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#E3D6FA"/><stop offset="1" stop-color="#C3ADEE"/>
</linearGradient>
<linearGradient id="shorts" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#BDEFDB"/><stop offset="1" stop-color="#94D9BE"/>
</linearGradient>
"""

TORSO = ("M284 268 L284 320 C284 333 270 338 254 341 C240 343 230 348 228 360 C227 372 236 386 242 398 "
         "C248 420 256 440 262 458 C256 474 250 490 250 508 C252 528 276 537 300 537 C324 537 348 528 350 508 "
         "C350 490 344 474 338 458 C344 440 352 420 358 398 C364 386 373 372 372 360 C370 348 360 343 346 341 "
         "C330 338 316 333 316 320 L316 268 Z")
ARM = ("M241 345 C226 345 218 356 217 372 C215 400 213 430 211 462 C209 490 207 510 207 528 "
       "C201 536 199 551 203 561 C207 570 219 572 224 565 C227 561 231 556 230 549 C229 543 226 538 225 530 "
       "C228 508 231 488 234 462 C237 436 241 412 243 392 C246 372 249 354 241 345 Z")
LEG = ("M252 502 C249 540 252 575 256 610 C259 640 262 660 262 682 C262 706 266 730 269 752 "
       "L290 752 C291 730 293 704 294 682 C294 656 296 630 298 602 C299 572 300 548 300 530 Z")
FOOT = "M268 746 C262 755 258 767 262 774 C267 781 288 781 292 773 C294 765 292 754 291 746 Z"
MIRROR = 'transform="translate(600 0) scale(-1 1)"'


def Mirrored(path):
    """The path reflected about her centre line (absolute commands with x y pairs only)."""
    import re
    nums = iter(re.findall(r"[A-Za-z]|-?[0-9.]+", path))
    out = []
    for token in nums:
        if token.isalpha():
            out.append(token)
        else:
            out.append(f"{600 - float(token):g} {next(nums)}")
    return " ".join(out)


# The body is drawn a little shorter than she stands: stretched about the feet, so the neck is short
# and the legs long. Garments are drawn in the same body space and get the same stretch.
BODY_STRETCH = 1.043


def BodyTransform(svg):
    return f'<g transform="matrix(1 0 0 {BODY_STRETCH} 0 {780 * (1 - BODY_STRETCH):.3f})">{svg}</g>'


def Limb(path, ident):
    """A skin shape with a soft shade inside its edge and the plum outline."""
    return (f'<clipPath id="{ident}"><path d="{path}"/></clipPath>'
            f'<path d="{path}" fill="{SKIN}"/>'
            f'<path d="{path}" fill="none" stroke="{SKIN_SHADE}" stroke-width="9" clip-path="url(#{ident})" opacity="0.75"/>'
            f'<path d="{path}" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')


def BodyArt():
    legs = (Limb(LEG, "legL") + f'<g {MIRROR}>{Limb(LEG, "legR")}</g>'
            + Limb(FOOT, "footL") + f'<g {MIRROR}>{Limb(FOOT, "footR")}</g>')
    details = (f'<g fill="none" stroke="{SKIN_DEEP}" stroke-width="2" stroke-linecap="round">'
               '<path d="M268 668 C273 672 281 672 286 668"/><path d="M314 668 C319 672 327 672 332 668"/>'
               '<path d="M268 770 L270 774 M276 773 L277 777"/>'
               '<path d="M332 770 L330 774 M324 773 L323 777"/></g>')
    torso = Limb(TORSO, "torso")
    neck_shade = ('<clipPath id="neckClip"><path d="' + TORSO + '"/></clipPath>'
                  f'<ellipse cx="300" cy="282" rx="20" ry="18" fill="{SKIN_SHADE}" clip-path="url(#neckClip)"/>')
    collar = (f'<g fill="none" stroke="{SKIN_DEEP}" stroke-width="2" stroke-linecap="round" opacity="0.8">'
              '<path d="M272 352 C280 356 288 356 294 354"/><path d="M328 352 C320 356 312 356 306 354"/></g>')
    # a lilac camisole and mint shorts, so she is dressed when a holder is empty
    cami = ("M246 380 C262 374 280 377 300 377 C320 377 338 374 354 380 C352 410 346 436 339 458 "
            "C344 474 350 490 350 506 L250 506 C250 490 256 474 261 458 C254 436 248 410 246 380 Z")
    shorts = ("M250 500 L350 500 C352 518 353 534 354 552 C336 557 314 556 302 542 L298 542 "
              "C286 556 264 557 246 552 C247 534 248 518 250 500 Z")
    inner = (f'<path d="{shorts}" fill="url(#shorts)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="{cami}" fill="url(#leotard)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             '<path d="M247 382 C262 376 280 379 300 379 C320 379 338 376 353 382" fill="none" '
             'stroke="#FFFFFF" stroke-width="3" stroke-dasharray="1 5" stroke-linecap="round"/>'
             '<path d="M300 510 L300 540" stroke="#7CC5A8" stroke-width="2"/>')
    # two clips: a mirrored path winds the other way, and overlapping opposite windings would cancel
    clothes = (f'<clipPath id="wearClip"><path d="{TORSO}"/><path d="{LEG}"/></clipPath>'
               f'<clipPath id="wearClipR"><path d="{Mirrored(LEG)}"/></clipPath>'
               f'<g clip-path="url(#wearClip)">{inner}</g><g clip-path="url(#wearClipR)">{inner}</g>'
               f'<path d="M292 392 C295 388 299 390 300 393 C301 390 305 388 308 392 C308 397 302 400 300 403 '
               f'C298 400 292 397 292 392 Z" fill="#F7A8C4" stroke="{OUTLINE}" stroke-width="1.5"/>')
    arms = (Limb(ARM, "armL") + f'<g {MIRROR}>{Limb(ARM, "armR")}</g>'
            + f'<g fill="none" stroke="{SKIN_DEEP}" stroke-width="1.8" stroke-linecap="round">'
            '<path d="M211 548 C213 552 214 556 214 561"/><path d="M389 548 C387 552 386 556 386 561"/>'
            '<path d="M224 548 C222 552 222 556 224 559"/><path d="M376 548 C378 552 378 556 376 559"/></g>')
    return BodyTransform(legs + details + torso + neck_shade + collar + clothes + arms)


def EyeDetails(eye):
    """Lid shading, the liner band with its small wing, and the lower lash line."""
    e = eye
    lid = e.Band(lambda x: e.Crease(x) - 7 * e.Taper(x), e.Upper)
    liner = e.Band(e.LinerTop, lambda x: e.Upper(x) + 1.5)
    ox = e.cx + e.side * e.rx
    wx, wy = e.WingTip()
    wing = F.Poly([(ox - e.side * 6, e.Upper(ox - e.side * 6) - 3.2), (wx, wy), (ox + e.side * 0.3, e.cy - 3),
                   (ox - e.side * 1.5, e.cy - 5)])
    x0 = e.cx - e.side * e.rx * 0.55
    lower = e.Band(lambda x: e.Lower(x) - 0.5, lambda x: e.Lower(x) + 1.8 * e.Taper(x),
                   x0=min(x0, ox), x1=max(x0, ox))
    inner_x = e.cx - e.side * e.rx
    inner = (f'<path d="M{inner_x + e.side * 1.5:.1f} {e.cy - 6:.1f} Q{inner_x - e.side * 1.2:.1f} {e.cy:.1f} '
             f'{inner_x + e.side * 2:.1f} {e.cy + 7:.1f}" fill="none" stroke="{OUTLINE}" stroke-width="1.6" '
             'stroke-linecap="round" opacity="0.7"/>')
    crease = e.Band(lambda x: e.Crease(x) - 2.2 * e.Taper(x), lambda x: e.Crease(x) - 0.6 * e.Taper(x),
                    x0=e.cx - e.rx * 0.75, x1=e.cx + e.rx * 0.75)
    return (f'<path d="{lid}" fill="url(#lidShade)"/>'
            f'<path d="{crease}" fill="#D98FA5" opacity="0.55"/>'
            f'<path d="{liner}" fill="{OUTLINE}"/>'
            f'<path d="{lower}" fill="{OUTLINE}" opacity="0.55"/>' + inner)


def HeadArt():
    face = F.FACE_PATH_P
    ears = (f'<g stroke="{OUTLINE}" stroke-width="3" fill="#FFD9C7">'
            '<ellipse cx="213.5" cy="198" rx="11.5" ry="17.5"/><ellipse cx="386.5" cy="198" rx="11.5" ry="17.5"/></g>'
            f'<g fill="none" stroke="{SKIN_DEEP}" stroke-width="2" stroke-linecap="round">'
            '<path d="M210 190 C214 192 216 198 214 206"/><path d="M390 190 C386 192 384 198 386 206"/></g>'
            f'<g fill="#A8E6CF" stroke="{OUTLINE}" stroke-width="2"><circle cx="212" cy="219" r="4.2"/>'
            '<circle cx="388" cy="219" r="4.2"/></g>')
    face_fill = (f'<g transform="{F.FACE_TRANSFORM}"><clipPath id="faceClip"><path d="{face}"/></clipPath>'
                 f'<path d="{face}" fill="url(#faceSkin)"/>'
                 '<g clip-path="url(#faceClip)">'
                 '<rect x="100" y="100" width="220" height="75" fill="url(#foreheadShade)"/>'
                 f'<path d="{face}" fill="none" stroke="{SKIN_SHADE}" stroke-width="10" opacity="0.6"/></g>'
                 f'<path d="{face}" fill="none" stroke="{OUTLINE}" stroke-width="3.4" stroke-linejoin="round"/></g>')
    cheeks = "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#blush)"/>' for cx, cy, rx, ry in F.CHEEKS)
    sparkle = ('<g fill="#FFFFFF" opacity="0.85"><ellipse cx="246" cy="228" rx="3" ry="1.8"/>'
               '<ellipse cx="340" cy="228" rx="3" ry="1.8"/></g>')
    nose = (f'<path d="M297 233 C299 236.5 302 236.5 304 234" fill="none" stroke="#D9937E" stroke-width="2.2" '
            'stroke-linecap="round"/><ellipse cx="301" cy="229" rx="2" ry="1.4" fill="#FFF3EC" opacity="0.9"/>')
    mouth = (f'<path d="{F.LIPS_PATH}" fill="url(#lips)" stroke="{OUTLINE}" stroke-width="1.8" stroke-linejoin="round"/>'
             f'<path d="{F.MOUTH_OPEN}" fill="#B8486A"/><path d="{F.TEETH}" fill="#FFFFFF"/>'
             f'<path d="{F.MOUTH_LINE}" fill="none" stroke="{OUTLINE}" stroke-width="1.8" stroke-linecap="round"/>'
             f'<path d="{F.MOUTH_OPEN}" fill="none" stroke="{OUTLINE}" stroke-width="1.2" stroke-linejoin="round"/>'
             '<path d="M295.5 263.6 C298 264.4 302 264.4 304.5 263.6" fill="none" stroke="#FFC4D3" stroke-width="1.8" '
             'stroke-linecap="round"/>'
             f'<g fill="none" stroke="{OUTLINE}" stroke-width="1.4" stroke-linecap="round" opacity="0.6">'
             '<path d="M281 250.5 L279.5 249"/><path d="M319 250.5 L320.5 249"/></g>')
    eyes = "".join(EyeDetails(e) for e in F.EYES)
    return ears + face_fill + cheeks + sparkle + nose + mouth + eyes


def EyeHolesClip(ident):
    """Clip of the head box with the eye openings cut out (even-odd)."""
    x, y, w, h = F.HEAD_BOX
    holes = " ".join(e.ContourPath() for e in F.EYES)
    return f'<clipPath id="{ident}"><path clip-rule="evenodd" d="M{x} {y} h{w} v{h} h{-w} Z {holes}"/></clipPath>'


def FaceTextureSvg():
    x, y, w, h = F.BODY_BOX
    body = (f'<clipPath id="bodyBox"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>'
            f'<g clip-path="url(#bodyBox)">{BodyArt()}</g>')
    head = EyeHolesClip("headBox") + f'<g clip-path="url(#headBox)">{HeadArt()}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{F.TEX}" height="{F.TEX}" viewBox="0 0 {F.TEX} {F.TEX}">\n'
            f'<!-- The heroine\'s skin and face (made by tools/make_heroine.py): head top left, body right. -->\n'
            f'<defs>{DEFS}</defs>\n{F.BodyGroup(body)}\n{F.HeadGroup(head)}\n</svg>\n')
