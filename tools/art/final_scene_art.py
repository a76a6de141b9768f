#!/usr/bin/env python3
"""Draws the pictures of the last scene, the party where the characters eat, into assets/sprites/.

The room ("final_bg", 14 x 8 units, 100 px a unit, centre at (700, 400)) is a party room: a
striped wall with bunting and balloons, a round window in the middle, a mint wainscot and a wooden
floor. The long party table ("final_table", 14 x 3.2, pivot at its top edge) stands in front of
the characters, so they show from the waist up; its cloth top is where the plates
("final_plate") rest. The three end buttons are round, 1.2 units across: home (a house), rate (a
star) and replay (a round arrow). The bunting and balloons are placed by fixed numbers, so running
the script again writes the same files.

    python3 tools/art/final_scene_art.py
"""

import math

from svgkit import BUTTER, CREAM, MINT, OUTLINE, PINK, SKY, f, poly, svg, vgrad, write

LILAC = "#c9b2ff"  # the party's lilac, a little bluer than the shop's

# ---------------------------------------------------------------------------------------------
# The room (viewBox 1400 x 800; world y = (400 - py) / 100)

WAINSCOT_TOP = 470   # world -0.7: hidden behind the table where the characters stand
FLOOR_TOP = 640


def bunting(y0, sag, x0, x1, colors, flags):
    """A string of pennants hanging from (x0, y0) to (x1, y0), sagging by `sag` in the middle."""
    def at(t):
        x = x0 + (x1 - x0) * t
        return x, y0 + sag * 4 * t * (1 - t)

    pts = [at(i / 40) for i in range(41)]
    out = [f'  <path d="M{" L".join(f"{f(x)} {f(y)}" for x, y in pts)}" fill="none" '
           f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>\n']
    for i in range(flags):
        t0 = (i + 0.15) / flags
        t1 = (i + 0.85) / flags
        (ax, ay), (bx, by) = at(t0), at(t1)
        mx, my = (ax + bx) / 2, (ay + by) / 2 + 52
        c = colors[i % len(colors)]
        out.append(f'  <path d="{poly([(ax, ay), (bx, by), (mx, my)])}" fill="{c}" '
                   f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')
        out.append(f'  <path d="M{f(ax + (bx - ax) * 0.25)} {f(ay + 9)} L{f(mx - 3)} {f(my - 14)}" '
                   f'stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>\n')
    return "".join(out)


def balloon(cx, cy, r, color, dark, tail_to):
    tx, ty = tail_to
    return (f'  <path d="M{f(cx)} {f(cy + r * 1.18)} C{f(cx - 18)} {f(cy + r * 1.18 + 60)} '
            f'{f(tx + 20)} {f(ty - 60)} {f(tx)} {f(ty)}" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="3" stroke-linecap="round"/>\n'
            f'  <ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(r)}" ry="{f(r * 1.18)}" fill="{color}" '
            f'stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <path d="M{f(cx + r * 0.2)} {f(cy + r * 0.55)} A{f(r * 0.8)} {f(r * 0.95)} 0 0 0 '
            f'{f(cx + r * 0.75)} {f(cy - r * 0.2)}" fill="none" stroke="{dark}" stroke-width="9" '
            f'stroke-linecap="round" opacity="0.55"/>\n'
            f'  <ellipse cx="{f(cx - r * 0.38)}" cy="{f(cy - r * 0.45)}" rx="{f(r * 0.16)}" '
            f'ry="{f(r * 0.3)}" transform="rotate(30 {f(cx - r * 0.38)} {f(cy - r * 0.45)})" '
            f'fill="#ffffff" opacity="0.75"/>\n'
            f'  <path d="{poly([(cx, cy + r * 1.15), (cx - 9, cy + r * 1.18 + 12), (cx + 9, cy + r * 1.18 + 12)])}" '
            f'fill="{color}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')


def balloon_bunch(cx, top, flip):
    s = -1 if flip else 1
    knot = (cx + s * 10, top + 330)
    return (balloon(cx - s * 62, top + 92, 50, PINK, "#e0668e", knot)
            + balloon(cx + s * 58, top + 70, 46, SKY, "#4fa6dc", knot)
            + balloon(cx, top + 20, 52, BUTTER, "#f0b93a", knot)
            + f'  <path d="M{f(knot[0])} {f(knot[1])} q{f(-s * 14)} 18 0 34 q{f(s * 14)} 16 0 32" '
              f'fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>\n'
            + f'  <path d="M{f(knot[0] - 14)} {f(knot[1] - 8)} l14 10 l14 -10 l-6 20 h-16 Z" '
              f'fill="{PINK}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')


def window(cx, cy, r):
    sky = vgrad("winSky", cy - r, cy + r, "#bfe8ff", "#e8f7ff")
    body = (f'  <circle cx="{f(cx)}" cy="{f(cy + 8)}" r="{f(r + 22)}" fill="#c8926a" opacity="0.45"/>\n'
            f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r + 20)}" fill="{CREAM}" stroke="{OUTLINE}" '
            f'stroke-width="6"/>\n'
            f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#winSky)" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            # a cloud and a sun outside
            f'  <circle cx="{f(cx + 38)}" cy="{f(cy - 40)}" r="22" fill="#ffe58a"/>\n'
            f'  <path d="M{f(cx - 70)} {f(cy + 20)} a18 18 0 0 1 24 -20 a24 24 0 0 1 44 4 '
            f'a16 16 0 0 1 14 28 h-74 a14 14 0 0 1 -8 -12 Z" fill="#ffffff"/>\n'
            f'  <path d="M{f(cx - r)} {f(cy + r * 0.62)} Q{f(cx)} {f(cy + r * 0.2)} {f(cx + r)} '
            f'{f(cy + r * 0.55)} L{f(cx + r * 0.8)} {f(cy + r * 0.6)} A{f(r)} {f(r)} 0 0 1 '
            f'{f(cx - r * 0.8)} {f(cy + r * 0.6)} Z" fill="#a8e6a0"/>\n'
            f'  <path d="M{f(cx)} {f(cy - r)} V{f(cy + r)} M{f(cx - r)} {f(cy)} H{f(cx + r)}" '
            f'stroke="{CREAM}" stroke-width="12"/>\n'
            f'  <path d="M{f(cx)} {f(cy - r)} V{f(cy + r)} M{f(cx - r)} {f(cy)} H{f(cx + r)}" '
            f'stroke="{OUTLINE}" stroke-width="3" opacity="0.35"/>\n'
            f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <path d="M{f(cx - r * 0.78)} {f(cy - r * 0.35)} A{f(r * 0.85)} {f(r * 0.85)} 0 0 1 '
            f'{f(cx - r * 0.3)} {f(cy - r * 0.8)}" fill="none" stroke="#ffffff" stroke-width="8" '
            f'stroke-linecap="round" opacity="0.8"/>\n')
    return body, sky


def garland_star(cx, cy, r, color):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return (f'  <path d="{poly(pts)}" fill="{color}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>\n')


def write_room():
    wall = vgrad("wall", 0, WAINSCOT_TOP, "#ffe9f0", "#fff4e0")
    body = [f'  <rect x="0" y="0" width="1400" height="800" fill="url(#wall)"/>\n']
    # soft stripes
    for x in range(0, 1400, 70):
        body.append(f'  <rect x="{x + 20}" y="0" width="30" height="{WAINSCOT_TOP}" '
                    f'fill="#ffd6e3" opacity="0.55"/>\n')
    # ceiling trim
    body.append(f'  <rect x="-10" y="-10" width="1420" height="46" fill="#f7b7c9" stroke="{OUTLINE}" '
                f'stroke-width="5"/>\n')
    for x in range(0, 1400, 40):
        body.append(f'  <circle cx="{x + 20}" cy="36" r="14" fill="#f7b7c9" stroke="{OUTLINE}" '
                    f'stroke-width="4"/>\n')
    body.append('  <rect x="-10" y="-10" width="1420" height="44" fill="#f7b7c9"/>\n')
    body.append(f'  <path d="M-10 34 H1410" stroke="{OUTLINE}" stroke-width="0"/>\n')
    # the round window in the middle, with garland stars either side
    win, sky = window(700, 215, 92)
    body.append(win)
    for i, (x, y) in enumerate([(520, 170), (450, 240), (880, 170), (950, 240)]):
        body.append(garland_star(x, y, 20, [BUTTER, MINT, SKY, PINK][i]))
    # bunting across the top, two strings meeting above the window
    colors = [PINK, BUTTER, SKY, MINT, LILAC, CREAM]
    body.append(bunting(60, 60, 150, 620, colors, 8))
    body.append(bunting(60, 60, 780, 1250, colors[2:] + colors[:2], 8))
    body.append(bunting(70, 40, -20, 170, colors[3:] + colors[:3], 3))
    body.append(bunting(70, 40, 1230, 1420, colors[1:] + colors[:1], 3))
    # balloons in the corners
    body.append(balloon_bunch(240, 130, False))
    body.append(balloon_bunch(1160, 130, True))
    # wainscot
    body.append(f'  <rect x="-10" y="{WAINSCOT_TOP}" width="1420" height="{FLOOR_TOP - WAINSCOT_TOP}" '
                f'fill="{MINT}" stroke="{OUTLINE}" stroke-width="5"/>\n')
    for x in range(30, 1400, 140):
        body.append(f'  <rect x="{x}" y="{WAINSCOT_TOP + 28}" width="110" '
                    f'height="{FLOOR_TOP - WAINSCOT_TOP - 56}" rx="12" fill="#a9ecd6" '
                    f'stroke="#5fbfa0" stroke-width="4"/>\n')
    body.append(f'  <rect x="-10" y="{WAINSCOT_TOP - 14}" width="1420" height="20" rx="6" '
                f'fill="#c8926a" stroke="{OUTLINE}" stroke-width="5"/>\n')
    # floor
    body.append(f'  <rect x="-10" y="{FLOOR_TOP}" width="1420" height="{810 - FLOOR_TOP}" '
                f'fill="#e0b48c" stroke="{OUTLINE}" stroke-width="5"/>\n')
    for i, y in enumerate(range(FLOOR_TOP + 40, 800, 40)):
        off = 90 if i % 2 else 0
        body.append(f'  <path d="M-10 {y} H1410" stroke="#c8926a" stroke-width="4"/>\n')
        for x in range(off, 1400, 180):
            body.append(f'  <path d="M{x} {y - 40} V{y}" stroke="#c8926a" stroke-width="4"/>\n')
    write("final_bg.svg", svg(1400, 800, "".join(body), wall + sky))


# ---------------------------------------------------------------------------------------------
# The party table (viewBox 1400 x 320; its top edge is the pivot, world y -0.9)

TOP_DEPTH = 100  # the cloth's top surface, seen from a little above


def write_table():
    top = vgrad("clothTop", 0, TOP_DEPTH, "#ffffff", "#fff1f5")
    body = []
    # the top surface with a gingham pattern
    body.append(f'  <rect x="-10" y="4" width="1420" height="{TOP_DEPTH}" fill="url(#clothTop)" '
                f'stroke="{OUTLINE}" stroke-width="6"/>\n')
    for x in range(0, 1400, 56):
        body.append(f'  <rect x="{x}" y="7" width="28" height="{TOP_DEPTH - 6}" fill="{PINK}" '
                    f'opacity="0.25"/>\n')
    for y in (18, 46):
        body.append(f'  <rect x="-10" y="{y}" width="1420" height="14" fill="{PINK}" opacity="0.22"/>\n')
    # the hanging cloth
    hang_top = TOP_DEPTH + 2
    body.append(f'  <rect x="-10" y="{hang_top}" width="1420" height="{330 - hang_top}" fill="#ffb3c9" '
                f'stroke="{OUTLINE}" stroke-width="6"/>\n')
    for x in range(0, 1400, 56):
        body.append(f'  <rect x="{x}" y="{hang_top + 3}" width="28" height="{326 - hang_top}" '
                    f'fill="#ffffff" opacity="0.35"/>\n')
    for y in range(hang_top + 20, 320, 56):
        body.append(f'  <rect x="-10" y="{y}" width="1420" height="28" fill="#ffffff" opacity="0.3"/>\n')
    # a shadow under the top's front edge, and a scalloped ribbon band
    body.append(f'  <rect x="-10" y="{hang_top}" width="1420" height="14" fill="#e0668e" opacity="0.35"/>\n')
    band = 170
    body.append(f'  <rect x="-10" y="{band}" width="1420" height="26" fill="{MINT}" stroke="{OUTLINE}" '
                f'stroke-width="5"/>\n')
    for x in range(0, 1400, 50):
        body.append(f'  <path d="M{x} {band + 26} a25 18 0 0 0 50 0" fill="{MINT}" stroke="{OUTLINE}" '
                    f'stroke-width="4"/>\n')
    body.append(f'  <rect x="-10" y="{band + 3}" width="1420" height="22" fill="{MINT}"/>\n')
    body.append(f'  <path d="M-10 {band + 9} H1410" stroke="#ffffff" stroke-width="4" opacity="0.6" '
                f'stroke-dasharray="14 12"/>\n')
    # the white highlight on the top's front edge
    body.append(f'  <path d="M-10 {TOP_DEPTH} H1410" stroke="{OUTLINE}" stroke-width="6"/>\n')
    body.append('  <path d="M-10 12 H1410" stroke="#ffffff" stroke-width="5" opacity="0.8"/>\n')
    write("final_table.svg", svg(1400, 320, "".join(body), top))


# ---------------------------------------------------------------------------------------------
# A plate (viewBox 140 x 44, 1.4 x 0.44 units)

def write_plate():
    body = (f'  <ellipse cx="70" cy="25" rx="66" ry="16" fill="#d9cfe8" stroke="{OUTLINE}" '
            f'stroke-width="4"/>\n'
            f'  <ellipse cx="70" cy="21" rx="66" ry="16" fill="#ffffff" stroke="{OUTLINE}" '
            f'stroke-width="4"/>\n'
            f'  <ellipse cx="70" cy="21" rx="46" ry="10" fill="#f3eefa" stroke="#c9b2ff" '
            f'stroke-width="3"/>\n'
            f'  <path d="M20 16 Q34 9 52 8" fill="none" stroke="#ffffff" stroke-width="4" '
            f'stroke-linecap="round"/>\n')
    write("final_plate.svg", svg(140, 44, body))


# ---------------------------------------------------------------------------------------------
# The end buttons (viewBox 120 x 120, 1.2 units)

def round_button(gid, light, dark, rim, icon):
    face = vgrad(gid, 8, 104, light, dark)
    body = (f'  <circle cx="60" cy="62" r="55" fill="{rim}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <circle cx="60" cy="58" r="55" fill="url(#{gid})" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'  <path d="M22 44 A42 42 0 0 1 52 16" fill="none" stroke="#ffffff" stroke-width="8" '
            f'stroke-linecap="round" opacity="0.6"/>\n'
            + icon)
    return svg(120, 120, body, face)


def write_buttons():
    house = (
        # shadow, then the house: roof, walls, door and a little window
        '  <path d="M60 30 L92 58 H84 V90 H36 V58 H28 Z" fill="#c2456e" opacity="0.5" '
        'transform="translate(0 5)"/>\n'
        f'  <path d="M36 56 V88 H84 V56" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="5" '
        'stroke-linejoin="round"/>\n'
        f'  <path d="M24 60 L60 28 L96 60" fill="none" stroke="{OUTLINE}" stroke-width="13" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n'
        f'  <path d="M24 60 L60 28 L96 60" fill="none" stroke="{BUTTER}" stroke-width="6" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n'
        f'  <rect x="51" y="66" width="18" height="22" rx="6" fill="#c8926a" stroke="{OUTLINE}" '
        'stroke-width="4"/>\n'
        f'  <circle cx="65" cy="78" r="2" fill="{OUTLINE}"/>\n')
    write("final_btn_home.svg", round_button("homeFace", "#ffc2d4", PINK, "#e0668e", house))

    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = 36 if k % 2 == 0 else 16
        pts.append((60 + rr * math.cos(a), 61 + rr * math.sin(a)))
    star = (f'  <path d="{poly(pts)}" fill="#3f8fc4" opacity="0.55" transform="translate(0 5)" '
            'stroke="#3f8fc4" stroke-width="7" stroke-linejoin="round"/>\n'
            f'  <path d="{poly(pts)}" fill="{BUTTER}" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>\n'
            f'  <path d="M60 34 L66 48 L80 50" fill="none" stroke="#fff3c2" stroke-width="4" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')
    write("final_btn_rate.svg", round_button("rateFace", "#b3e4ff", "#72c4f5", "#4fa6dc", star))

    # a round arrow, three quarters of a turn clockwise, its head at the lower right
    def arc_pt(deg, r=24):
        a = math.radians(deg)
        return 60 + r * math.cos(a), 58 + r * math.sin(a)
    (sx, sy), (ex, ey) = arc_pt(150), arc_pt(15)
    arc = f"M{f(sx)} {f(sy)} A24 24 0 1 1 {f(ex)} {f(ey)}"
    a = math.radians(15)
    tx, ty = -math.sin(a), math.cos(a)  # the way the arrow runs at its end
    nx, ny = math.cos(a), math.sin(a)
    head = poly([(ex + tx * 24, ey + ty * 24), (ex - tx * 2 + nx * 14, ey - ty * 2 + ny * 14),
                 (ex - tx * 2 - nx * 14, ey - ty * 2 - ny * 14)])
    loop = (f'  <path d="{arc}" fill="none" stroke="#2f8f5e" stroke-width="14" stroke-linecap="round" '
            'opacity="0.5" transform="translate(0 5)"/>\n'
            f'  <path d="{arc}" fill="none" stroke="{OUTLINE}" stroke-width="17" stroke-linecap="round"/>\n'
            f'  <path d="{arc}" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>\n'
            f'  <path d="{head}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>\n')
    write("final_btn_replay.svg", round_button("replayFace", "#b8f3dc", "#6fd6ad", "#3fae84", loop))


if __name__ == "__main__":
    write_room()
    write_table()
    write_plate()
    write_buttons()
