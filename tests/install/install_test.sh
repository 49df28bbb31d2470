#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks the desktop entry, the metainfo and the icons,
# moves the whole tree elsewhere and plays a script there, then uninstalls it:
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "$tool missing (scripts/bootstrap installs it)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/first" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }
share=$tmp/first/share
desktop=$(echo "$share"/applications/*.desktop)
metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
[[ -f "$desktop" && -f "$metainfo" ]] || fail "no desktop entry or metainfo in $share"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"

# The entry, the metainfo and the icons all go by one id.
id=$(basename "$desktop" .desktop)
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metainfo has no screenshot"
for size in 48 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f "$png" ]] || fail "no $size px icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r -a dims <<<"$(od -An -tu1 -j16 -N8 "$png")"
  w=$(((dims[0] << 24) | (dims[1] << 16) | (dims[2] << 8) | dims[3]))
  h=$(((dims[4] << 24) | (dims[5] << 16) | (dims[6] << 8) | dims[7]))
  [[ $w == "$size" && $h == "$size" ]] || fail "the $size px icon is ${w}x$h"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# Moved elsewhere, the game finds the content that moved with it, not the build's.
mv "$tmp/first" "$tmp/moved"
cd "$tmp"
"$tmp/moved/bin/plumage" --headless --script "$source/tests/install/installed_game.txt" --data-dir "$tmp/data" ||
  { cat "$tmp/data/log.txt"; fail "the moved game did not play its script"; }
grep -qx "Content folder: $tmp/moved/share/plumage/content" "$tmp/data/log.txt" ||
  { grep "Content folder" "$tmp/data/log.txt"; fail "the moved game did not use its own content"; }
[[ -s "$tmp/dressup.png" ]] || fail "no screenshot from the moved game"

# The executable alone says its content is missing and plays nothing else.
mkdir -p "$tmp/alone/bin"
cp "$tmp/moved/bin/plumage" "$tmp/alone/bin/"
if "$tmp/alone/bin/plumage" --headless --script "$source/tests/install/installed_game.txt" --data-dir "$tmp/data2" 2>"$tmp/alone.err"; then
  fail "the game without its content played"
fi
grep -q "content folder $tmp/alone/share/plumage/content does not exist" "$tmp/alone.err" || { cat "$tmp/alone.err"; fail "no word of the missing content"; }

# Uninstalling from the moved place leaves nothing of the game behind.
"$source/scripts/uninstall" --prefix "$tmp/moved" || fail "uninstall"
left=$(find "$tmp/moved" -mindepth 1)
[[ -z "$left" ]] || { echo "$left"; fail "uninstall left files behind"; }
echo "installed, validated, moved, played and uninstalled"
