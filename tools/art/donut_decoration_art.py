#!/usr/bin/env python3
"""Draws the pictures of the donut decoration station into assets/sprites/.

The glaze and sprinkle layers follow the geometry of donut_fried.svg (viewBox 240 x 180: top
surface ellipse centre (120, 86) radii 110 x 60, hole centre (120, 80) radii 36 x 18, side band
20 units deep), so a layer placed at the donut's position sits exactly on it. Wavy edges, drips
and sprinkle scatter are computed here so every glaze and pattern shares one shape; the random
scatter is seeded, so running the script again writes the same files.

    python3 tools/art/donut_decoration_art.py            # writes the SVGs
    python3 tools/art/donut_decoration_art.py --preview  # also writes a preview composite
"""

import math
import os
import random
import re
import sys

from svgkit import (DECORATION_KINDS, OUTLINE, RAINBOW, SPRITES, cherry, f, face, heart_path,
                    inner_svg, poly, round_badge, star_points, svg, vgrad, write)


# ---------------------------------------------------------------------------------------------
# Donut geometry (viewBox 240 x 180)

TOP_C = (120.0, 86.0)
TOP_R = (110.0, 60.0)
HOLE_C = (120.0, 80.0)
HOLE_R = (36.0, 18.0)

# The glaze ring: its outer edge waves inside the top surface and drips over the front; its inner
# edge leaves a little dough round the hole, which stays open.
GLAZE_OUT_C = (120.0, 85.0)
GLAZE_OUT_R = (101.0, 53.0)
GLAZE_IN_C = (120.0, 80.0)
GLAZE_IN_R = (47.0, 25.0)
# Drips: angle on the ring (0 right, pi/2 front), half width in radians, how far past the edge
# of the top surface the tip hangs.
DRIPS = [(0.32, 0.085, 9.0), (0.78, 0.075, 13.0), (1.22, 0.065, 8.0), (1.62, 0.07, 15.0),
         (2.05, 0.07, 10.0), (2.45, 0.08, 14.0), (2.86, 0.08, 7.0)]


def top_edge_y(x):
    """y of the front edge of the donut's top surface at x."""
    u = (x - TOP_C[0]) / TOP_R[0]
    u = max(-1.0, min(1.0, u))
    return TOP_C[1] + TOP_R[1] * math.sqrt(1.0 - u * u)


def glaze_outer(t):
    wave = 1.0 + 0.028 * math.sin(9.0 * t + 0.4)
    x = GLAZE_OUT_C[0] + GLAZE_OUT_R[0] * math.cos(t) * wave
    y = GLAZE_OUT_C[1] + GLAZE_OUT_R[1] * math.sin(t) * wave
    return x, y


def drip_offset(t):
    best = 0.0
    for centre, half, past in DRIPS:
        u = (t - centre) / half
        if abs(u) >= 1.6:
            continue
        x0, y0 = glaze_outer(centre)
        depth = top_edge_y(x0) - y0 + past
        # A tongue with a round tip that meets the edge in a soft curve.
        shape = 0.0
        if abs(u) < 1.0:
            shape = math.sqrt(1.0 - u ** 2) * 0.85 + 0.15 * (1.0 - u ** 2)
        fillet = 0.0
        if 0.85 < abs(u) < 1.6:
            v = (abs(u) - 0.85) / 0.75
            fillet = 0.22 * (1.0 - v) ** 2
        best = max(best, depth * max(shape, fillet))
    return best


def glaze_outline_points(samples=360):
    pts = []
    for i in range(samples):
        t = 2.0 * math.pi * i / samples
        x, y = glaze_outer(t)
        if 0.0 < t < math.pi:
            y += drip_offset(t)
        pts.append((x, y))
    return pts


def glaze_inner(t):
    wave = 1.0 + 0.05 * math.sin(7.0 * t + 1.0)
    return (GLAZE_IN_C[0] + GLAZE_IN_R[0] * math.cos(t) * wave,
            GLAZE_IN_C[1] + GLAZE_IN_R[1] * math.sin(t) * wave)


def glaze_inner_points(samples=160):
    return [glaze_inner(2.0 * math.pi * i / samples) for i in range(samples)]


def ring_point(t, s):
    """A point on the glaze ring: s = 0 at its inner edge, 1 at its outer edge (no drips)."""
    xi, yi = glaze_inner(t)
    xo, yo = glaze_outer(t)
    return xi + (xo - xi) * s, yi + (yo - yi) * s


def arc_path(t0, t1, s, steps=24):
    pts = [ring_point(t0 + (t1 - t0) * i / steps, s) for i in range(steps + 1)]
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)


GLAZES = {
    # name: (file, light, dark, highlight, rim shade)
    "yelow": ("glaze_vanilla.svg", "#fff0a6", "#f9cf4f", "#fffbe3", "#e9b43c"),
    "Pink": ("glaze_strawberry.svg", "#ffb3cf", "#f77aa6", "#ffe3ee", "#e0608d"),
    "orange": ("glaze_orange.svg", "#ffc985", "#f7963a", "#fff0d9", "#e07a26"),
    "S": ("glaze_chocolate.svg", "#a5683f", "#6e3d22", "#d2a07a", "#55301b"),
}


def glaze_body(gid, light, dark, highlight, shade):
    outer = poly(glaze_outline_points())
    inner = poly(glaze_inner_points())
    body = []
    body.append(f'  <path fill-rule="evenodd" d="{outer} {inner}" fill="url(#{gid})" '
                f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n')
    # The glaze is thicker at its front: a soft shade along the front of the outer edge.
    body.append(f'  <path d="{arc_path(0.35, math.pi - 0.35, 0.9)}" fill="none" stroke="{shade}" '
                f'stroke-width="6" stroke-linecap="round" opacity="0.55"/>\n')
    # Where the glaze runs down into the hole, its back edge catches the light.
    body.append(f'  <path d="{arc_path(3.55, 4.45, 0.62)}" fill="none" stroke="{highlight}" '
                f'stroke-width="8" stroke-linecap="round"/>\n')
    body.append(f'  <path d="{arc_path(4.75, 5.05, 0.62)}" fill="none" stroke="{highlight}" '
                f'stroke-width="8" stroke-linecap="round"/>\n')
    hx, hy = ring_point(0.55, 0.45)
    body.append(f'  <ellipse cx="{f(hx)}" cy="{f(hy)}" rx="6" ry="3.5" fill="{highlight}" '
                f'opacity="0.9"/>\n')
    return "".join(body)


def write_glazes():
    for name, (file, light, dark, highlight, shade) in GLAZES.items():
        gid = "glaze_" + re.sub(r"\W", "", file.split(".")[0])
        defs = vgrad(gid, 28, 160, light, dark)
        body = (f"  <!-- {file[6:-4]} glaze for the fried donut: a wavy ring on its top with the "
                f"hole left open, dripping over the front -->\n" + glaze_body(gid, light, dark,
                                                                               highlight, shade))
        write(file, svg(240, 180, body, defs))


# ---------------------------------------------------------------------------------------------
# Sprinkles: four patterns scattered on the glaze ring, never over the hole.

SQUASH = TOP_R[1] / TOP_R[0]  # the top surface is seen from a little above


def scatter(seed, count, spacing):
    rng = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < count and tries < 20000:
        tries += 1
        t = rng.uniform(0.0, 2.0 * math.pi)
        s = rng.uniform(0.2, 0.8)
        x, y = ring_point(t, s)
        if all((x - px) ** 2 + ((y - py) / SQUASH) ** 2 >= spacing ** 2 for px, py, _ in pts):
            pts.append((x, y, rng.random()))
    return pts


def jimmies(seed):
    out = []
    rng = random.Random(seed + 1)
    for x, y, r in scatter(seed, 40, 17.0):
        a = rng.uniform(0.0, math.pi)
        dx, dy = 6.0 * math.cos(a), 6.0 * math.sin(a) * SQUASH
        d = f"M{f(x - dx)} {f(y - dy)} L{f(x + dx)} {f(y + dy)}"
        colour = RAINBOW[int(r * len(RAINBOW))]
        out.append(f'  <path d="{d}" stroke="{OUTLINE}" stroke-width="7.5" '
                   f'stroke-linecap="round"/>\n')
        out.append(f'  <path d="{d}" stroke="{colour}" stroke-width="4.5" '
                   f'stroke-linecap="round"/>\n')
    return out


def dots(seed):
    colours = ["#ffffff", "#ff8fb1", "#8cd3ff", "#8fe3c8", "#ffd966"]
    out = []
    for x, y, r in scatter(seed, 48, 14.0):
        c = colours[int(r * len(colours))]
        out.append(f'  <ellipse cx="{f(x)}" cy="{f(y)}" rx="4.6" ry="{f(4.6 * 0.75)}" fill="{c}" '
                   f'stroke="{OUTLINE}" stroke-width="1.6"/>\n')
    return out


def stars(seed):
    colours = ["#ffd966", "#ffffff", "#ffe9a3", "#8cd3ff"]
    out = []
    rng = random.Random(seed + 1)
    for x, y, r in scatter(seed, 22, 22.0):
        c = colours[int(r * len(colours))]
        out.append(f'  <path d="{poly(star_points(x, y, 8.0, 3.6, 0.8, rng.uniform(-0.4, 0.4)))}" '
                   f'fill="{c}" stroke="{OUTLINE}" stroke-width="1.8" stroke-linejoin="round"/>\n')
    return out


def hearts(seed):
    colours = ["#ff4f7b", "#ffffff", "#ff8fb1", "#d94a8c"]
    out = []
    for x, y, r in scatter(seed, 24, 21.0):
        c = colours[int(r * len(colours))]
        out.append(f'  <path d="{heart_path(x, y, 6.5, 0.85)}" fill="{c}" stroke="{OUTLINE}" '
                   f'stroke-width="1.8" stroke-linejoin="round"/>\n')
    return out


SPRINKLES = {
    "1": ("sprinkles_rainbow.svg", "rainbow sugar strands", jimmies, 11),
    "2": ("sprinkles_dots.svg", "round sugar pearls", dots, 23),
    "3": ("sprinkles_stars.svg", "little sugar stars", stars, 37),
    "6": ("sprinkles_hearts.svg", "little sugar hearts", hearts, 41),
}


def write_sprinkles():
    for name, (file, what, draw, seed) in SPRINKLES.items():
        body = (f"  <!-- {what} on the glaze ring of the fried donut, none over the hole -->\n"
                + "".join(draw(seed)))
        write(file, svg(240, 180, body))


# ---------------------------------------------------------------------------------------------
# Preview: the donut with every glaze, sprinkle pattern and fruit, as the game stacks them.

# Where the scene puts a fruit layer on a donut, in the donut's viewBox: the fruit's pivot point
# and its scale (the fruit picture is 160 x 120 with its pivot at (0.5, 0.1) from the bottom-left).
FRUIT_ON_DONUT = (120, 52, 0.9)

# A plain cupcake (wrapper and a dome of cream) to check that the fruit sits on it too.
CUPCAKE_MOCK = ('<path d="M40 110 L60 180 H180 L200 110 Z" fill="#8cd3ff" stroke="#5a3825" '
                'stroke-width="6" stroke-linejoin="round"/>'
                '<path d="M26 112 Q30 40 120 36 Q210 40 214 112 Z" fill="#fff4e0" '
                'stroke="#5a3825" stroke-width="6" stroke-linejoin="round"/>')


def fruit_at(file, prefix, x, y, scale):
    return (f'<g transform="translate({f(x - 80 * scale)} {f(y - 108 * scale)}) scale({scale})">'
            + inner_svg(os.path.join(SPRITES, file), prefix) + "</g>")


def preview(out_path):
    """Every glaze with every sprinkle pattern and a fruit on the donut, and each fruit on a
    plain cupcake, stacked as the game draws them."""
    cells = []
    w, h = 260, 200
    fruits = [file for file, _ in FRUITS.values()]
    for row, (sprinkle_file, *_rest) in enumerate(SPRINKLES.values()):
        for col, (glaze_file, *_shades) in enumerate(GLAZES.values()):
            n = row * 4 + col
            fx, fy, fs = FRUIT_ON_DONUT
            cells.append(f'<g transform="translate({col * w + 10} {row * h + 20})">'
                         + inner_svg(os.path.join(SPRITES, "donut_fried.svg"), f"d{n}_")
                         + inner_svg(os.path.join(SPRITES, glaze_file), f"g{n}_")
                         + inner_svg(os.path.join(SPRITES, sprinkle_file), f"s{n}_")
                         + fruit_at(fruits[(row + col) % 4], f"f{n}_", fx, fy, fs) + "</g>")
    for col, file in enumerate(fruits):
        cells.append(f'<g transform="translate({col * w + 10} {4 * h + 40})">' + CUPCAKE_MOCK
                     + fruit_at(file, f"c{col}_", 120, 44, 1.0) + "</g>")
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {4 * w} {5 * h + 40}">'
            f'<rect width="{4 * w}" height="{5 * h + 40}" fill="#f6e7d0"/>' + "".join(cells)
            + "</svg>")
    with open(out_path, "w") as out:
        out.write(text)


# ---------------------------------------------------------------------------------------------
# Fruit toppings: compact groups that sit on a donut or on a cupcake's cream. viewBox 160 x 120,
# the pivot at (0.5, 0.1): the bottom of the group rests at y = 108.


STRAWBERRY = ("M0 -22 C18 -31 33 -20 30 -2 C28 15 13 27 0 32 "
              "C-13 27 -28 15 -30 -2 C-33 -20 -18 -31 0 -22 Z")


def strawberry_leaves():
    return ('  <path d="M0 -20 L-16 -27 L-7 -30 L-10 -39 L0 -31 L10 -39 L7 -30 L16 -27 Z" '
            f'fill="#6cc96a" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n'
            f'  <path d="M0 -31 Q1 -38 5 -42" fill="none" stroke="{OUTLINE}" stroke-width="3.5" '
            'stroke-linecap="round"/>\n')


def strawberry_whole(x, y, scale, gid):
    seeds = [(-15, -10), (-3, -13), (10, -11), (20, -4), (-21, 0), (-9, 1), (4, 4), (15, 9),
             (-12, 13), (0, 18), (-3, -4), (8, 20)]
    out = [f'  <g transform="translate({f(x)} {f(y)}) scale({scale})">\n']
    out.append(f'  <path d="{STRAWBERRY}" fill="url(#{gid})" stroke="{OUTLINE}" '
               f'stroke-width="4" stroke-linejoin="round"/>\n')
    out.append('  <path d="M-22 -12 Q-24 0 -16 12" fill="none" stroke="#ffc2cc" stroke-width="4" '
               'stroke-linecap="round"/>\n')
    for sx, sy in seeds[:8] + seeds[9:11]:
        if abs(sx) < 13 and -8 < sy < 12:
            continue  # leave the face clear
        out.append(f'  <ellipse cx="{sx}" cy="{sy}" rx="1.6" ry="2.4" fill="#ffe27a"/>\n')
    out.append(strawberry_leaves())
    out.append(face(0, 4, 0.85))
    out.append("  </g>\n")
    return "".join(out)


def strawberry_half(x, y, scale, turn):
    out = [f'  <g transform="translate({f(x)} {f(y)}) rotate({turn}) scale({scale})">\n']
    out.append(f'  <path d="{STRAWBERRY}" fill="#ff4f6b" stroke="{OUTLINE}" stroke-width="4" '
               f'stroke-linejoin="round"/>\n')
    out.append('  <path d="M0 -17 C13 -24 25 -16 23 -2 C21 12 10 21 0 25 C-10 21 -21 12 -23 -2 '
               'C-25 -16 -13 -24 0 -17 Z" fill="#ffa3b4"/>\n')
    out.append('  <path d="M0 -15 C6 -8 6 8 0 18 C-6 8 -6 -8 0 -15 Z" fill="#fff0f3"/>\n')
    out.append('  <path d="M-9 -12 Q-14 2 -6 14 M9 -12 Q14 2 6 14" fill="none" stroke="#fff0f3" '
               'stroke-width="2.5" stroke-linecap="round"/>\n')
    out.append(strawberry_leaves())
    out.append("  </g>\n")
    return "".join(out)


def fruit_strawberries():
    gid = "strawberryRed"
    defs = vgrad(gid, 40, 104, "#ff6f82", "#e8324f")
    body = ("  <!-- strawberries: a whole one in front of two halves -->\n"
            + strawberry_half(47, 76, 0.82, -22) + strawberry_half(113, 76, 0.82, 22)
            + strawberry_whole(80, 74, 1.0, gid))
    return svg(160, 120, body, defs)


def fruit_cherries():
    defs = vgrad("cherryRed", 60, 108, "#ff5f6e", "#e22d48")
    body = ["  <!-- a pair of cherries on joined stems, with a leaf -->\n"]
    body.append('  <path d="M86 24 C118 18 134 30 128 44 C112 46 94 40 86 24 Z" fill="#6cc96a" '
                f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n')
    body.append('  <path d="M90 27 Q110 34 124 40" fill="none" stroke="#4fa84e" stroke-width="2.5" '
                'stroke-linecap="round"/>\n')
    body.append(f'  <path d="M56 68 C60 46 72 30 86 22 M104 70 C100 50 94 34 86 22" fill="none" '
                f'stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>\n')
    body.append('  <path d="M56 68 C60 46 72 30 86 22 M104 70 C100 50 94 34 86 22" fill="none" '
                'stroke="#8fbf4a" stroke-width="3.5" stroke-linecap="round"/>\n')
    body.append(cherry(54, 84, 23, False))
    body.append(cherry(104, 85, 23, True))
    return svg(160, 120, "".join(body), defs)


def blueberry(cx, cy, r, with_face):
    crown = star_points(cx, cy - r * 0.62, r * 0.3, r * 0.13, 0.7, 0.0)
    out = [f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#berryBlue)" stroke="{OUTLINE}" '
           f'stroke-width="4"/>\n',
           f'  <path d="{poly(crown)}" fill="#33458f" stroke="#33458f" stroke-width="1.5" '
           f'stroke-linejoin="round"/>\n',
           f'  <path d="M{f(cx - r * 0.7)} {f(cy - r * 0.05)} Q{f(cx - r * 0.66)} '
           f'{f(cy - r * 0.6)} {f(cx - r * 0.25)} {f(cy - r * 0.75)}" fill="none" '
           f'stroke="#c9d8ff" stroke-width="3.5" stroke-linecap="round"/>\n']
    if with_face:
        out.append(face(cx, cy + 3, 0.75, "#1f2a5c"))
    return "".join(out)


def fruit_blueberries():
    defs = vgrad("berryBlue", 40, 108, "#7f9cf0", "#4d67cf")
    body = ["  <!-- a heap of blueberries with two mint leaves -->\n"]
    body.append('  <path d="M80 52 C66 46 58 30 64 16 C76 22 84 36 80 52 Z" fill="#8fe3a0" '
                f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n')
    body.append('  <path d="M82 52 C92 42 108 38 118 44 C110 56 94 58 82 52 Z" fill="#6cc96a" '
                f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n')
    body.append('  <path d="M79 50 Q70 36 66 22 M84 51 Q100 46 114 45" fill="none" '
                'stroke="#4fa84e" stroke-width="2.5" stroke-linecap="round"/>\n')
    for cx, cy, r, fc in [(60, 68, 18, False), (100, 67, 18, False), (38, 89, 18, False),
                          (122, 89, 18, False), (80, 86, 21, True)]:
        body.append(blueberry(cx, cy, r, fc))
    return svg(160, 120, "".join(body), defs)


def kiwi_slice(cx, cy, r, turn, with_face, gid):
    rng = random.Random(int(cx * 7 + cy))
    out = [f'  <g transform="translate({f(cx)} {f(cy)}) rotate({turn})">\n',
           f'  <circle cx="0" cy="0" r="{r}" fill="#9a6a3a" stroke="{OUTLINE}" '
           f'stroke-width="4"/>\n',
           f'  <circle cx="0" cy="0" r="{f(r - 5)}" fill="url(#{gid})"/>\n']
    rays = []
    for i in range(12):
        a = 2 * math.pi * (i + 0.5) / 12
        rays.append(f"M{f(math.cos(a) * r * 0.5)} {f(math.sin(a) * r * 0.42)} "
                    f"L{f(math.cos(a) * (r - 9))} {f(math.sin(a) * (r - 9))}")
    out.append(f'  <path d="{" ".join(rays)}" stroke="#c8ef9a" stroke-width="2.2" '
               f'stroke-linecap="round"/>\n')
    out.append(f'  <ellipse cx="0" cy="0" rx="{f(r * 0.42)}" ry="{f(r * 0.32)}" '
               f'fill="#f7f9d2"/>\n')
    for i in range(14):
        a = 2 * math.pi * (i + 0.5) / 14 + rng.uniform(-0.08, 0.08)
        sx, sy = math.cos(a) * r * 0.58, math.sin(a) * r * 0.5
        out.append(f'  <ellipse cx="{f(sx)}" cy="{f(sy)}" rx="1.5" ry="2.6" '
                   f'transform="rotate({f(math.degrees(a) + 90)} {f(sx)} {f(sy)})" '
                   f'fill="#2f2418"/>\n')
    out.append(f'  <path d="M{f(-r * 0.72)} {f(-r * 0.3)} Q{f(-r * 0.6)} {f(-r * 0.68)} '
               f'{f(-r * 0.22)} {f(-r * 0.8)}" fill="none" stroke="#ffffff" stroke-width="3" '
               f'stroke-linecap="round" opacity="0.7"/>\n')
    out.append("  </g>\n")
    if with_face:
        out.append(face(cx, cy + 1, 0.62, "#2f2418"))
    return "".join(out)


def fruit_kiwi():
    gid = "kiwiGreen"
    defs = vgrad(gid, 40, 108, "#a8df62", "#6fbf3a")
    body = ["  <!-- three kiwi slices standing together -->\n",
            kiwi_slice(50, 72, 30, -16, False, gid),
            kiwi_slice(112, 74, 29, 14, False, gid),
            kiwi_slice(81, 78, 30, 0, True, gid)]
    return svg(160, 120, "".join(body), defs)


FRUITS = {
    "fruits (1)": ("fruit_strawberries.svg", fruit_strawberries),
    "fruits (2)": ("fruit_cherries.svg", fruit_cherries),
    "fruits (3)": ("fruit_blueberries.svg", fruit_blueberries),
    "fruits (4)": ("fruit_kiwi.svg", fruit_kiwi),
}


def write_fruits():
    for name, (file, draw) in FRUITS.items():
        write(file, draw())


# ---------------------------------------------------------------------------------------------
# Buttons, bars, plates and the room.

KINDS = DECORATION_KINDS


def inline(file, prefix):
    return inner_svg(os.path.join(SPRITES, file), prefix)


def btn_sauce():
    defs, body = round_badge(140, KINDS["sauce"], "sauceBtnFace")
    body += ("  <!-- a squeeze bottle of pink glaze, glaze running down from its neck -->\n"
             f'  <path d="M64 14 L76 14 L80 34 L60 34 Z" fill="#ffffff" stroke="{OUTLINE}" '
             f'stroke-width="4" stroke-linejoin="round"/>\n'
             f'  <rect x="52" y="32" width="36" height="13" rx="5" fill="#ff6f9a" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n'
             f'  <path d="M50 45 H90 Q100 45 100 56 V110 Q100 121 89 121 H51 Q40 121 40 110 V56 '
             f'Q40 45 50 45 Z" fill="#fffaf3" stroke="{OUTLINE}" stroke-width="4" '
             f'stroke-linejoin="round"/>\n'
             f'  <path d="M42 56 Q42 47 51 47 H89 Q98 47 98 56 V66 Q95 74 92 66 Q89 58 85 64 '
             f'Q82 84 78 70 Q75 60 70 66 Q66 72 62 64 Q58 56 54 70 Q51 80 48 66 Q45 58 42 64 Z" '
             f'fill="#ff86ab" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n'
             '  <path d="M52 53 H70" stroke="#ffe3ee" stroke-width="4" stroke-linecap="round"/>\n'
             '  <path d="M47 82 V108" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
             + face(71, 96, 1.35))
    return svg(140, 140, body, defs)


def btn_sprinkle():
    defs, body = round_badge(140, KINDS["sprinkle"], "sprinkleBtnFace")
    body += ("  <!-- a shaker jar full of sprinkles -->\n"
             f'  <path d="M48 30 H92 Q98 30 98 36 V44 H42 V36 Q42 30 48 30 Z" fill="#ffd966" '
             f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n'
             '  <circle cx="58" cy="37" r="2.5" fill="#5a3825"/><circle cx="70" cy="37" r="2.5" '
             'fill="#5a3825"/><circle cx="82" cy="37" r="2.5" fill="#5a3825"/>\n'
             f'  <path d="M46 44 H94 Q100 44 100 52 V108 Q100 118 90 118 H50 Q40 118 40 108 V52 '
             f'Q40 44 46 44 Z" fill="#f2fbff" stroke="{OUTLINE}" stroke-width="4" '
             f'stroke-linejoin="round"/>\n')
    rng = random.Random(5)
    strands = []
    for i in range(26):
        x, y = rng.uniform(50, 90), rng.uniform(74, 110)
        if 50 < x < 90 and 78 < y < 102:
            continue  # leave room for the face
        a = rng.uniform(0, math.pi)
        dx, dy = 4 * math.cos(a), 4 * math.sin(a)
        c = RAINBOW[i % 5]
        strands.append(f'  <path d="M{f(x - dx)} {f(y - dy)} L{f(x + dx)} {f(y + dy)}" '
                       f'stroke="{c}" stroke-width="4" stroke-linecap="round"/>\n')
    body += ('  <path d="M42 70 Q70 62 98 70 V108 Q98 116 90 116 H50 Q42 116 42 108 Z" '
             'fill="#fff4e0"/>\n' + "".join(strands)
             + '  <path d="M48 54 V100" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
             + face(70, 90, 1.3))
    return svg(140, 140, body, defs)


def btn_fruit():
    defs, body = round_badge(140, KINDS["fruit"], "fruitBtnFace")
    defs += vgrad("btnStrawberry", 40, 110, "#ff6f82", "#e8324f")
    body += ("  <!-- a strawberry -->\n"
             + strawberry_whole(70, 80, 1.45, "btnStrawberry"))
    return svg(140, 140, body, defs)


def choice_badge(kind, gid, content):
    rim, top, bottom, light = KINDS[kind]
    defs = vgrad(gid, 10, 120, "#fffaf0", "#fbe7cc")
    body = (f'  <circle cx="65" cy="67" r="60" fill="{rim}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="65" cy="63" r="60" fill="{top}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="65" cy="63" r="50" fill="url(#{gid})"/>\n'
            f'  <path d="M30 40 Q40 22 60 18" fill="none" stroke="#ffffff" stroke-width="5" '
            f'stroke-linecap="round" opacity="0.8"/>\n' + content)
    return defs, body


def choice_sauce(n, name):
    file = GLAZES[name][0]
    content = (f"  <!-- a little donut with this glaze -->\n"
               f'  <g transform="translate({f(65 - 120 * 0.47)} {f(66 - 90 * 0.47)}) scale(0.47)">'
               + inline("donut_fried.svg", f"cs{n}d_") + inline(file, f"cs{n}g_") + "</g>\n")
    defs, body = choice_badge("sauce", f"choiceSauce{n}", content)
    return svg(130, 130, body, defs)


def choice_sprinkle(n, name):
    file, what, draw, seed = SPRINKLES[name]
    # A little dish heaped with the sprinkles, drawn bigger than on the donut.
    heap = ('  <path d="M24 80 Q30 34 65 32 Q100 34 106 80 Z" fill="#fff4e0" stroke="#5a3825" '
            'stroke-width="3.5" stroke-linejoin="round"/>\n')
    shapes = []
    rng = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < 30 and tries < 20000:
        tries += 1
        x, y = rng.uniform(30, 100), rng.uniform(40, 78)
        # inside the heap: under its curved top
        top = 80 - (46 * (1 - ((x - 65) / 41) ** 2)) if abs(x - 65) < 41 else 999
        if y < top + 7 or y > 76:
            continue
        if all((x - a) ** 2 + (y - b) ** 2 > 11 ** 2 for a, b in pts):
            pts.append((x, y))
    for i, (x, y) in enumerate(pts):
        r = rng.random()
        if draw is jimmies:
            a = rng.uniform(0, math.pi)
            dx, dy = 5.5 * math.cos(a), 5.5 * math.sin(a)
            d = f"M{f(x - dx)} {f(y - dy)} L{f(x + dx)} {f(y + dy)}"
            shapes.append(f'  <path d="{d}" stroke="{OUTLINE}" stroke-width="7" '
                          f'stroke-linecap="round"/>\n  <path d="{d}" '
                          f'stroke="{RAINBOW[i % 6]}" stroke-width="4" stroke-linecap="round"/>\n')
        elif draw is dots:
            c = ["#ffffff", "#ff8fb1", "#8cd3ff", "#8fe3c8", "#ffd966"][i % 5]
            shapes.append(f'  <circle cx="{f(x)}" cy="{f(y)}" r="4.8" fill="{c}" '
                          f'stroke="{OUTLINE}" stroke-width="1.8"/>\n')
        elif draw is stars:
            c = ["#ffd966", "#ffffff", "#8cd3ff"][i % 3]
            shapes.append(f'  <path d="{poly(star_points(x, y, 8, 3.6, 1.0, r - 0.5))}" '
                          f'fill="{c}" stroke="{OUTLINE}" stroke-width="2" '
                          f'stroke-linejoin="round"/>\n')
        else:
            c = ["#ff4f7b", "#ffffff", "#ff8fb1"][i % 3]
            shapes.append(f'  <path d="{heart_path(x, y, 6.5, 1.0)}" fill="{c}" '
                          f'stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>\n')
    dish = ('  <path d="M18 80 H112 Q110 104 84 106 H46 Q20 104 18 80 Z" fill="#8cd3ff" '
            'stroke="#5a3825" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <path d="M30 88 Q40 98 56 99" fill="none" stroke="#e4f6ff" stroke-width="4" '
            'stroke-linecap="round"/>\n')
    content = f"  <!-- a dish heaped with {what} -->\n" + heap + "".join(shapes) + dish
    defs, body = choice_badge("sprinkle", f"choiceSprinkle{n}", content)
    return svg(130, 130, body, defs)


def choice_fruit(n, name):
    file = FRUITS[name][0]
    sc = 0.68
    content = (f"  <!-- the fruit this choice puts on the donut -->\n"
               f'  <g transform="translate({f(65 - 80 * sc)} {f(64 - 62 * sc)}) scale({sc})">'
               + inline(file, f"cf{n}_") + "</g>\n")
    defs, body = choice_badge("fruit", f"choiceFruit{n}", content)
    return svg(130, 130, body, defs)


BAR_SEATS = [115, 305, 495, 685]


def bar_panel(kind):
    rim, top, bottom, light = KINDS[kind]
    gid = f"{kind}Bar"
    defs = vgrad(gid, 14, 140, top, bottom)
    seats = "".join(f'  <ellipse cx="{x}" cy="84" rx="70" ry="62" fill="{light}" opacity="0.75"/>\n'
                    for x in BAR_SEATS)
    scallops = "".join(f'  <circle cx="{40 + 40 * i}" cy="146" r="14" fill="{rim}" '
                       f'stroke="{OUTLINE}" stroke-width="4"/>\n' for i in range(19))
    body = (f"  <!-- the {kind} bar: a tray that holds the four choices -->\n"
            + scallops
            + f'  <rect x="6" y="10" width="788" height="138" rx="56" fill="{rim}" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="6" y="6" width="788" height="132" rx="56" fill="url(#{gid})" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            + seats
            + f'  <path d="M50 24 H750" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
            f'opacity="0.6"/>\n')
    return svg(800, 160, body, defs)


def plate():
    defs = vgrad("plateTop", 8, 70, "#ffffff", "#e3f1fb")
    body = ("  <!-- a plate for a donut -->\n"
            f'  <ellipse cx="150" cy="50" rx="144" ry="36" fill="#9fc8e6" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <ellipse cx="150" cy="42" rx="144" ry="34" fill="url(#plateTop)" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            '  <ellipse cx="150" cy="44" rx="104" ry="22" fill="#d4e9f7"/>\n'
            '  <path d="M40 30 Q80 14 140 12" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round"/>\n')
    return svg(300, 90, body, defs)


def tool_board():
    # Three seats for the bar buttons, top to bottom in the order they are used, with small
    # arrows between them.
    defs = vgrad("boardFace", 10, 540, "#fff4e0", "#fbe2c0")
    seats = "".join(f'  <circle cx="85" cy="{y}" r="74" fill="#f3d2a6"/>\n'
                    for y in (100, 275, 450))
    arrows = "".join(f'  <path d="M70 {y - 6} L85 {y + 6} L100 {y - 6}" fill="none" '
                     f'stroke="#d9a66e" stroke-width="7" stroke-linecap="round" '
                     f'stroke-linejoin="round"/>\n' for y in (187, 362))
    body = ("  <!-- the board that holds the three bar buttons -->\n"
            f'  <rect x="6" y="10" width="158" height="534" rx="56" fill="#d9a66e" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="6" y="5" width="158" height="530" rx="56" fill="url(#boardFace)" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            + seats + arrows
            + '  <path d="M26 60 Q30 30 56 22" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round"/>\n')
    return svg(170, 550, body, defs)


def background():
    # The frame a 16:9 screen shows is x 167..1233, y 100..700; the rest is for wider and taller
    # screens.
    defs = (vgrad("decoWall", 0, 420, "#eaf8f1", "#d8f0e4")
            + vgrad("decoCounter", 424, 670, "#fbe3c2", "#efc797")
            + vgrad("decoCabinet", 690, 800, "#ffb8cc", "#f594b1"))
    b = ["  <!-- the decorating room: a striped wall with bunting, a counter top, its cabinet -->\n"]
    b.append('  <rect x="0" y="0" width="1400" height="430" fill="url(#decoWall)"/>\n')
    b.append("  <path d=\"" + " ".join(f"M{x} 0 V420" for x in range(25, 1400, 70))
             + '" stroke="#f4fcf8" stroke-width="26"/>\n')
    # bunting: two sagging strings of flags
    b.append('  <path d="M-20 96 Q350 176 700 140 Q1050 176 1420 96" fill="none" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    flags = ["#ff8fb1", "#ffd966", "#8cd3ff", "#8fe3c8", "#fff4e0"]
    for i in range(21):
        x = -10 + i * 70
        if x <= 700:
            u = (x + 20) / 720
            y = (1 - u) ** 2 * 96 + 2 * u * (1 - u) * 176 + u * u * 140
        else:
            u = (x - 700) / 720
            y = (1 - u) ** 2 * 140 + 2 * u * (1 - u) * 176 + u * u * 96
        b.append(f'  <path d="M{f(x - 22)} {f(y - 2)} L{f(x + 22)} {f(y - 2)} L{f(x)} {f(y + 38)} Z" '
                 f'fill="{flags[i % 5]}" stroke="{OUTLINE}" stroke-width="4" '
                 f'stroke-linejoin="round"/>\n')
    # a shelf of sprinkle jars at the far right, for wide screens
    b.append(f'  <rect x="1250" y="330" width="170" height="18" rx="8" fill="#d9a66e" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    for x, c in [(1268, "#ff8fb1"), (1328, "#8cd3ff")]:
        b.append(f'  <rect x="{x}" y="274" width="46" height="56" rx="12" fill="#f2fbff" '
                 f'stroke="{OUTLINE}" stroke-width="4"/>\n'
                 f'  <rect x="{x + 6}" y="296" width="34" height="30" rx="8" fill="{c}"/>\n'
                 f'  <rect x="{x - 3}" y="264" width="52" height="14" rx="6" fill="#ffffff" '
                 f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    # wainscot rail
    b.append(f'  <rect x="-10" y="400" width="1420" height="26" fill="#ffb8cc" stroke="{OUTLINE}" '
             f'stroke-width="4"/>\n')
    # counter top, its lip and the cabinet
    b.append(f'  <rect x="-10" y="424" width="1420" height="250" fill="url(#decoCounter)" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    b.append('  <path d="' + " ".join(f"M{x} {y} H{x + l}" for x, y, l in
                                      [(60, 470, 220), (420, 490, 300), (900, 468, 260),
                                       (1180, 500, 180), (40, 580, 200), (600, 652, 320),
                                       (1240, 600, 140), (240, 650, 160)])
             + '" stroke="#eab985" stroke-width="5" stroke-linecap="round"/>\n')
    b.append(f'  <rect x="-10" y="668" width="1420" height="24" rx="10" fill="#d9a66e" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    b.append(f'  <rect x="-10" y="690" width="1420" height="120" fill="url(#decoCabinet)" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    b.append("".join(f'  <circle cx="{x}" cy="704" r="12" fill="#fff4e0" stroke="{OUTLINE}" '
                     f'stroke-width="4"/>\n' for x in range(0, 1420, 34)))
    b.append(f'  <rect x="-10" y="692" width="1420" height="12" fill="#fff4e0"/>\n')
    b.append(f'  <path d="M-10 692 H1410" stroke="{OUTLINE}" stroke-width="4"/>\n')
    for x in (120, 470, 820, 1170):
        b.append(f'  <rect x="{x}" y="736" width="240" height="90" rx="22" fill="none" '
                 f'stroke="#e0668e" stroke-width="6"/>\n'
                 f'  <circle cx="{x + 120}" cy="762" r="10" fill="#fff4e0" stroke="{OUTLINE}" '
                 f'stroke-width="4"/>\n')
    return svg(1400, 800, "".join(b), defs)


def write_ui():
    write("deco_btn_sauce.svg", btn_sauce())
    write("deco_btn_sprinkle.svg", btn_sprinkle())
    write("deco_btn_fruit.svg", btn_fruit())
    for n, name in enumerate(GLAZES, 1):
        write(f"deco_sauce{n}.svg", choice_sauce(n, name))
    for n, name in enumerate(SPRINKLES, 1):
        write(f"deco_sprinkle{n}.svg", choice_sprinkle(n, name))
    for n, name in enumerate(FRUITS, 1):
        write(f"deco_fruit{n}.svg", choice_fruit(n, name))
    for kind in KINDS:
        write(f"deco_bar_{kind}.svg", bar_panel(kind))
    write("deco_plate.svg", plate())
    write("deco_board.svg", tool_board())
    write("deco_bg.svg", background())


def main():
    write_glazes()
    write_sprinkles()
    write_fruits()
    write_ui()
    if "--preview" in sys.argv:
        out = os.path.join(os.environ.get("TMPDIR", "/tmp"), "donut_decoration_preview.svg")
        preview(out)
        print("preview:", out)


if __name__ == "__main__":
    main()
