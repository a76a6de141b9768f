#!/usr/bin/env python3
"""Draws the pictures of the cup moulding station into assets/sprites/.

The spoon's pictures (the spoon, its front rim, its batter and the pour frames) share one frame:
a 280 x 100 viewBox, 100 units to a world unit, with the spoon object's position (the middle of
the spoon's bowl) at (100, 50). The spoon tips by 50 degrees to pour, so the running batter is
drawn turned back by those 50 degrees about the tip of the spoon: on screen it falls straight
down, into the cup below. The tray's wells and the bowl's batter follow the places the scene
gives the cups and the bowl; the numbers below are world positions.

    python3 tools/art/cupcake_moulding_art.py
"""

import math

from svgkit import BUTTER, LINE, MINT, OUTLINE, PINK, SKY, f, svg, vgrad, write


def face(cx, cy, eye_dx, eye_r, blush_dx, smile_w, line=OUTLINE, blush=PINK):
    """Two eyes with glints, blush and a smile, centred on (cx, cy) (the eyes' line)."""
    er = eye_r
    return (
        f'  <ellipse cx="{f(cx - eye_dx)}" cy="{f(cy)}" rx="{f(er * 0.8)}" ry="{f(er)}" fill="{line}"/>\n'
        f'  <ellipse cx="{f(cx + eye_dx)}" cy="{f(cy)}" rx="{f(er * 0.8)}" ry="{f(er)}" fill="{line}"/>\n'
        f'  <circle cx="{f(cx - eye_dx + er * 0.25)}" cy="{f(cy - er * 0.35)}" r="{f(er * 0.32)}" fill="#ffffff"/>\n'
        f'  <circle cx="{f(cx + eye_dx + er * 0.25)}" cy="{f(cy - er * 0.35)}" r="{f(er * 0.32)}" fill="#ffffff"/>\n'
        f'  <ellipse cx="{f(cx - blush_dx)}" cy="{f(cy + er * 1.5)}" rx="{f(er * 1.3)}" ry="{f(er * 0.75)}" fill="{blush}" opacity="0.7"/>\n'
        f'  <ellipse cx="{f(cx + blush_dx)}" cy="{f(cy + er * 1.5)}" rx="{f(er * 1.3)}" ry="{f(er * 0.75)}" fill="{blush}" opacity="0.7"/>\n'
        f'  <path d="M{f(cx - smile_w)} {f(cy + er * 1.2)} Q{f(cx)} {f(cy + er * 2.6)} {f(cx + smile_w)} {f(cy + er * 1.2)}" '
        f'fill="none" stroke="{line}" stroke-width="{f(max(2.0, er * 0.6))}" stroke-linecap="round"/>\n')


# ---------------------------------------------------------------------------------------------
# The spoon (viewBox 280 x 100; the spoon's position at (100, 50); 100 units a world unit)

SPOON_W, SPOON_H = 280, 100
BOWL_C = (100.0, 43.0)  # the opening of the spoon's bowl
BOWL_R = (55.0, 16.0)
BELLY_Y = 88.0  # the lowest point of the bowl's outside
TIP = (BOWL_C[0] - BOWL_R[0], BOWL_C[1])  # where the batter leaves the tipped spoon
TILT = 50.0  # degrees the spoon tips to pour
# How far the batter falls from the tip before it is in the cup, in picture units (0.36 world):
# into the front row. The back row stands lower, seen over the front row's rims, so that the spoon
# pouring into a front cup hangs over the back row rather than in a back cup's mouth: its batter
# falls further (1.0 world), and its pour frames have a taller frame of their own
# (FAR_FRAME: the spoon's frame widened to the left and below, the spoon's position kept).
FALL = 36.0
FALL_FAR = 100.0
FAR_LEFT, FAR_W, FAR_H = 60.0, 340, 130

# Where the scene's spoon pours: its position above each cup (world), from the station's pour
# table. The cups stand below the tip of the tipped spoon, their openings FALL (the back row:
# FALL_FAR) below it.
POURS = [(1.610953, 0.4570312), (2.71258, 0.4570312), (3.963077, 0.4570312),
         (1.491857, -0.3886745), (2.772128, -0.3886745), (4.14172, -0.4225023)]
BACK_CUP_SCALE = 1.1
FRONT_CUP_SCALE = 1.2


def tip_offset():
    """The tip of the tipped spoon relative to the spoon's position, in world units."""
    lx = (TIP[0] - 100.0) / 100.0
    ly = (50.0 - TIP[1]) / 100.0
    a = math.radians(TILT)
    return lx * math.cos(a) - ly * math.sin(a), lx * math.sin(a) + ly * math.cos(a)


def cup_places():
    """(x, y, scale) of the six cups: the back row (cups 1-3) smaller, being farther."""
    dx, dy = tip_offset()
    rows = [(POURS[0][1], BACK_CUP_SCALE, FALL_FAR), (POURS[3][1], FRONT_CUP_SCALE, FALL)]
    out = []
    for i, (px, _) in enumerate(POURS):
        pour_y, s, fall = rows[i // 3]
        opening = pour_y + dy - fall / 100.0
        # The cup's opening is 0.08 of its size above its centre (cupcake_liner's geometry).
        out.append((round(px + dx, 3), round(opening - 0.08 * s, 3), s))
    return out


WOOD_LIGHT = "#ffdcaa"
WOOD = "#f4c185"
WOOD_DARK = "#dd9c5c"
BATTER_TOP = "#fff1c4"
BATTER_LOW = "#f6d98c"
BATTER_SHADE = "#e8c06a"


def spoon_back():
    cx, cy = BOWL_C
    rx, ry = BOWL_R
    defs = vgrad("handle", 29, 58, WOOD_LIGHT, WOOD_DARK)
    defs += vgrad("hollow", cy - ry, cy + ry, "#c98446", "#eab075")
    body = (
        # the handle: a slim neck that widens into a round paddle
        '  <path d="M146 36.5 L198 35.5 C212 35 220 28.5 240 28.5 C262 28.5 276 35 276 43 C276 51 262 57.5 240 57.5 '
        'C220 57.5 212 51 198 50.5 L146 49.5 Z" fill="url(#handle)" stroke="#5a3825" stroke-width="4.5" '
        'stroke-linejoin="round"/>\n'
        # a pink band round the handle and a heart on the paddle
        '  <path d="M186 36.2 V50.2" stroke="#ff8fb1" stroke-width="7"/>\n'
        '  <path d="M182 36.3 V50.1 M190 36.1 V50.3" stroke="#e56a93" stroke-width="1.6"/>\n'
        '  <path d="M246 51 c-8 -6 -11 -11 -7 -15 c3 -3 7 -1 7 2 c0 -3 4 -5 7 -2 c4 4 1 9 -7 15 Z" '
        'fill="#ff8fb1" stroke="#5a3825" stroke-width="2.5" stroke-linejoin="round"/>\n'
        '  <path d="M160 39.5 L178 39 M206 37 Q220 32 236 32" fill="none" stroke="#ffffff" '
        'stroke-width="3.5" stroke-linecap="round" opacity="0.75"/>\n'
        # the bowl's rim all round and its hollow
        f'  <ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{WOOD}" stroke="#5a3825" '
        'stroke-width="4.5"/>\n'
        f'  <ellipse cx="{f(cx)}" cy="{f(cy + 1)}" rx="{f(rx - 6)}" ry="{f(ry - 4)}" fill="url(#hollow)"/>\n'
        f'  <path d="M{f(cx - rx + 10)} {f(cy - 5)} Q{f(cx - 20)} {f(cy - ry + 1)} {f(cx + 4)} {f(cy - ry + 0.5)}" '
        'fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.7"/>\n')
    write("mould_spoon.svg", svg(SPOON_W, SPOON_H, body, defs,
                                 "a big wooden spoon lying on its side: the handle with its paddle "
                                 "and the rim and hollow of its bowl; the batter (mould_spoon_batter) "
                                 "and the bowl's front (mould_spoon_front) are drawn over this"))


def spoon_front():
    cx, cy = BOWL_C
    rx, ry = BOWL_R
    left, right = cx - rx, cx + rx
    defs = vgrad("belly", cy, BELLY_Y, "#f9d49c", "#e3a15f")
    body = (
        f'  <path d="M{f(left)} {f(cy)} A{f(rx)} {f(ry)} 0 0 0 {f(right)} {f(cy)} '
        f'C{f(right)} {f(cy + 26)} {f(cx + 30)} {f(BELLY_Y)} {f(cx)} {f(BELLY_Y)} '
        f'C{f(cx - 30)} {f(BELLY_Y)} {f(left)} {f(cy + 26)} {f(left)} {f(cy)} Z" fill="url(#belly)" '
        'stroke="#5a3825" stroke-width="4.5" stroke-linejoin="round"/>\n'
        f'  <path d="M{f(left + 7)} {f(cy + 10)} Q{f(left + 12)} {f(cy + 24)} {f(cx - 22)} {f(BELLY_Y - 6)}" '
        'fill="none" stroke="#fff0d6" stroke-width="4" stroke-linecap="round" opacity="0.9"/>\n'
        f'  <path d="M{f(right - 6)} {f(cy + 12)} Q{f(right - 12)} {f(cy + 24)} {f(cx + 24)} {f(BELLY_Y - 6)}" '
        'fill="none" stroke="#d28e4f" stroke-width="3.5" stroke-linecap="round"/>\n'
        + face(cx, cy + 25, 13, 5.0, 26, 6.0))
    write("mould_spoon_front.svg", svg(SPOON_W, SPOON_H, body, defs,
                                       "the front of the spoon's bowl, from the near half of its "
                                       "rim round its belly, with a friendly face"))


def batter_mound(peak, spread=1.0, curl=True):
    """The batter heaped in the spoon's bowl: its lower edge is the near half of the rim."""
    cx, cy = BOWL_C
    rx, ry = BOWL_R
    left, right = cx - rx + 1, cx + rx - 1
    top = cy - peak
    shoulder = cy - peak * 0.55
    mid = cx - 6 * (1.0 - spread)
    d = (f"M{f(left)} {f(cy)} C{f(left + 2)} {f(shoulder)} {f(mid - 32 * spread)} {f(top)} {f(mid)} {f(top)} "
         f"C{f(mid + 32 * spread)} {f(top)} {f(right - 2)} {f(shoulder)} {f(right)} {f(cy)} "
         f"A{f(rx - 1)} {f(ry)} 0 0 1 {f(left)} {f(cy)} Z")
    out = (f'  <path d="{d}" fill="url(#batter)" stroke="#5a3825" stroke-width="4" '
           'stroke-linejoin="round"/>\n')
    if peak > 10:
        out += (f'  <path d="M{f(left + 14)} {f(cy - peak * 0.45)} Q{f(mid - 18 * spread)} {f(top + 4)} '
                f'{f(mid - 2)} {f(top + 3)}" fill="none" stroke="#ffffff" stroke-width="4" '
                'stroke-linecap="round" opacity="0.85"/>\n')
    if curl:
        out += (f'  <path d="M{f(mid + 2)} {f(top + 1)} C{f(mid + 4)} {f(top - 7)} {f(mid + 12)} {f(top - 8)} '
                f'{f(mid + 13)} {f(top - 3)}" fill="none" stroke="#5a3825" stroke-width="3.5" '
                'stroke-linecap="round"/>\n')
        out += (f'  <path d="M{f(mid + 14)} {f(cy - peak * 0.4)} Q{f(mid + 26)} {f(cy - peak * 0.45)} '
                f'{f(mid + 32)} {f(cy - peak * 0.2)}" fill="none" stroke="{BATTER_SHADE}" stroke-width="3" '
                'stroke-linecap="round"/>\n')
    return out


def stream(length, width_top, width_end, drop, splash=False, wobble=1.5):
    """Batter running off the tip and falling straight down (in the tipped spoon's frame)."""
    tx, ty = TIP
    end = ty + length
    wt, we = width_top / 2, width_end / 2
    # A ribbon hanging from the lip: wide where it spills over, narrowing as it falls.
    d = (f"M{f(tx - wt - 1)} {f(ty - 4)} C{f(tx - wt)} {f(ty + 8)} {f(tx - we - wobble)} {f(ty + length * 0.4)} "
         f"{f(tx - we)} {f(end)} L{f(tx + we)} {f(end)} C{f(tx + we + wobble)} {f(ty + length * 0.4)} "
         f"{f(tx + wt)} {f(ty + 10)} {f(tx + wt + 3)} {f(ty - 2)} Z")
    out = (f'  <g transform="rotate({f(TILT)} {f(tx)} {f(ty)})">\n'
           f'  <path d="{d}" fill="url(#fall)" stroke="#5a3825" stroke-width="3.5" stroke-linejoin="round"/>\n')
    if drop:
        out += (f'  <path d="M{f(tx - drop)} {f(end - 1)} C{f(tx - drop)} {f(end + drop * 1.3)} {f(tx + drop)} '
                f'{f(end + drop * 1.3)} {f(tx + drop)} {f(end - 1)} Z" fill="url(#fall)" stroke="#5a3825" '
                'stroke-width="3" stroke-linejoin="round"/>\n')
    out += (f'  <path d="M{f(tx - wt * 0.2)} {f(ty + 4)} Q{f(tx - we * 0.3 - wobble * 0.5)} {f(ty + length * 0.5)} '
            f'{f(tx - we * 0.2)} {f(end - 4)}" fill="none" stroke="#ffffff" stroke-width="2.5" '
            'stroke-linecap="round" opacity="0.8"/>\n')
    if splash:
        # Little drops springing up where the batter lands.
        for dx, dy, r in ((-15, -3, 3.2), (14, -5, 2.8), (-8, -11, 2.2), (9, -13, 2.0)):
            out += (f'  <circle cx="{f(tx + dx)}" cy="{f(end + dy)}" r="{f(r)}" fill="{BATTER_TOP}" '
                    'stroke="#5a3825" stroke-width="1.5"/>\n')
    out += "  </g>\n"
    return out


def batter_defs(fall=FALL):
    cx, cy = BOWL_C
    return (vgrad("batter", cy - 26, cy + BOWL_R[1], BATTER_TOP, BATTER_LOW)
            + vgrad("fall", TIP[1] - 4, TIP[1] + fall + 8, BATTER_TOP, BATTER_LOW, x=TIP[0]))


def spoon_batter():
    write("mould_spoon_batter.svg",
          svg(SPOON_W, SPOON_H, batter_mound(28), batter_defs(),
              "cupcake batter heaped in the spoon's bowl, in the colours of the cups' batter"))


# The pour, frame by frame: (mound peak, mound spread, stream length, width at the lip, width at
# the end, end drop radius, splash). The first frames empty the spoon, the stream reaches the cup
# and splashes, and thins out as the last of the batter runs.
POUR_FRAMES = [
    (24, 0.95, FALL * 0.45, 17, 15, 9.5, False),
    (18, 0.85, FALL, 16, 12, 8.5, False),
    (12, 0.75, FALL, 15, 11, 8.0, True),
    (7, 0.65, FALL, 10, 7, 5.5, True),
]


def spoon_pours():
    for i, (peak, spread, length, wt, we, drop, splash) in enumerate(POUR_FRAMES, start=1):
        body = stream(length, wt, we, drop, splash) + batter_mound(peak, spread, curl=peak > 12)
        # The same frame into the back row: the stream runs FALL_FAR instead of FALL.
        far = (stream(length * FALL_FAR / FALL, wt, we, drop, splash)
               + batter_mound(peak, spread, curl=peak > 12))
        far = f'  <g transform="translate({f(FAR_LEFT)} 0)">\n{far}  </g>\n'
        write(f"mould_spoon_pour_far_{i}.svg",
              svg(FAR_W, FAR_H, far, batter_defs(FALL_FAR),
                  f"pour frame {i} into the back row: as mould_spoon_pour_{i}, the batter falling "
                  f"{f(FALL_FAR / 100)} instead of {f(FALL / 100)}; the spoon's frame moved "
                  f"{f(FAR_LEFT)} right in a taller picture"))
        write(f"mould_spoon_pour_{i}.svg",
              svg(SPOON_W, SPOON_H, body, batter_defs(),
                  f"pour frame {i}: batter running off the tip of the tipped spoon; the stream is "
                  f"turned back {f(TILT)} degrees so it falls straight down when the spoon tips"))


# ---------------------------------------------------------------------------------------------
# The batter in the mixing bowl (the shared mix_bowl_back / mix_bowl_front viewBox, 400 x 220)

def bowl_batter():
    defs = vgrad("bowlBatter", 20, 66, BATTER_TOP, BATTER_LOW)
    body = (
        '  <ellipse cx="200" cy="46" rx="174" ry="20" fill="url(#bowlBatter)" stroke="#5a3825" stroke-width="4"/>\n'
        # a soft swirl and a little peak where the whisk left off
        '  <path d="M120 44 C124 34 170 28 206 30 C246 32 272 38 268 46 C262 54 214 56 184 52 '
        'C160 49 150 42 176 38 C196 35 226 38 228 44" fill="none" stroke="' + BATTER_SHADE + '" '
        'stroke-width="4" stroke-linecap="round"/>\n'
        '  <path d="M60 40 Q90 30 130 29" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.85"/>\n'
        '  <circle cx="300" cy="40" r="4" fill="#ffffff" opacity="0.8"/><circle cx="314" cy="45" r="2.5" fill="#ffffff" opacity="0.8"/>\n'
        '  <circle cx="96" cy="52" r="3" fill="' + BATTER_SHADE + '"/>\n')
    write("mould_bowl_batter.svg", svg(400, 220, body, defs,
                                       "smooth cupcake batter filling the big mixing bowl (drawn "
                                       "over mix_bowl_back at the same place and size); its near "
                                       "edge hides behind mix_bowl_front"))


# ---------------------------------------------------------------------------------------------
# The muffin tray: 4.3 x 1.8 world units at (2.45, -1.4); six wells where the cups stand

TRAY_POS = (2.45, -1.4)
TRAY_SIZE = (4.3, 1.8)
# The tray's top in world units: its back edge (narrower, being farther) and its front edge.
TRAY_BACK = (0.62, 4.16, -1.1)
TRAY_FRONT = (0.45, 4.38, -1.98)


def tray_xy(x, y):
    left = TRAY_POS[0] - TRAY_SIZE[0] / 2
    top = TRAY_POS[1] + TRAY_SIZE[1] / 2
    return (x - left) * 100.0, (top - y) * 100.0


def tray():
    bx0, by = tray_xy(TRAY_BACK[0], TRAY_BACK[2])
    bx1, _ = tray_xy(TRAY_BACK[1], TRAY_BACK[2])
    fx0, fy = tray_xy(TRAY_FRONT[0], TRAY_FRONT[2])
    fx1, _ = tray_xy(TRAY_FRONT[1], TRAY_FRONT[2])
    band = 26.0
    defs = vgrad("trayTop", by, fy, "#b5f0db", "#86dcc0")
    defs += vgrad("trayBand", fy, fy + band, "#78d0b4", "#5dbb9e")
    r = 14.0
    top = (f"M{f(bx0 + r)} {f(by)} L{f(bx1 - r)} {f(by)} Q{f(bx1)} {f(by)} {f(bx1 + 2)} {f(by + r)} "
           f"L{f(fx1)} {f(fy - r)} Q{f(fx1 + 1)} {f(fy)} {f(fx1 - r)} {f(fy)} L{f(fx0 + r)} {f(fy)} "
           f"Q{f(fx0 - 1)} {f(fy)} {f(fx0)} {f(fy - r)} L{f(bx0 - 2)} {f(by + r)} Q{f(bx0)} {f(by)} {f(bx0 + r)} {f(by)} Z")
    body = (
        # the front band, then the top with its raised lip
        f'  <path d="M{f(fx0)} {f(fy - r)} L{f(fx0)} {f(fy + band - 10)} Q{f(fx0)} {f(fy + band)} {f(fx0 + 12)} {f(fy + band)} '
        f'L{f(fx1 - 12)} {f(fy + band)} Q{f(fx1)} {f(fy + band)} {f(fx1)} {f(fy + band - 10)} L{f(fx1)} {f(fy - r)} Z" '
        'fill="url(#trayBand)" stroke="#5a3825" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <path d="{top}" fill="url(#trayTop)" stroke="#5a3825" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <path d="M{f(bx0 + 16)} {f(by + 9)} L{f(bx1 - 16)} {f(by + 9)} L{f(fx1 - 14)} {f(fy - 9)} '
        f'L{f(fx0 + 14)} {f(fy - 9)} Z" fill="none" stroke="#6fcaae" stroke-width="3" stroke-linejoin="round"/>\n'
        f'  <path d="M{f(bx0 + 22)} {f(by + 4)} L{f(bx0 + 150)} {f(by + 4)}" stroke="#ffffff" stroke-width="4" '
        'stroke-linecap="round" opacity="0.8"/>\n')
    for x, cy, s in cup_places():
        # The cup's foot is 0.44 of its size below its centre; its well lies round it.
        wx, wy = tray_xy(x, cy - 0.44 * s)
        rx, ry = 30 * s, 8 * s
        body += (f'  <ellipse cx="{f(wx)}" cy="{f(wy + 1)}" rx="{f(rx)}" ry="{f(ry)}" fill="#4fae92" '
                 'stroke="#5a3825" stroke-width="3"/>\n'
                 f'  <path d="M{f(wx - rx + 5)} {f(wy + 3)} A{f(rx - 5)} {f(ry - 3)} 0 0 0 {f(wx + rx - 5)} {f(wy + 3)}" '
                 'fill="none" stroke="#c4f5e4" stroke-width="2.5" stroke-linecap="round"/>\n')
    mx = (fx0 + fx1) / 2
    body += face(mx, fy + band * 0.4, 14, 5.2, 26, 6.5)
    write("mould_tray.svg", svg(430, 180, body, defs,
                                "a mint muffin tray seen from the front and above, six wells in two "
                                "rows of three where the paper cups stand, a face on its front"))


# ---------------------------------------------------------------------------------------------
# The table: 14 x 5.3 world units hanging from its back edge at y = 1.2

TABLE_BACK = 1.2
TABLE_FRONT = -2.35


def table():
    def ty(y):
        return (TABLE_BACK - y) * 100.0

    front = ty(TABLE_FRONT)
    defs = vgrad("top", 0, front, "#efc28f", "#f7d3a4")
    defs += vgrad("cupboard", front + 28, 530, "#d5f2fb", "#b5e4f5")
    body = (
        f'  <rect x="0" y="0" width="1400" height="{f(front)}" fill="url(#top)"/>\n'
        '  <rect x="0" y="0" width="1400" height="10" fill="#d9a877"/>\n'
        '  <path d="M0 10 H1400" stroke="' + LINE + '" stroke-width="4"/>\n')
    # Plank seams, farther apart towards the front, and a few grain marks.
    for y in (58, 124, 206, 300):
        body += f'  <path d="M0 {y} H1400" stroke="#e2ac78" stroke-width="3.5"/>\n'
    grains = [(140, 34, 90), (520, 30, 70), (960, 38, 110), (1250, 30, 60), (300, 92, 120),
              (760, 96, 80), (1120, 88, 100), (90, 166, 90), (620, 170, 140), (1000, 160, 80),
              (1300, 176, 70), (240, 252, 130), (820, 258, 100), (1180, 248, 90), (420, 338, 150),
              (980, 334, 120)]
    for x, y, w in grains:
        body += (f'  <path d="M{x} {y} q{f(w * 0.3)} -6 {f(w * 0.6)} 0 t{f(w * 0.4)} 0" fill="none" '
                 'stroke="#e6b584" stroke-width="3" stroke-linecap="round"/>\n')
    body += (
        f'  <path d="M0 {f(front - 40)} H1400" stroke="#fbe3c2" stroke-width="6" opacity="0.8"/>\n'
        # the rounded front edge of the top
        f'  <rect x="-20" y="{f(front)}" width="1440" height="28" rx="12" fill="#dca06e" stroke="{LINE}" stroke-width="4"/>\n'
        f'  <path d="M0 {f(front + 8)} H1400" stroke="#ecbd8c" stroke-width="4"/>\n'
        # cupboard doors under the table
        f'  <rect x="-10" y="{f(front + 28)}" width="1420" height="{f(530 - front - 20)}" fill="url(#cupboard)" '
        f'stroke="{LINE}" stroke-width="4"/>\n')
    for x in range(20, 1400, 230):
        body += (f'  <rect x="{x}" y="{f(front + 46)}" width="200" height="150" rx="16" fill="#e8f8fd" '
                 'stroke="#9bcfe4" stroke-width="4"/>\n'
                 f'  <circle cx="{x + 100}" cy="{f(front + 72)}" r="9" fill="#fff6ea" stroke="{LINE}" stroke-width="3"/>\n')
    write("mould_table.svg", svg(1400, 530, body, defs,
                                 "the big wooden table of the moulding station, seen from the "
                                 "front and above, with sky-blue cupboards under it"))


# ---------------------------------------------------------------------------------------------
# The kitchen: 14 x 8 world units, centred on the camera

def bg():
    def by(y):
        return (4.0 - y) * 100.0

    def bx(x):
        return (x + 7.0) * 100.0

    rail = by(1.75)
    defs = vgrad("wall", 0, rail, "#fffaf0", "#fff0d9")
    defs += vgrad("sky", by(2.8), by(1.95), "#a9e0ff", "#dff4ff")
    body = f'  <rect x="0" y="0" width="1400" height="800" fill="url(#wall)"/>\n'
    # soft mint stripes on the wall
    for x in range(0, 1400, 80):
        body += f'  <rect x="{x + 26}" y="0" width="28" height="{f(rail)}" fill="#e3f7ee"/>\n'
    # a tiled splashback down to the table
    body += f'  <rect x="0" y="{f(rail)}" width="1400" height="{f(800 - rail)}" fill="#ffe3ea"/>\n'
    tile = 36
    rows = ""
    y = rail + tile
    while y < by(1.0):
        rows += f"M0 {f(y)} H1400 "
        y += tile
    cols = ""
    r = 0
    y = rail
    while y < by(1.0):
        off = 0 if r % 2 == 0 else tile // 2
        for x in range(off, 1400 + tile, tile):
            cols += f"M{x} {f(y)} V{f(y + tile)} "
        y += tile
        r += 1
    body += f'  <path d="{rows}{cols}" stroke="#f8c6d4" stroke-width="3"/>\n'
    body += (f'  <rect x="0" y="{f(rail - 12)}" width="1400" height="16" fill="#ffd0dc" stroke="{LINE}" stroke-width="4"/>\n')
    # bunting along the top
    pts = []
    flags = ""
    colours = [PINK, MINT, BUTTER, SKY]
    for i, x in enumerate(range(-20, 1440, 70)):
        sag = 16 * math.sin(math.pi * ((x + 20) % 350) / 350)
        y0 = by(2.97) + sag
        pts.append((x, y0))
        if i % 1 == 0 and x + 35 < 1440:
            flags += (f'  <path d="M{x + 8} {f(y0 + 2)} L{x + 52} {f(y0 + 2)} L{x + 30} {f(y0 + 34)} Z" '
                      f'fill="{colours[i % 4]}" stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>\n')
    body += '  <path d="M' + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + f'" fill="none" stroke="{LINE}" stroke-width="3"/>\n'
    body += flags
    # the window over the bowl's side
    wx0, wx1, wy0, wy1 = bx(-5.0), bx(-3.0), by(2.62), by(1.95)
    body += (
        f'  <rect x="{f(wx0 - 14)}" y="{f(wy0 - 14)}" width="{f(wx1 - wx0 + 28)}" height="{f(wy1 - wy0 + 28)}" rx="12" '
        f'fill="#fff6ea" stroke="{LINE}" stroke-width="5"/>\n'
        f'  <rect x="{f(wx0)}" y="{f(wy0)}" width="{f(wx1 - wx0)}" height="{f(wy1 - wy0)}" rx="6" fill="url(#sky)"/>\n'
        f'  <path d="M{f(wx0)} {f(wy1 - 24)} Q{f(wx0 + 60)} {f(wy1 - 50)} {f(wx0 + 120)} {f(wy1 - 30)} '
        f'Q{f(wx0 + 170)} {f(wy1 - 56)} {f(wx1)} {f(wy1 - 34)} V{f(wy1)} H{f(wx0)} Z" fill="#bfe8b0"/>\n'
        f'  <circle cx="{f(wx1 - 44)}" cy="{f(wy0 + 28)}" r="16" fill="#ffe08a" stroke="#f2c14e" stroke-width="3"/>\n'
        f'  <path d="M{f(wx0 + 30)} {f(wy0 + 40)} q6 -14 20 -10 q8 -12 22 -4 q14 0 12 14 Z" fill="#ffffff"/>\n'
        f'  <path d="M{f((wx0 + wx1) / 2)} {f(wy0)} V{f(wy1)} M{f(wx0)} {f((wy0 + wy1) / 2)} H{f(wx1)}" '
        f'stroke="#fff6ea" stroke-width="10"/>\n'
        f'  <rect x="{f(wx0 - 26)}" y="{f(wy1 + 10)}" width="{f(wx1 - wx0 + 52)}" height="16" rx="7" fill="#e4bd96" '
        f'stroke="{LINE}" stroke-width="4"/>\n')
    # curtains
    body += (
        f'  <path d="M{f(wx0 - 22)} {f(wy0 - 22)} H{f(wx0 + 46)} Q{f(wx0 + 20)} {f(wy0 + 30)} {f(wx0 + 4)} {f(wy1 - 10)} '
        f'L{f(wx0 - 22)} {f(wy1 - 4)} Z" fill="#ffc2d4" stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>\n'
        f'  <path d="M{f(wx1 + 22)} {f(wy0 - 22)} H{f(wx1 - 46)} Q{f(wx1 - 20)} {f(wy0 + 30)} {f(wx1 - 4)} {f(wy1 - 10)} '
        f'L{f(wx1 + 22)} {f(wy1 - 4)} Z" fill="#ffc2d4" stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>\n'
        f'  <rect x="{f(wx0 - 36)}" y="{f(wy0 - 30)}" width="{f(wx1 - wx0 + 72)}" height="14" rx="7" fill="#f6a9be" '
        f'stroke="{LINE}" stroke-width="4"/>\n')
    # a clock
    cx, cy = bx(-1.2), by(2.35)
    body += (
        f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="42" fill="#fff6ea" stroke="{LINE}" stroke-width="5"/>\n'
        f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="33" fill="none" stroke="#9fe0c9" stroke-width="6"/>\n'
        f'  <path d="M{f(cx)} {f(cy)} V{f(cy - 24)} M{f(cx)} {f(cy)} L{f(cx + 17)} {f(cy + 9)}" stroke="{LINE}" '
        'stroke-width="5" stroke-linecap="round"/>\n'
        f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="5" fill="{LINE}"/>\n')
    # a framed cupcake picture
    px, py = bx(0.3), by(2.4)
    body += (
        f'  <path d="M{f(px)} {f(py - 70)} L{f(px - 30)} {f(py - 42)} M{f(px)} {f(py - 70)} L{f(px + 30)} {f(py - 42)}" '
        f'stroke="{LINE}" stroke-width="3"/>\n'
        f'  <circle cx="{f(px)}" cy="{f(py - 70)}" r="5" fill="{LINE}"/>\n'
        f'  <rect x="{f(px - 52)}" y="{f(py - 44)}" width="104" height="92" rx="10" fill="#ffe08a" stroke="{LINE}" stroke-width="5"/>\n'
        f'  <rect x="{f(px - 38)}" y="{f(py - 30)}" width="76" height="64" rx="6" fill="#fff6ea" stroke="#e0b84f" stroke-width="3"/>\n'
        f'  <path d="M{f(px - 20)} {f(py + 2)} L{f(px - 14)} {f(py + 26)} H{f(px + 14)} L{f(px + 20)} {f(py + 2)} Z" fill="#ffb3c9" '
        f'stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>\n'
        f'  <path d="M{f(px - 24)} {f(py + 4)} C{f(px - 28)} {f(py - 14)} {f(px - 10)} {f(py - 22)} {f(px)} {f(py - 20)} '
        f'C{f(px + 10)} {f(py - 22)} {f(px + 28)} {f(py - 14)} {f(px + 24)} {f(py + 4)} Z" fill="#fff1c4" '
        f'stroke="{LINE}" stroke-width="3" stroke-linejoin="round"/>\n'
        f'  <circle cx="{f(px)}" cy="{f(py - 22)}" r="6" fill="#ff6f8f" stroke="{LINE}" stroke-width="2.5"/>\n')
    # a shelf of jars on the right
    sx0, sx1, sy = bx(2.9), bx(5.1), by(1.98)
    body += (
        f'  <path d="M{f(sx0 + 30)} {f(sy + 12)} l0 26 l22 -26 Z M{f(sx1 - 30)} {f(sy + 12)} l0 26 l-22 -26 Z" fill="#d9ab80" '
        f'stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>\n'
        f'  <rect x="{f(sx0)}" y="{f(sy)}" width="{f(sx1 - sx0)}" height="16" rx="6" fill="#e4bd96" stroke="{LINE}" stroke-width="4"/>\n')
    jars = [(sx0 + 40, 58, 58, "#9fd9c4", "#ffd3df"), (sx0 + 118, 64, 68, "#f6b9c9", "#fff1c4"),
            (sx0 + 200, 54, 50, "#c3e3f6", "#ffe7a6")]
    for x, w, h, lid, fill in jars:
        body += (
            f'  <rect x="{f(x)}" y="{f(sy - h)}" width="{w}" height="{h}" rx="14" fill="#eef8fb" stroke="{LINE}" stroke-width="4"/>\n'
            f'  <rect x="{f(x + 6)}" y="{f(sy - h * 0.62)}" width="{w - 12}" height="{f(h * 0.58)}" rx="10" fill="{fill}"/>\n'
            f'  <rect x="{f(x - 4)}" y="{f(sy - h - 12)}" width="{w + 8}" height="15" rx="7" fill="{lid}" stroke="{LINE}" stroke-width="4"/>\n'
            f'  <path d="M{f(x + 12)} {f(sy - h + 10)} V{f(sy - h * 0.5)}" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>\n')
    # sprinkles in the middle jar
    for dx, dy, c in ((20, 30, PINK), (34, 40, SKY), (46, 28, MINT), (28, 50, BUTTER), (50, 48, PINK)):
        jx = jars[1][0]
        body += (f'  <path d="M{f(jx + dx)} {f(sy - dy)} l6 -3" stroke="{c}" stroke-width="4" stroke-linecap="round"/>\n')
    write("mould_bg.svg", svg(1400, 800, body, defs,
                              "the moulding kitchen: a striped cream wall with bunting, a window, "
                              "a clock, a cupcake picture and a shelf of jars, over a pink tiled "
                              "splashback"))


def main():
    for i, (x, y, s) in enumerate(cup_places(), start=1):
        print(f"cup{i}: position ({x}, {y}), scale {s}")
    spoon_back()
    spoon_front()
    spoon_batter()
    spoon_pours()
    bowl_batter()
    tray()
    table()
    bg()


if __name__ == "__main__":
    main()
