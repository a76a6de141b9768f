#!/usr/bin/env python3
"""Draws the pictures of the cupcake decoration station into assets/sprites/.

The cream and sprinkle layers follow the geometry of cupcake_baked.svg (viewBox 200 x 200: the
baked top is a dome from (22, 88) over (100, 22) to (178, 88) whose lower edge waves round
y = 100; the cup's opening is the ellipse centre (100, 84) radii 70 x 16), so a layer placed at
the cupcake's position sits exactly on it. Two cream shapes share that base: a fat piped swirl
of three rolls (the four plain creams) and a tall striped soft-serve of five thinner rolls (the
three twisted creams). Sprinkles are scattered only where both shapes have cream, so every
pattern lies on every cream; the fruit layer (the shared "fruits (n)" pictures) rests on the
cream's crown at FRUIT_ON_CUPCAKE. The scatter is seeded, so running the script again writes the
same files. The station's buttons, bars and room reuse the drawing helpers of the donut
decoration's script.

    python3 tools/art/cupcake_decoration_art.py            # writes the SVGs
    python3 tools/art/cupcake_decoration_art.py --preview  # also writes a preview composite
"""

import math
import os
import random
import sys

from svgkit import (DECORATION_KINDS, OUTLINE, RAINBOW, SPRITES, cherry, f, face, heart_path,
                    inner_svg, poly, round_badge, star_points, svg, vgrad, write)

# ---------------------------------------------------------------------------------------------
# Cream geometry (viewBox 200 x 200, the baked cupcake's)

# A roll of piped cream: centre, half width, half height, and how much its right end dips (the
# roll winds round the cupcake, so each one leans a little).
SWIRL_ROLLS = [(100, 82, 90, 24, 0.0), (100, 57, 80, 19, 2.0), (100, 35, 60, 17, -2.0)]
SWIRL_TIP = (100, 26)  # where the swirl's little curl starts

SOFT_ROLLS = [(100, 87, 90, 19, 0.0), (100, 69, 85, 15, 2.0), (100, 53, 77, 14, -2.0),
              (100, 38, 64, 13, 2.0), (100, 24, 46, 11, -2.0)]
SOFT_TIP = (100, 19)

# The base roll of both shapes drapes in soft scallops over the dome's lower edge.
SCALLOPS = 9
# The rolls are superellipses: blunt at their ends (ROLL_XP), rounder above and below (ROLL_YP).
ROLL_XP = 0.32
ROLL_YP = 0.85


def roll_point(roll, t, scallop=False):
    cx, cy, hw, hh, lean = roll
    c, s = math.cos(t), math.sin(t)
    x = cx + hw * math.copysign(abs(c) ** ROLL_XP, c)
    y = cy + hh * math.copysign(abs(s) ** ROLL_YP, s)
    y += lean * (x - cx) / hw
    if scallop and s > 0:
        # Bumps along the lower edge, deepest in the middle of each.
        u = (x - (cx - hw)) / (2 * hw) * SCALLOPS
        y += 5.0 * abs(math.sin(math.pi * u)) * s
    return x, y


def roll_outline(roll, scallop=False, samples=120):
    return [roll_point(roll, 2 * math.pi * i / samples, scallop) for i in range(samples)]


def roll_arc(roll, t0, t1, inset, steps=20):
    cx, cy = roll[0], roll[1]
    pts = []
    for i in range(steps + 1):
        x, y = roll_point(roll, t0 + (t1 - t0) * i / steps)
        pts.append((cx + (x - cx) * inset, cy + (y - cy) * inset))
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)


def inside_roll(roll, x, y, margin=0.0):
    cx, cy, hw, hh, lean = roll
    u = (x - cx) / (hw - margin)
    if abs(u) >= 1:
        return False
    v = (y - cy - lean * (x - cx) / hw) / (hh - margin)
    # The superellipse of roll_point.
    return abs(u) ** (1 / ROLL_XP) + abs(v) ** (1 / ROLL_YP) <= 1.0


def on_cream(rolls, x, y, margin):
    return any(inside_roll(r, x, y, margin) for r in rolls)


def roll_shape(roll, gid, colours, scallop):
    light, dark, highlight, shade = colours
    out = [f'  <path d="{poly(roll_outline(roll, scallop))}" fill="url(#{gid})" '
           f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n']
    # The underside of the roll is in shadow; its top catches the light.
    out.append(f'  <path d="{roll_arc(roll, 0.45, math.pi - 0.45, 0.78)}" fill="none" '
               f'stroke="{shade}" stroke-width="4.5" stroke-linecap="round" opacity="0.5"/>\n')
    out.append(f'  <path d="{roll_arc(roll, math.pi + 0.55, math.pi + 1.25, 0.66)}" fill="none" '
               f'stroke="{highlight}" stroke-width="5" stroke-linecap="round"/>\n')
    return "".join(out)


def curl(x, y, height, gid, colours, lean):
    """The little twist of cream on top, a teardrop bent to one side."""
    light, dark, highlight, shade = colours
    tx, ty = x + lean, y - height
    d = (f"M{f(x - 20)} {f(y + 4)} C{f(x - 24)} {f(y - height * 0.5)} {f(tx - 14)} "
         f"{f(ty + 4)} {f(tx)} {f(ty)} C{f(tx + 6)} {f(ty + 8)} {f(x + 24)} "
         f"{f(y - height * 0.4)} {f(x + 20)} {f(y + 4)} Z")
    return (f'  <path d="{d}" fill="url(#{gid})" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M{f(x - 7)} {f(y - 2)} Q{f(x - 7)} {f(y - height * 0.5)} '
            f'{f(tx - 3)} {f(ty + 7)}" fill="none" stroke="{highlight}" stroke-width="4" '
            f'stroke-linecap="round"/>\n')


# name: (file, what, main colours, second colours or None)
# colours: (light, dark, highlight, shade)
MINT = ("#d4f7ea", "#86dcbd", "#f2fdf8", "#4fb38f")
STRAWBERRY = ("#ffd3e0", "#ff93b4", "#fff1f6", "#e0668e")
GRAPE = ("#e6d8ff", "#b496f0", "#f7f2ff", "#8d6bd1")
LEMON = ("#fff5b8", "#ffd655", "#fffce8", "#e0a92c")
VANILLA = ("#fffaf0", "#f6e2c2", "#ffffff", "#d9b98b")

SWIRLS = {
    "green": ("cream_mint_swirl.svg", "mint", MINT),
    "pink": ("cream_strawberry_swirl.svg", "strawberry", STRAWBERRY),
    "purple": ("cream_grape_swirl.svg", "grape", GRAPE),
    "yellow": ("cream_lemon_swirl.svg", "lemon", LEMON),
}
SOFT_SERVES = {
    "green 1": ("cream_mint_softserve.svg", "mint", MINT),
    "pink 1": ("cream_strawberry_softserve.svg", "strawberry", STRAWBERRY),
    "purple 1": ("cream_grape_softserve.svg", "grape", GRAPE),
}


def roll_grad(gid, roll, colours):
    cx, cy, hw, hh, lean = roll
    return vgrad(gid, cy - hh - abs(lean), cy + hh + abs(lean) + 5, colours[0], colours[1])


def cream_body(prefix, rolls, tip, tip_height, tip_lean, colours_of):
    """The curl (tucked behind the top roll) and the rolls from the bottom up; colours_of(i)
    gives the colours of roll i, and of the curl for i = len(rolls). Together the rolls cover
    the whole dome of the baked top, so no crumb shows between them."""
    defs, body = "", []
    gid = f"{prefix}Tip"
    tc = colours_of(len(rolls))
    defs += vgrad(gid, tip[1] - tip_height, tip[1] + 4, tc[0], tc[1])
    tip_part = curl(*tip, tip_height, gid, tc, tip_lean)
    for i, roll in enumerate(rolls):
        if i == len(rolls) - 1:
            body.append(tip_part)
        c = colours_of(i)
        gid = f"{prefix}Roll{i}"
        defs += roll_grad(gid, roll, c)
        body.append(roll_shape(roll, gid, c, scallop=(i == 0)))
    return defs, "".join(body)


def swirl_body(prefix, colours):
    return cream_body(prefix, SWIRL_ROLLS, SWIRL_TIP, 22, 9, lambda i: colours)


def soft_body(prefix, colours):
    # The rolls take the flavour and vanilla in turn, like a twisted soft-serve; the curl is
    # vanilla.
    return cream_body(prefix, SOFT_ROLLS, SOFT_TIP, 18, -8,
                      lambda i: colours if i % 2 == 0 and i < len(SOFT_ROLLS) else VANILLA)


def write_creams():
    for name, (file, what, colours) in SWIRLS.items():
        defs, body = swirl_body("c", colours)
        write(file, svg(200, 200, f"  <!-- {what} cream piped in three fat rolls over the baked "
                        f"cupcake's dome, with a little curl on top -->\n" + body, defs))
    for name, (file, what, colours) in SOFT_SERVES.items():
        defs, body = soft_body("c", colours)
        write(file, svg(200, 200, f"  <!-- a tall soft-serve of {what} and vanilla cream twisted "
                        f"in turn over the baked cupcake's dome -->\n" + body, defs))


# ---------------------------------------------------------------------------------------------
# Sprinkles: scattered where both cream shapes have cream, below the fruit's seat.

# Where the scene puts the fruit layer on a cupcake, in the cupcake's viewBox: the point the
# fruit's pivot rests on and its scale (the fruit picture is 160 x 120, its pivot 12 units above
# its bottom edge).
FRUIT_ON_CUPCAKE = (100, 38, 0.78)


def cream_everywhere(x, y, margin):
    """Whether a sprinkle of radius `margin` at (x, y) lies wholly on both cream shapes."""
    ring = [(0, 0)] + [(margin * math.cos(a * math.pi / 4), margin * math.sin(a * math.pi / 4))
                       for a in range(8)]
    return all(on_cream(rolls, x + dx, y + dy, 0.0)
               for rolls in (SWIRL_ROLLS, SOFT_ROLLS) for dx, dy in ring)


def scatter(seed, count, spacing, margin=11.0):
    rng = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < count and tries < 40000:
        tries += 1
        x, y = rng.uniform(14, 186), rng.uniform(28, 108)
        if not cream_everywhere(x, y, margin):
            continue
        if all((x - px) ** 2 + (y - py) ** 2 >= spacing ** 2 for px, py, _ in pts):
            pts.append((x, y, rng.random()))
    return pts


def strands(pts, rng, length=6.0, width=4.2):
    out = []
    for i, (x, y, r) in enumerate(pts):
        a = rng.uniform(0.0, math.pi)
        dx, dy = length * math.cos(a), length * math.sin(a) * 0.8
        d = f"M{f(x - dx)} {f(y - dy)} L{f(x + dx)} {f(y + dy)}"
        colour = RAINBOW[int(r * len(RAINBOW))]
        out.append(f'  <path d="{d}" stroke="{OUTLINE}" stroke-width="{f(width + 3)}" '
                   f'stroke-linecap="round"/>\n'
                   f'  <path d="{d}" stroke="{colour}" stroke-width="{f(width)}" '
                   f'stroke-linecap="round"/>\n')
    return out


PEARLS = ["#ffffff", "#ff8fb1", "#8cd3ff", "#ffd966", "#b79cff"]


def pearls(pts, rng, r=4.4):
    out = []
    for x, y, c in pts:
        colour = PEARLS[int(c * len(PEARLS))]
        out.append(f'  <circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{colour}" '
                   f'stroke="{OUTLINE}" stroke-width="1.8"/>\n'
                   f'  <circle cx="{f(x - r * 0.35)}" cy="{f(y - r * 0.35)}" r="{f(r * 0.3)}" '
                   f'fill="#ffffff" opacity="0.8"/>\n')
    return out


STARS = ["#ffd966", "#ffffff", "#ffb347", "#8cd3ff"]


def stars(pts, rng, size=8.0):
    out = []
    for x, y, c in pts:
        colour = STARS[int(c * len(STARS))]
        pts_ = star_points(x, y, size, size * 0.45, 0.9, rng.uniform(-0.4, 0.4))
        out.append(f'  <path d="{poly(pts_)}" fill="{colour}" stroke="{OUTLINE}" '
                   f'stroke-width="1.8" stroke-linejoin="round"/>\n')
    return out


HEARTS = ["#ff4f7b", "#ffffff", "#ff8fb1", "#d94a8c"]


def hearts(pts, rng, size=6.2):
    out = []
    for x, y, c in pts:
        colour = HEARTS[int(c * len(HEARTS))]
        out.append(f'  <path d="{heart_path(x, y, size, 0.9)}" fill="{colour}" '
                   f'stroke="{OUTLINE}" stroke-width="1.8" stroke-linejoin="round"/>\n')
    return out


# name: (file, what, draw, seed, count, spacing)
SPRINKLES = {
    "sprinkle (1)": ("cup_sprinkles_strands.svg", "rainbow sugar strands", strands, 5, 34, 15.0),
    "sprinkle (2)": ("cup_sprinkles_pearls.svg", "sugar pearls", pearls, 17, 38, 13.0),
    "sprinkle (5)": ("cup_sprinkles_stars.svg", "little sugar stars", stars, 29, 18, 21.0),
    "sprinkle (4)": ("cup_sprinkles_hearts.svg", "little sugar hearts", hearts, 43, 20, 20.0),
}


def write_sprinkles():
    for name, (file, what, draw, seed, count, spacing) in SPRINKLES.items():
        pts = scatter(seed, count, spacing)
        body = (f"  <!-- {what} lying on the cream of the cupcake, on both cream shapes -->\n"
                + "".join(draw(pts, random.Random(seed + 1))))
        write(file, svg(200, 200, body))


# ---------------------------------------------------------------------------------------------
# Buttons, bars, choices, the board, the stands and the room.

# kind: (rim/base, face top, face bottom, light line); the donut station's three kinds and a
# lilac one for the second cream bar.
KINDS = dict(DECORATION_KINDS)
KINDS["softserve"] = ("#8d6bd1", "#e6d8ff", "#b99cf5", "#f5efff")


def placed(content, x, y, scale):
    """Content drawn in a 200 x 200 box, its centre put at (x, y) and scaled."""
    return (f'  <g transform="translate({f(x - 100 * scale)} {f(y - 100 * scale)}) '
            f'scale({f(scale)})">' + content + "</g>\n")


def cream_only(defs_body):
    defs, body = defs_body
    return (f"<defs>{defs}</defs>" if defs else "") + body


def btn_cream(kind, draw, colours, prefix):
    """A bar button: a cream of the bar's shape with a face, sitting in the badge."""
    defs, body = round_badge(140, KINDS[kind], prefix + "Face")
    # The cream spans x 10..190, y 0..110 of its box; centred, it sits low in the badge.
    cream = cream_only(draw(prefix, colours))
    body += (f"  <!-- a happy {prefix} cream on a light plate, the sign of the cream bar -->\n"
             '  <circle cx="70" cy="68" r="47" fill="#fff7ea" opacity="0.9"/>\n'
             + placed(cream, 70, 100, 0.56) + face(70, 96, 1.25))
    return svg(140, 140, body, defs)


def btn_fruit():
    defs, body = round_badge(140, KINDS["fruit"], "fruitBtnFace")
    defs += vgrad("cherryRed", 58, 118, "#ff5f6e", "#e22d48")
    body += ("  <!-- a pair of cherries with a leaf, the sign of the fruit bar -->\n"
             '  <path d="M74 30 C100 22 116 32 112 46 C98 48 82 42 74 30 Z" fill="#6cc96a" '
             f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>\n'
             f'  <path d="M44 78 C48 56 60 38 74 28 M96 80 C92 60 84 42 74 28" fill="none" '
             f'stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>\n'
             '  <path d="M44 78 C48 56 60 38 74 28 M96 80 C92 60 84 42 74 28" fill="none" '
             'stroke="#8fbf4a" stroke-width="3.5" stroke-linecap="round"/>\n'
             + cherry(44, 94, 22, False) + cherry(96, 95, 22, True))
    return svg(140, 140, body, defs)


def btn_sprinkle():
    defs, body = round_badge(140, KINDS["sprinkle"], "sprinkleBtnFace")
    rng = random.Random(9)
    falling = []
    for i in range(7):
        x, y = 36 + i * 11 + rng.uniform(-3, 3), 22 + rng.uniform(-4, 10)
        a = rng.uniform(0.3, 2.8)
        dx, dy = 4 * math.cos(a), 4 * math.sin(a)
        falling.append(f'  <path d="M{f(x - dx)} {f(y - dy)} L{f(x + dx)} {f(y + dy)}" '
                       f'stroke="{RAINBOW[i % 6]}" stroke-width="4.5" '
                       f'stroke-linecap="round"/>\n')
    body += ("  <!-- a round sprinkle shaker with a face, shaking out sugar strands -->\n"
             + "".join(falling)
             + f'  <path d="M44 58 Q44 36 70 36 Q96 36 96 58 Z" fill="#ffd966" '
             f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n'
             '  <circle cx="60" cy="48" r="2.6" fill="#5a3825"/>\n'
             '  <circle cx="70" cy="44" r="2.6" fill="#5a3825"/>\n'
             '  <circle cx="80" cy="48" r="2.6" fill="#5a3825"/>\n'
             f'  <rect x="40" y="56" width="60" height="10" rx="4" fill="#f7b733" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n'
             f'  <path d="M44 66 H96 Q100 66 100 72 V112 Q100 122 90 122 H50 Q40 122 40 112 V72 '
             f'Q40 66 44 66 Z" fill="#f2fbff" stroke="{OUTLINE}" stroke-width="4" '
             f'stroke-linejoin="round"/>\n'
             '  <path d="M42 100 Q70 92 98 100 V112 Q98 120 90 120 H50 Q42 120 42 112 Z" '
             'fill="#ff8fb1"/>\n'
             '  <path d="M48 76 V110" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
             + face(72, 86, 1.15))
    return svg(140, 140, body, defs)


def choice_badge(kind, gid):
    rim, top, bottom, light = KINDS[kind]
    defs = vgrad(gid, 10, 120, "#fffaf0", "#fbe7cc")
    body = (f'  <circle cx="65" cy="67" r="60" fill="{rim}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="65" cy="63" r="60" fill="{top}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="65" cy="63" r="50" fill="url(#{gid})"/>\n'
            f'  <path d="M30 40 Q40 22 60 18" fill="none" stroke="#ffffff" stroke-width="5" '
            f'stroke-linecap="round" opacity="0.8"/>\n')
    return defs, body


def mini_cupcake(prefix, cream):
    return (inner_svg(os.path.join(SPRITES, "cupcake_baked.svg"), prefix + "b_")
            + cream_only(cream))


def choice_cream(n, kind, draw, colours):
    defs, body = choice_badge(kind, f"choiceCream{n}")
    content = mini_cupcake(f"cc{n}", draw(f"cc{n}c", colours))
    body += "  <!-- a little cupcake wearing this cream -->\n" + placed(content, 65, 70, 0.54)
    return svg(130, 130, body, defs)


def choice_fruit(n, file):
    defs, body = choice_badge("fruit", f"choiceFruit{n}")
    # On the little cupcake the fruit is drawn larger than on the real one, so it reads.
    s = 1.0
    fruit = (f'<g transform="translate({f(100 - 80 * s)} {f(40 - 108 * s)}) scale({s})">'
             + inner_svg(os.path.join(SPRITES, file), f"cf{n}f_") + "</g>")
    content = mini_cupcake(f"cf{n}", swirl_body(f"cf{n}c", VANILLA)) + fruit
    body += ("  <!-- a little vanilla cupcake with this fruit on top -->\n"
             + placed(content, 65, 80, 0.42))
    return svg(130, 130, body, defs)


# Sprinkles on the little cupcake of a choice: fewer and bigger than on the real one.
BIG_SPRINKLES = {
    strands: dict(length=11.0, width=7.0),
    pearls: dict(r=8.0),
    stars: dict(size=14.0),
    hearts: dict(size=11.0),
}


def choice_sprinkle(n, draw, seed):
    defs, body = choice_badge("sprinkle", f"choiceSprinkle{n}")
    pts = scatter(seed + 100, 11, 30.0, margin=15.0)
    dots = "".join(draw(pts, random.Random(seed), **BIG_SPRINKLES[draw]))
    content = mini_cupcake(f"cs{n}", swirl_body(f"cs{n}c", VANILLA)) + dots
    body += ("  <!-- a little vanilla cupcake covered in these sprinkles -->\n"
             + placed(content, 65, 70, 0.54))
    return svg(130, 130, body, defs)


# The bars, 740 x 160 (7.4 x 1.6 world units): seats for their choices, 180 apart for four,
# 240 for three.
BAR_W = 740
SEATS = {4: [100, 280, 460, 640], 3: [130, 370, 610]}


def bar_panel(kind, seats, what):
    rim, top, bottom, light = KINDS[kind]
    gid = f"{kind}Bar"
    defs = vgrad(gid, 14, 140, top, bottom)
    seat = "".join(f'  <ellipse cx="{x}" cy="76" rx="72" ry="64" fill="{light}" opacity="0.75"/>\n'
                   for x in SEATS[seats])
    scallops = "".join(f'  <circle cx="{40 + 40 * i}" cy="146" r="14" fill="{rim}" '
                       f'stroke="{OUTLINE}" stroke-width="4"/>\n' for i in range(17))
    body = (f"  <!-- the {what} bar: a tray that holds its {seats} choices -->\n"
            + scallops
            + f'  <rect x="6" y="10" width="{BAR_W - 12}" height="138" rx="56" fill="{rim}" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="6" y="6" width="{BAR_W - 12}" height="132" rx="56" fill="url(#{gid})" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            + seat
            + f'  <path d="M50 24 H{BAR_W - 50}" stroke="#ffffff" stroke-width="6" '
            f'stroke-linecap="round" opacity="0.6"/>\n')
    return svg(BAR_W, 160, body, defs)


def tool_board():
    """The board of the four bar buttons, in the order they are used: the two cream buttons
    side by side on one seat (either will do), then the fruit, then the sprinkles, with arrows
    between the rows. 290 x 570 (2.9 x 5.7 world units)."""
    defs = vgrad("cupBoardFace", 10, 560, "#fff4e0", "#fbe2c0")
    seats = ('  <rect x="16" y="38" width="258" height="134" rx="67" fill="#f3d2a6"/>\n'
             '  <circle cx="145" cy="280" r="76" fill="#f3d2a6"/>\n'
             '  <circle cx="145" cy="460" r="76" fill="#f3d2a6"/>\n')
    arrows = "".join(f'  <path d="M126 {y - 8} L145 {y + 8} L164 {y - 8}" fill="none" '
                     f'stroke="#d9a66e" stroke-width="9" stroke-linecap="round" '
                     f'stroke-linejoin="round"/>\n' for y in (189, 371))
    body = ("  <!-- the board that holds the four bar buttons -->\n"
            f'  <rect x="6" y="10" width="278" height="554" rx="70" fill="#d9a66e" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="6" y="5" width="278" height="550" rx="70" fill="url(#cupBoardFace)" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            + seats + arrows
            + '  <path d="M30 86 Q34 40 74 24" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round"/>\n')
    return svg(290, 570, body, defs)


def stand():
    """A cake stand for one cupcake, 220 x 90 (2.2 x 0.9): its plate's top at y = 22."""
    defs = vgrad("standTop", 6, 40, "#ffffff", "#e3f1fb")
    body = ("  <!-- a little cake stand: a plate on a short foot -->\n"
            f'  <path d="M88 36 L96 66 H124 L132 36 Z" fill="#cfe6f6" stroke="{OUTLINE}" '
            f'stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <ellipse cx="110" cy="74" rx="46" ry="11" fill="#9fc8e6" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <ellipse cx="110" cy="30" rx="104" ry="17" fill="#9fc8e6" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <ellipse cx="110" cy="24" rx="104" ry="16" fill="url(#standTop)" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            '  <ellipse cx="110" cy="25" rx="74" ry="9" fill="#d4e9f7"/>\n'
            '  <path d="M24 20 Q50 10 96 9" fill="none" stroke="#ffffff" stroke-width="5" '
            'stroke-linecap="round"/>\n')
    return svg(220, 90, body, defs)


def background():
    """The cupcake shop's decorating corner, 1400 x 800 (14 x 8): a striped awning, a pink
    dotted wall, a counter and its cabinet. A 16:9 screen shows x 167..1233, y 100..700."""
    defs = (vgrad("cupWall", 100, 430, "#fff3f6", "#ffe1ea")
            + vgrad("cupCounter", 440, 735, "#fbe3c2", "#efc797")
            + vgrad("cupCabinet", 750, 800, "#b5f0dc", "#8fe3c8"))
    b = ["  <!-- the decorating corner of the cupcake shop -->\n"]
    b.append('  <rect x="0" y="0" width="1400" height="440" fill="url(#cupWall)"/>\n')
    dots = []
    for row in range(9):
        for col in range(21):
            x = col * 70 + (35 if row % 2 else 0)
            y = 226 + row * 34
            if y > 420:
                continue
            dots.append(f'  <circle cx="{x}" cy="{y}" r="7" fill="#ffc9d8"/>\n')
    b.extend(dots)
    # the awning: pink and cream stripes ending in scallops, along the top of the frame
    b.append('  <rect x="-10" y="-10" width="1420" height="170" fill="#fff4e0"/>\n')
    stripes = "".join(f'  <rect x="{x}" y="-10" width="50" height="170" fill="#ff8fb1"/>\n'
                      for x in range(0, 1400, 100))
    b.append(stripes)
    b.append('  <path d="' + " ".join(f"M{x + 12} 104 V150" for x in range(0, 1400, 100))
             + '" stroke="#ffc1d5" stroke-width="8" stroke-linecap="round"/>\n')
    for i, x in enumerate(range(0, 1400, 50)):
        colour = "#ff8fb1" if i % 2 == 0 else "#fff4e0"
        b.append(f'  <path d="M{x} 158 Q{x + 25} 204 {x + 50} 158 Z" fill="{colour}" '
                 f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')
    b.append(f'  <rect x="-10" y="146" width="1420" height="14" fill="#e0668e" stroke="{OUTLINE}" '
             f'stroke-width="4"/>\n')
    # at the far edges, for wide screens: a little shelf with a stack of paper liners
    for x in (70, 1330):
        b.append(f'  <rect x="{x - 64}" y="330" width="128" height="16" rx="7" fill="#d9a66e" '
                 f'stroke="{OUTLINE}" stroke-width="4"/>\n')
        for k, (colour, line) in enumerate([("#8cd3ff", "#5fb5e8"), ("#ffd966", "#f0b93a"),
                                            ("#8fe3c8", "#5cc4a2")]):
            top = 270 + k * 12
            b.append(f'  <path d="M{x - 34} {top} L{x + 34} {top} L{x + 24} 330 H{x - 24} Z" '
                     f'fill="{colour}" stroke="{OUTLINE}" stroke-width="4" '
                     f'stroke-linejoin="round"/>\n')
        b.append(f'  <path d="M{x - 14} 300 L{x - 10} 326 M{x} 300 V326 M{x + 14} 300 '
                 f'L{x + 10} 326" stroke="#5cc4a2" stroke-width="4" stroke-linecap="round"/>\n')
    # wainscot rail
    b.append(f'  <rect x="-10" y="420" width="1420" height="24" fill="#8fe3c8" stroke="{OUTLINE}" '
             f'stroke-width="4"/>\n')
    # counter top, its lip and the cabinet
    b.append(f'  <rect x="-10" y="442" width="1420" height="296" fill="url(#cupCounter)" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    b.append('  <path d="' + " ".join(f"M{x} {y} H{x + l}" for x, y, l in
                                      [(60, 490, 220), (480, 508, 300), (940, 486, 240),
                                       (1180, 530, 180), (30, 610, 180), (620, 690, 280),
                                       (1230, 640, 140), (250, 700, 160), (880, 600, 150)])
             + '" stroke="#eab985" stroke-width="5" stroke-linecap="round"/>\n')
    b.append(f'  <rect x="-10" y="734" width="1420" height="22" rx="10" fill="#d9a66e" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    b.append(f'  <rect x="-10" y="754" width="1420" height="60" fill="url(#cupCabinet)" '
             f'stroke="{OUTLINE}" stroke-width="4"/>\n')
    return svg(1400, 800, "".join(b), defs)


CREAM_CHOICES = ([(name, "sauce", swirl_body, v[2]) for name, v in SWIRLS.items()]
                 + [(name, "softserve", soft_body, v[2]) for name, v in SOFT_SERVES.items()])


def write_ui():
    write("cupdeco_btn_cream.svg", btn_cream("sauce", swirl_body, STRAWBERRY, "swirl"))
    write("cupdeco_btn_softserve.svg", btn_cream("softserve", soft_body, GRAPE, "soft"))
    write("cupdeco_btn_fruit.svg", btn_fruit())
    write("cupdeco_btn_sprinkle.svg", btn_sprinkle())
    for n, (name, kind, draw, colours) in enumerate(CREAM_CHOICES, 1):
        write(f"cupdeco_cream{n}.svg", choice_cream(n, kind, draw, colours))
    for n, file in enumerate(FRUIT_FILES, 1):
        write(f"cupdeco_fruit{n}.svg", choice_fruit(n, file))
    for n, (file, what, draw, seed, count, spacing) in enumerate(SPRINKLES.values(), 1):
        write(f"cupdeco_sprinkle{n}.svg", choice_sprinkle(n, draw, seed))
    write("cupdeco_bar_cream.svg", bar_panel("sauce", 4, "cream"))
    write("cupdeco_bar_softserve.svg", bar_panel("softserve", 3, "soft-serve cream"))
    write("cupdeco_bar_fruit.svg", bar_panel("fruit", 4, "fruit"))
    write("cupdeco_bar_sprinkle.svg", bar_panel("sprinkle", 4, "sprinkle"))
    write("cupdeco_board.svg", tool_board())
    write("cupdeco_stand.svg", stand())
    write("cupdeco_bg.svg", background())


# ---------------------------------------------------------------------------------------------
# Preview: the cupcake with every cream, sprinkle pattern and fruit, as the game stacks them.

FRUIT_FILES = ["fruit_strawberries.svg", "fruit_cherries.svg", "fruit_blueberries.svg",
               "fruit_kiwi.svg"]


def fruit_on_cupcake(file, prefix):
    x, y, s = FRUIT_ON_CUPCAKE
    return (f'<g transform="translate({f(x - 80 * s)} {f(y - 108 * s)}) scale({s})">'
            + inner_svg(os.path.join(SPRITES, file), prefix) + "</g>")


def dressed_cupcake(cream_file, sprinkle_file, fruit_file, prefix):
    out = inner_svg(os.path.join(SPRITES, "cupcake_baked.svg"), prefix + "b_")
    if cream_file:
        out += inner_svg(os.path.join(SPRITES, cream_file), prefix + "c_")
    if sprinkle_file:
        out += inner_svg(os.path.join(SPRITES, sprinkle_file), prefix + "s_")
    if fruit_file:
        out += fruit_on_cupcake(fruit_file, prefix + "f_")
    return out


def preview(out_path):
    """Row 1: each cream alone. Rows 2-5: each cream with one sprinkle pattern per row and the
    fruits in turn. Last row: each sprinkle pattern and each fruit on the bare cupcake."""
    creams = [v[0] for v in SWIRLS.values()] + [v[0] for v in SOFT_SERVES.values()]
    sprinkles = [v[0] for v in SPRINKLES.values()]
    w, h = 220, 240
    cells = []

    def cell(col, row, content):
        cells.append(f'<g transform="translate({col * w + 10} {row * h + 50})">{content}</g>')

    for col, cream in enumerate(creams):
        cell(col, 0, dressed_cupcake(cream, None, None, f"a{col}"))
    for row, sprinkle in enumerate(sprinkles, 1):
        for col, cream in enumerate(creams):
            cell(col, row, dressed_cupcake(cream, sprinkle, FRUIT_FILES[(row + col) % 4],
                                           f"p{row}_{col}"))
    for col, sprinkle in enumerate(sprinkles):
        cell(col, 5, dressed_cupcake(None, sprinkle, None, f"s{col}"))
    for col, fruit in enumerate(FRUIT_FILES):
        cell(col, 6, dressed_cupcake(None, None, fruit, f"f{col}"))
    W, H = 7 * w + 20, 7 * h + 60
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}">'
            f'<rect width="{W}" height="{H}" fill="#f6e7d0"/>' + "".join(cells) + "</svg>")
    with open(out_path, "w") as out:
        out.write(text)


def main():
    write_creams()
    write_sprinkles()
    write_ui()
    if "--preview" in sys.argv:
        out = os.path.join(os.environ.get("TMPDIR", "/tmp"), "cupcake_decoration_preview.svg")
        preview(out)
        print("preview:", out)


if __name__ == "__main__":
    main()
