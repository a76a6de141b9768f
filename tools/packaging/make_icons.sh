#!/usr/bin/env bash
# Renders the game's icon (packaging/icons/bakeshop.svg) to the PNG sizes of the desktop's hicolor
# icon theme, with the game's own SVG rasteriser so the PNGs look as the art does in the game:
#   tools/packaging/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
preview=$(mktemp -d)/svg_preview
g++ -O1 tools/art/svg_preview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$preview"
for size in 16 24 32 48 64 128 256 512; do
  "$preview" packaging/icons/bakeshop.svg "$size" "$size" "packaging/icons/bakeshop-$size.png"
done
rm -rf "$(dirname "$preview")"
