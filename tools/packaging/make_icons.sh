#!/usr/bin/env bash
# Renders the game's icon (packaging/icons/bakeshop.svg) to the PNG sizes of the desktop's hicolor
# icon theme and of the web page's manifest, with the game's own SVG rasteriser so the PNGs look
# as the art does in the game. The page's maskable icon (packaging/icons/bakeshop-maskable.svg,
# also the home-screen icon of iOS, which rounds the corners itself) is made from the same
# drawing: the tile's colour fills the whole square and the donut sits in the middle, inside the
# circle of 80% of the width that every mask shape keeps.
#   tools/packaging/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
icons=packaging/icons
preview=$(mktemp -d)/svg_preview
g++ -O1 tools/art/svg_preview.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$preview"
for size in 16 24 32 48 64 128 192 256 512; do
  "$preview" $icons/bakeshop.svg "$size" "$size" "$icons/bakeshop-$size.png"
done
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">'
  echo '  <!-- Made by tools/packaging/make_icons.sh from bakeshop.svg: the maskable icon. -->'
  sed -n '/<defs>/,/<\/defs>/p' $icons/bakeshop.svg
  echo '  <rect x="0" y="0" width="256" height="256" fill="#8cd3ff"/>'
  echo '  <ellipse cx="128" cy="220" rx="84" ry="12" fill="#5a3825" opacity="0.18"/>'
  sed -n '/<g transform="translate(30 24) scale(1.4)">/,$p' $icons/bakeshop.svg |
    sed 's/translate(30 24) scale(1.4)/translate(39 39) scale(1.27)/'
} >$icons/bakeshop-maskable.svg
for size in 180 192 512; do
  "$preview" $icons/bakeshop-maskable.svg "$size" "$size" "$icons/bakeshop-maskable-$size.png"
done
rm -rf "$(dirname "$preview")"
