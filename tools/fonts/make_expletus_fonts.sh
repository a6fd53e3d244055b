#!/usr/bin/env bash
# Remakes res/fonts/Expletus_Sans/ (the certificate fonts) from the npm package
# @fontsource/expletus-sans: its latin-subset WOFF files, weights 400 and 700, upright and italic,
# unpacked to TrueType with fontTools (Debian: python3-fonttools). Names and glyphs are kept as
# published. Needs npm and python3-fonttools; writes nothing outside a temporary folder and the
# target folder.
set -euo pipefail

version="5.2.8"
repo_root="$(cd "$(dirname "$0")/../.." && pwd)"
target="$repo_root/res/fonts/Expletus_Sans"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "@fontsource/expletus-sans@$version" >/dev/null \
    && tar xzf fontsource-expletus-sans-"$version".tgz)

mkdir -p "$target"
/usr/bin/python3 - "$work/package/files" "$target" <<'PY'
import sys
from fontTools.ttLib import TTFont

source, target = sys.argv[1], sys.argv[2]
faces = {
    "Regular": "400-normal",
    "Bold": "700-normal",
    "Italic": "400-italic",
    "BoldItalic": "700-italic",
}
for style, variant in faces.items():
    # Keep the published time stamp so that a remake gives the same bytes.
    font = TTFont(f"{source}/expletus-sans-latin-{variant}.woff", recalcTimestamp=False)
    font.flavor = None  # plain sfnt: TrueType outlines as they are
    font.save(f"{target}/ExpletusSans-{style}.ttf")
    print(f"ExpletusSans-{style}.ttf")
PY
cp "$work/package/LICENSE" "$target/OFL.txt"
