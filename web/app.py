#!/usr/bin/env python3
"""Makes the browser build an installable app: icons, the web manifest and the service worker.

    web/app.py PAGE_DIR

The build runs it after linking the page; PAGE_DIR holds that page (plumage.html, .js, .wasm, .data)
and RSVG_CONVERT may name the SVG baker. The service worker names its cache
after a hash of every file it keeps, so a new build always fills a new cache. It is written last:
a browser that sees it finds every file it lists already in place.
"""
import copy
import hashlib
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_SVG = os.path.join(HERE, '..', 'packaging', 'plumage.svg')
WORKER_TEMPLATE = os.path.join(HERE, 'service_worker.js')
SVG = '{http://www.w3.org/2000/svg}'

# The home screen's wall, behind the status bar and the launch screen.
THEME_COLOUR = '#FDE6EE'
GAME_FILES = ['plumage.html', 'plumage.js', 'plumage.wasm', 'plumage.data']
MANIFEST = 'plumage.webmanifest'
WORKER = 'service_worker.js'


def write_atomically(path, data):
    part = path + '.part'
    with open(part, 'wb') as f:
        f.write(data)
    os.replace(part, path)


def maskable_svg():
    """The icon for launchers that cut their own shape: the tile's colours to every edge, the
    feather inside the central circle that every mask keeps."""
    ET.register_namespace('', SVG[1:-1])
    tree = ET.parse(ICON_SVG)
    root = tree.getroot()
    tile = root.find(SVG + 'rect')
    if tile is None:
        raise SystemExit('app: %s has no tile to widen' % ICON_SVG)
    size = float(root.get('width'))
    art = [child for child in root if child.tag not in (SVG + 'defs', SVG + 'rect')]
    for child in art:
        root.remove(child)
    background = copy.copy(tile)
    for name in ('rx', 'stroke', 'stroke-width'):
        background.attrib.pop(name, None)
    background.set('x', '0')
    background.set('y', '0')
    background.set('width', str(size))
    background.set('height', str(size))
    root.remove(tile)
    root.append(background)
    centre = size / 2
    group = ET.SubElement(root, SVG + 'g',
                          transform='translate(%g %g) scale(0.78) translate(%g %g)' % (centre, centre, -centre, -centre))
    group.extend(art)
    return ET.tostring(root, encoding='utf-8')


def bake(svg, size, out):
    png = subprocess.run([os.environ.get('RSVG_CONVERT') or 'rsvg-convert', '--format=png', '--width=%d' % size, '--height=%d' % size],
                         input=svg, stdout=subprocess.PIPE, check=True).stdout
    write_atomically(out, png)


def icons(page_dir):
    os.makedirs(os.path.join(page_dir, 'icons'), exist_ok=True)
    with open(ICON_SVG, 'rb') as f:
        plain = f.read()
    maskable = maskable_svg()
    made = []
    for name, svg, size in [('icon-192.png', plain, 192), ('icon-512.png', plain, 512),
                            ('maskable-192.png', maskable, 192), ('maskable-512.png', maskable, 512),
                            # Apple's home screen fills what is transparent with black: the full tile.
                            ('apple-touch-icon.png', maskable, 180)]:
        bake(svg, size, os.path.join(page_dir, 'icons', name))
        made.append('icons/' + name)
    return made


def manifest(page_dir):
    data = {
        'id': './',
        'name': 'Plumage',
        'short_name': 'Plumage',
        'description': 'Style her make-up, dresses and hair, and show the look in a photo shoot.',
        'start_url': './plumage.html',
        'scope': './',
        'display': 'standalone',
        'orientation': 'portrait',
        'theme_color': THEME_COLOUR,
        'background_color': THEME_COLOUR,
        'icons': [
            {'src': 'icons/icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icons/icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icons/maskable-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'maskable'},
            {'src': 'icons/maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }
    write_atomically(os.path.join(page_dir, MANIFEST), (json.dumps(data, indent=2) + '\n').encode())
    return [MANIFEST]


def digest(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


def worker(page_dir, files):
    with open(WORKER_TEMPLATE, 'rb') as f:
        template = f.read()
    digests = {name: digest(os.path.join(page_dir, name)) for name in sorted(files)}
    # The worker's own code counts too: a new worker never reuses the cache of an old one.
    build = hashlib.sha256(template + json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]
    marker = b'/* BUILD */'
    if template.count(marker) != 1:
        raise SystemExit('app: %s must hold %s once' % (WORKER_TEMPLATE, marker.decode()))
    table = 'const kBuild = %s;\nconst kFiles = %s;\n' % (json.dumps(build), json.dumps(digests, indent=2))
    write_atomically(os.path.join(page_dir, WORKER), template.replace(marker, table.encode()))
    return build


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__.strip())
    page_dir = sys.argv[1]
    missing = [name for name in GAME_FILES if not os.path.isfile(os.path.join(page_dir, name))]
    if missing:
        raise SystemExit('app: the page is not built in %s (missing %s)' % (page_dir, ', '.join(missing)))
    files = GAME_FILES + icons(page_dir) + manifest(page_dir)
    build = worker(page_dir, files)
    print('app: build %s, %d files kept for offline play' % (build, len(files)), file=sys.stderr)


if __name__ == '__main__':
    main()
