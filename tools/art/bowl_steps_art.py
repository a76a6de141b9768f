#!/usr/bin/env python3
"""Draws the pictures that show what each step did to a bowl, into assets/sprites/.

The mixing bowl's layers share the frame of mix_bowl_back / mix_bowl_front (viewBox 400 x 220,
100 units to a world unit; the bowl's opening is the ellipse centre (200, 38), radii 178 x 23,
and its near half hides behind the bowl's front), so a layer placed at the bowl's position sits
in it: the salt on the bowl's floor, the milk's surface, the sugar sprinkled over the heap of
flour and egg, the melted butter run over it. The chilled dough's frost and mist share the frame
of the fridge station's dough bowl (bowl_dough, viewBox 240 x 160; the dough's dome rises from
(26, 74) to (214, 74) with its top at y 18).

    python3 tools/art/bowl_steps_art.py
"""

import math
import random

from svgkit import OUTLINE, f, svg, vgrad, write


def sparkle(cx, cy, r, fill="#ffffff", stroke="#b9c8e6", width=1.6):
    """A four-pointed glint: a sugar crystal or a frost sparkle."""
    k = r * 0.28
    d = (f"M{f(cx)} {f(cy - r)} Q{f(cx + k)} {f(cy - k)} {f(cx + r)} {f(cy)} "
         f"Q{f(cx + k)} {f(cy + k)} {f(cx)} {f(cy + r)} Q{f(cx - k)} {f(cy + k)} {f(cx - r)} {f(cy)} "
         f"Q{f(cx - k)} {f(cy - k)} {f(cx)} {f(cy - r)} Z")
    return (f'  <path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{f(width)}" '
            'stroke-linejoin="round"/>\n')


# ---------------------------------------------------------------------------------------------
# The mixing bowl (viewBox 400 x 220)

def mix_salt():
    """A little white heap of salt peeking over the near rim, grains scattered round it."""
    rnd = random.Random(7)
    body = ('  <path d="M118 64 C128 48 166 37 200 36 C234 37 272 48 282 64 Z" fill="#ffffff" '
            f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n'
            '  <path d="M158 46 Q180 40 202 40" fill="none" stroke="#eef4ff" stroke-width="4" '
            'stroke-linecap="round"/>\n')
    for _ in range(26):
        x = rnd.uniform(70, 330)
        y = rnd.uniform(40, 60)
        if 140 < x < 260 and y < 52:
            continue
        body += (f'  <rect x="{f(x)}" y="{f(y)}" width="5" height="5" rx="1.2" fill="#ffffff" '
                 f'stroke="#a9b8d6" stroke-width="1.4" transform="rotate({rnd.randint(0, 80)} '
                 f'{f(x + 2.5)} {f(y + 2.5)})"/>\n')
    body += sparkle(184, 50, 5) + sparkle(228, 54, 4)
    write("mix_salt.svg", svg(400, 220, body, note=(
        "a little heap of white salt on the floor of the mixing bowl, its grains scattered round "
        "it (drawn in the frame of mix_bowl_back; its foot hides behind mix_bowl_front)")))


def mix_milk():
    """The milk's surface: it rises in the bowl as the bottle pours."""
    defs = vgrad("milkTop", 28, 64, "#ffffff", "#e4f1ff")
    body = ('  <ellipse cx="200" cy="47" rx="160" ry="17" fill="url(#milkTop)" stroke="#5a3825" '
            'stroke-width="4"/>\n'
            '  <path d="M70 44 Q110 33 170 32" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round"/>\n'
            '  <ellipse cx="262" cy="41" rx="26" ry="5" fill="none" stroke="#c9dcf2" stroke-width="3"/>\n'
            '  <ellipse cx="262" cy="41" rx="12" ry="2.4" fill="none" stroke="#c9dcf2" stroke-width="2.5"/>\n'
            '  <circle cx="312" cy="46" r="4" fill="#ffffff" stroke="#c9dcf2" stroke-width="2"/>\n'
            '  <circle cx="128" cy="52" r="3" fill="#ffffff" stroke="#c9dcf2" stroke-width="2"/>\n')
    write("mix_milk.svg", svg(400, 220, body, defs, (
        "the surface of the milk poured into the mixing bowl, with a ripple where it lands (drawn "
        "in the frame of mix_bowl_back; its near edge hides behind mix_bowl_front)")))


def mix_sugar():
    """Sugar sprinkled over the heap and the egg: white crystals and glints."""
    rnd = random.Random(11)
    body = ""
    for _ in range(40):
        a = rnd.uniform(0.0, math.pi)
        r = rnd.uniform(0.15, 1.0)
        x = 200 + math.cos(a) * r * 150
        y = 44 - math.sin(a) * r * 40
        body += (f'  <rect x="{f(x)}" y="{f(y)}" width="5.5" height="5.5" rx="1.4" fill="#ffffff" '
                 f'stroke="#b3a6cf" stroke-width="1.5" transform="rotate({rnd.randint(0, 80)} '
                 f'{f(x + 2.7)} {f(y + 2.7)})"/>\n')
    for x, y, r in ((150, 20, 6), (214, 10, 7), (262, 26, 5.5), (120, 40, 5), (290, 44, 5)):
        body += sparkle(x, y, r)
    write("mix_sugar.svg", svg(400, 220, body, note=(
        "white sugar sprinkled over the heap of flour and the egg in the mixing bowl (the frame "
        "of mix_bowl_back)")))


def mix_butter():
    """Melted butter run over the heap: a golden pool with a swirl and drips down its side."""
    defs = vgrad("butterTop", 8, 60, "#fff3a6", "#ffd34d")
    body = (
        '  <path d="M218 30 C222 14 262 6 292 12 C322 18 340 32 332 44 C326 54 300 58 276 54 '
        'C270 62 262 64 258 56 C246 56 228 52 222 44 C214 52 204 50 206 42 C208 36 214 34 218 30 Z" '
        f'fill="url(#butterTop)" stroke="#c98f2a" stroke-width="4" stroke-linejoin="round"/>\n'
        '  <path d="M246 34 C250 24 282 20 300 28 C312 34 300 44 280 42 C266 40 266 32 282 31" '
        'fill="none" stroke="#e8b33a" stroke-width="4" stroke-linecap="round"/>\n'
        '  <path d="M240 22 Q258 14 278 14" fill="none" stroke="#ffffff" stroke-width="4.5" '
        'stroke-linecap="round" opacity="0.9"/>\n'
        '  <circle cx="316" cy="30" r="3.5" fill="#ffffff" opacity="0.85"/>\n')
    write("mix_butter.svg", svg(400, 220, body, defs, (
        "melted butter run over the heap in the mixing bowl, a golden pool with a swirl (the "
        "frame of mix_bowl_back)")))


# ---------------------------------------------------------------------------------------------
# The fridge station's dough bowl (viewBox 240 x 160)

DOME = "M26 74 C28 34 70 18 120 18 C170 18 212 34 214 74 C190 86 50 86 26 74 Z"


def dough_frost():
    """A frosty sheen over the chilled dough: icy blue, a white frost rim and sparkles."""
    defs = vgrad("frost", 18, 80, "#e8f7ff", "#b8e2fa")
    body = (f'  <path d="{DOME}" fill="url(#frost)" opacity="0.62"/>\n'
            # frost gathered along the top of the dome, in soft scallops
            '  <path d="M40 52 C44 36 70 24 96 21 M144 21 C170 24 196 36 200 52" fill="none" '
            'stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n'
            '  <path d="M96 21 Q120 16 144 21" fill="none" stroke="#ffffff" stroke-width="8" '
            'stroke-linecap="round"/>\n')
    for x, y, r in ((78, 40, 7), (132, 32, 8.5), (176, 48, 6.5), (104, 58, 5.5), (156, 64, 5)):
        body += sparkle(x, y, r, stroke="#7fc4ea", width=1.8)
    for x, y in ((60, 60), (118, 46), (196, 62), (92, 30), (160, 36)):
        body += f'  <circle cx="{x}" cy="{y}" r="2.4" fill="#ffffff"/>\n'
    write("dough_frost.svg", svg(240, 160, body, defs, (
        "a frosty sheen on the chilled dough: icy blue, frost along its top and sparkles (drawn "
        "over bowl_dough at the same place and size)")))


def dough_mist():
    """Two soft wisps of cold mist curling up off the chilled dough."""
    body = ""
    for x, s in ((70, 1.0), (150, 0.8)):
        body += (f'  <path d="M{f(x)} 78 C{f(x - 18 * s)} {f(70 - 6 * s)} {f(x - 16 * s)} {f(52 - 6 * s)} '
                 f'{f(x)} {f(48 - 6 * s)} C{f(x + 18 * s)} {f(44 - 8 * s)} {f(x + 14 * s)} {f(24 - 6 * s)} '
                 f'{f(x - 2)} {f(20 - 6 * s)}" fill="none" stroke="#ffffff" stroke-width="{f(12 * s)}" '
                 'stroke-linecap="round" opacity="0.9"/>\n'
                 f'  <path d="M{f(x)} 78 C{f(x - 18 * s)} {f(70 - 6 * s)} {f(x - 16 * s)} {f(52 - 6 * s)} '
                 f'{f(x)} {f(48 - 6 * s)} C{f(x + 18 * s)} {f(44 - 8 * s)} {f(x + 14 * s)} {f(24 - 6 * s)} '
                 f'{f(x - 2)} {f(20 - 6 * s)}" fill="none" stroke="#d3eefa" stroke-width="{f(4 * s)}" '
                 'stroke-linecap="round" stroke-dasharray="2 14"/>\n')
    body += sparkle(112, 40, 6, stroke="#9fd3ef") + sparkle(196, 30, 5, stroke="#9fd3ef")
    write("dough_mist.svg", svg(240, 100, body, note=(
        "two wisps of cold mist curling up off the chilled dough, with two sparkles")))


if __name__ == "__main__":
    mix_salt()
    mix_milk()
    mix_sugar()
    mix_butter()
    dough_frost()
    dough_mist()
