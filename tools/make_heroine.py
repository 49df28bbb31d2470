#!/usr/bin/env python3
"""Writes the heroine's content: glTF meshes, texture SVGs, face masks, materials, animators, template.

    python3 tools/make_heroine.py            # from the repository root; needs rsvg-convert
    python3 tools/make_heroine.py --check    # only re-check the committed meshes
    python3 tools/make_heroine.py --categories  # only append new items to the categories, remake icons

Outputs: content/meshes/heroine/*.gltf, content/art/heroine/**.svg, content/materials/heroine/*.json,
content/animators/heroine/*.json, content/templates/heroine/Chick.json, the categories
content/data/categories/*.json with their icons content/art/heroine/icons/*.svg. Every mesh is read back and
checked (accessor bounds, index ranges, blend shape sizes) before the tool reports success.
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from heroine import build  # noqa: E402
from heroine import categories  # noqa: E402
from heroine import checks  # noqa: E402
from heroine import gltf  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.getcwd(), help="repository root (default: the current folder)")
    parser.add_argument("--check", action="store_true", help="only check the meshes already written")
    parser.add_argument("--categories", action="store_true", help="only bring the categories and icons up to date")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.root, "content")):
        print(f"make_heroine: {args.root} has no content/ folder; run from the repository root", file=sys.stderr)
        return 1
    if not args.check and not args.categories:
        build.WriteAll(args.root)
    if not args.check:
        categories.WriteAll(args.root)
    meshes = sorted(glob.glob(os.path.join(args.root, "content/meshes/heroine/*.gltf")))
    problems = [p for m in meshes for p in gltf.Check(m)]
    if meshes:
        problems += checks.All(args.root) + categories.Problems(args.root)
    for p in problems:
        print("make_heroine:", p, file=sys.stderr)
    if not meshes:
        print("make_heroine: no meshes under content/meshes/heroine", file=sys.stderr)
        return 1
    print(f"make_heroine: {len(meshes)} meshes, the template's references, the categories and icons, the masks and rays at the lips and shut eyes checked"
          + (", problems above" if problems else ", all sound"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
