#!/usr/bin/env python3
"""Draws the pictures of the shop's cash counter into assets/sprites/.

World sizes are those of assets/sprites/catalog/shop.json; every picture is drawn at 100
view units per world unit. The packing box is shown at scale (0.7, 0.9) in the scene, so its two
pictures are drawn in world proportions and stretched back by 1/0.7 and 1/0.9 here: on screen
the box looks as drawn. The notes' numbers are stroked paths (the game's rasteriser draws no
text).

    python3 tools/art/shop_counter_art.py
"""

from svgkit import BUTTER, CREAM, LINE, MINT, OUTLINE, PINK, SKY, svg, write

LILAC = "#c9a8ff"
PEACH = "#ffb877"
WOOD = "#c8926a"
WOOD_LIGHT = "#e0b48c"


def face(cx, cy, s, blush=True):
    """Two eyes, a smile and rosy cheeks, centred at (cx, cy), s = eye spacing."""
    r = s * 0.16
    out = (f'  <circle cx="{cx - s/2:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{OUTLINE}"/>\n'
           f'  <circle cx="{cx + s/2:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{OUTLINE}"/>\n'
           f'  <circle cx="{cx - s/2 + r*0.35:.1f}" cy="{cy - r*0.35:.1f}" r="{r*0.35:.1f}" fill="#ffffff"/>\n'
           f'  <circle cx="{cx + s/2 + r*0.35:.1f}" cy="{cy - r*0.35:.1f}" r="{r*0.35:.1f}" fill="#ffffff"/>\n'
           f'  <path d="M{cx - s*0.22:.1f} {cy + s*0.28:.1f} Q{cx:.1f} {cy + s*0.5:.1f} {cx + s*0.22:.1f} {cy + s*0.28:.1f}" '
           f'fill="none" stroke="{OUTLINE}" stroke-width="{s*0.09:.1f}" stroke-linecap="round"/>\n')
    if blush:
        out += (f'  <ellipse cx="{cx - s*0.85:.1f}" cy="{cy + s*0.3:.1f}" rx="{s*0.2:.1f}" ry="{s*0.12:.1f}" fill="#ff8fb1" opacity="0.7"/>\n'
                f'  <ellipse cx="{cx + s*0.85:.1f}" cy="{cy + s*0.3:.1f}" rx="{s*0.2:.1f}" ry="{s*0.12:.1f}" fill="#ff8fb1" opacity="0.7"/>\n')
    return out


# ------------------------------------------------------------------------------------------------
# Digits as strokes in a 40 x 60 cell.
DIGITS = {
    "0": "M20 4 C36 4 36 56 20 56 C4 56 4 4 20 4 Z",
    "1": "M10 14 L22 4 V56",
    "2": "M7 17 C7 2 34 1 34 17 C34 31 8 42 6 56 H35",
    "5": "M33 5 H11 L8 28 C15 22 35 21 35 39 C35 58 11 60 5 50",
}


def number(text, cx, cy, h, color="#ffffff"):
    """The number centred at (cx, cy), h view units tall: a dark outline under a light stroke."""
    k = h / 60.0
    width = len(text) * 40 * k + (len(text) - 1) * 6 * k
    x0 = cx - width / 2
    out = ""
    for layer, (stroke, sw) in enumerate(((OUTLINE, 15), (color, 8))):
        for i, ch in enumerate(text):
            x = x0 + i * 46 * k
            out += (f'  <path transform="translate({x:.1f} {cy - h/2:.1f}) scale({k:.3f})" d="{DIGITS[ch]}" '
                    f'fill="none" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" '
                    f'stroke-linejoin="round"/>\n')
    return out


def darker(hexcolor, f=0.78):
    r, g, b = (int(hexcolor[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def lighter(hexcolor, f=0.55):
    r, g, b = (int(hexcolor[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c + (255 - c) * f) for c in (r, g, b))


def note(value, color, w, h):
    """A banknote: coloured paper, a light frame, the value big in a round medallion."""
    sw = 5
    body = (f'  <rect x="{sw}" y="{sw + 4}" width="{w - 2*sw}" height="{h - 2*sw - 4}" rx="14" fill="{darker(color)}" stroke="{OUTLINE}" stroke-width="{sw}"/>\n'
            f'  <rect x="{sw}" y="{sw}" width="{w - 2*sw}" height="{h - 2*sw - 4}" rx="14" fill="{color}" stroke="{OUTLINE}" stroke-width="{sw}"/>\n'
            f'  <rect x="{sw + 9}" y="{sw + 9}" width="{w - 2*sw - 18}" height="{h - 2*sw - 22}" rx="9" fill="none" stroke="{lighter(color)}" stroke-width="4" stroke-dasharray="9 6"/>\n'
            f'  <ellipse cx="{w/2}" cy="{h/2 - 2}" rx="{w*0.27}" ry="{h*0.34}" fill="{lighter(color, 0.35)}" stroke="{darker(color, 0.85)}" stroke-width="4"/>\n')
    for cx in (sw + 20, w - sw - 20):  # corner hearts
        cy = h / 2 - 2
        body += (f'  <path d="M{cx} {cy + 8} C{cx - 12} {cy} {cx - 10} {cy - 10} {cx} {cy - 4} C{cx + 10} {cy - 10} {cx + 12} {cy} {cx} {cy + 8} Z" '
                 f'fill="{lighter(color, 0.7)}" stroke="{darker(color, 0.8)}" stroke-width="2"/>\n')
    body += f'  <path d="M{sw + 16} {sw + 12} H{w*0.4}" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>\n'
    body += number(str(value), w / 2, h / 2 - 2, h * 0.5)
    return svg(w, h, body)


NOTES = {100: (BUTTER, 130, 80), 50: (PINK, 100, 68), 20: (MINT, 100, 68), 10: (SKY, 100, 68),
         2: (LILAC, 100, 68), 1: (PEACH, 100, 68)}


# ------------------------------------------------------------------------------------------------
# The order pictures: a speech card with one to three cupcakes or donuts.

def mini_cupcake(x, y, s):
    """A small cupcake with pink cream standing on (x, y), s wide."""
    k = s / 100.0
    return (f'  <g transform="translate({x - s/2:.1f} {y - 100*k:.1f}) scale({k:.3f})">\n'
            f'    <path d="M18 52 H82 L72 98 H28 Z" fill="#ffb3c9" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'    <path d="M38 58 L42 94 M50 58 V96 M62 58 L58 94" stroke="#e9799b" stroke-width="5" stroke-linecap="round"/>\n'
            f'    <path d="M12 54 C4 40 22 28 30 32 C30 14 54 6 62 22 C74 14 94 28 86 42 C96 48 88 60 80 56 H20 C14 58 10 56 12 54 Z" fill="#ffd0de" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'    <path d="M28 40 Q36 30 48 30" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
            f'    <circle cx="54" cy="12" r="9" fill="#ee4d6a" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  </g>\n')


def mini_donut(x, y, s):
    """A small pink-glazed donut standing on (x, y), s wide."""
    k = s / 100.0
    return (f'  <g transform="translate({x - s/2:.1f} {y - 70*k:.1f}) scale({k:.3f})">\n'
            f'    <ellipse cx="50" cy="40" rx="46" ry="28" fill="#d98a45" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'    <path d="M8 36 C8 14 92 14 92 36 C92 44 84 42 78 48 C72 54 66 44 58 50 C50 56 44 46 36 50 C28 54 22 44 14 46 C8 46 8 40 8 36 Z" fill="#ff9cc0" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'    <ellipse cx="50" cy="32" rx="13" ry="7" fill="#a35a22" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'    <path d="M26 26 l6 -3 M66 24 l6 2 M40 42 l5 -3 M70 38 l4 4 M22 36 l3 4" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n'
            f'    <path d="M20 28 Q28 20 40 19" fill="none" stroke="#ffe0ec" stroke-width="5" stroke-linecap="round"/>\n'
            f'  </g>\n')


def order_card(kind, n):
    w, h = 185, 120
    body = (f'  <path d="M150 104 L176 118 L164 96 Z" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <rect x="5" y="9" width="170" height="98" rx="26" fill="#f3dcbf" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="5" y="5" width="170" height="96" rx="26" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <path d="M156 100 L170 112" stroke="{CREAM}" stroke-width="6" stroke-linecap="round"/>\n'
            f'  <path d="M22 20 Q30 13 44 12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n')
    size = 56 if kind == "cup" else 60
    gap = {1: 0, 2: 58, 3: 52}[n]
    xs = [90 + (i - (n - 1) / 2) * gap for i in range(n)]
    base = 90 if kind == "cup" else 80
    for x in xs:
        body += mini_cupcake(x, base, size) if kind == "cup" else mini_donut(x, base, size)
    return svg(w, h, body)


# ------------------------------------------------------------------------------------------------
# The packing box, drawn in world proportions (view units of 100 per world unit) and stretched
# back for the scene's scale (0.7, 0.9). Box extents in world units: 2.45 wide, from 1.25 above
# its position down to 1.0 below it (0.19 - 1.19 = -1.0 world at the counter).

BOX_W, BOX_TOP, BOX_BOTTOM = 245, 106, 119  # view units above and below the position
SX, SY = 1 / 0.7, 1 / 0.9


def box_svg(body):
    h = BOX_TOP + BOX_BOTTOM
    vw, vh = BOX_W * SX, h * SY
    return svg(0, 0, f'  <g transform="scale({SX:.5f} {SY:.5f})">\n{body}  </g>\n',
               view=f"0 0 {vw:.2f} {vh:.2f}")


def packing_back():
    # y = 0 is 1.06 world above the box's position; the box's floor line is at y = 225.
    return box_svg(
        # the lid, open and leaning back
        f'  <path d="M30 58 L44 6 H201 L215 58 Z" fill="#ffc4d6" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <path d="M62 18 H183" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>\n'
        f'  <path d="M108 22 C100 14 90 22 100 32 L108 40 L116 32 C126 22 116 14 108 22 Z" fill="{PINK}" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round" transform="translate(14 0)"/>\n'
        # the inside: back wall and floor
        f'  <path d="M10 56 H235 V218 Q235 222 231 222 H14 Q10 222 10 218 Z" fill="#fbe3d0" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <path d="M20 64 H225 V124 H20 Z" fill="#f6cdb8"/>\n'
        f'  <path d="M20 124 H225" stroke="#e9b59c" stroke-width="5" stroke-linecap="round"/>\n'
        f'  <path d="M20 132 H225 V214 H20 Z" fill="#f4c2ab"/>\n')


def packing_front():
    # The front wall, 2.45 x 0.5 world, drawn over the treats in the box; its own picture.
    w, h = 245, 50
    vw, vh = w * SX, h * SY
    body = (f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="8" fill="{PINK}" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <path d="M14 3 V{h-3} M44 3 V{h-3} M74 3 V{h-3} M171 3 V{h-3} M201 3 V{h-3} M231 3 V{h-3}" stroke="#ffc4d6" stroke-width="12"/>\n'
            f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="8" fill="none" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <rect x="92" y="8" width="61" height="34" rx="10" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            + face(122.5, 21, 20) +
            f'  <path d="M14 12 H80" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>\n')
    return svg(0, 0, f'  <g transform="scale({SX:.5f} {SY:.5f})">\n{body}  </g>\n',
               view=f"0 0 {vw:.2f} {vh:.2f}")


# ------------------------------------------------------------------------------------------------
# The counter: its top (a deep wooden board the customers stand behind) and its pink front.

def counter_top():
    w, h = 1400, 130
    defs = (f'    <linearGradient id="board" x1="0" y1="0" x2="0" y2="{h}" gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="#e7bd92"/>\n      <stop offset="1" stop-color="#f3d2ae"/>\n'
            f'    </linearGradient>\n')
    body = (f'  <rect x="-10" y="4" width="{w + 20}" height="{h + 10}" fill="url(#board)" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'  <path d="M0 12 H{w}" stroke="#f7dcc0" stroke-width="5"/>\n'
            f'  <path d="M60 46 H420 M520 78 H900 M980 40 H1330 M140 104 H480 M760 112 H1180" stroke="#deae82" stroke-width="4" stroke-linecap="round" opacity="0.8"/>\n')
    return svg(w, h, body, defs)


def counter_front():
    w, h = 1400, 215
    body = (f'  <rect x="-10" y="14" width="{w + 20}" height="{h}" fill="#f7b7c9" stroke="{OUTLINE}" stroke-width="6"/>\n')
    for x in range(20, 1400, 230):
        body += (f'  <rect x="{x}" y="44" width="190" height="150" rx="14" fill="#f59ab6"/>\n'
                 f'  <path d="M{x + 14} 60 V170" stroke="#fcd0dd" stroke-width="6" stroke-linecap="round"/>\n')
        cx, cy = x + 95, 70
        body += (f'  <path d="M{cx} {cy + 12} C{cx - 16} {cy} {cx - 13} {cy - 12} {cx} {cy - 5} C{cx + 13} {cy - 12} {cx + 16} {cy} {cx} {cy + 12} Z" fill="{CREAM}"/>\n')
    body += (f'  <rect x="-10" y="3" width="{w + 20}" height="24" rx="10" fill="{WOOD}" stroke="{OUTLINE}" stroke-width="6"/>\n'
             f'  <path d="M0 11 H{w}" stroke="{WOOD_LIGHT}" stroke-width="4"/>\n')
    return svg(w, h, body)


def cash_drawer():
    # 5.7 x 1.85 world: a till drawer pulled out of the counter, one deep tray on the left for the
    # customers' notes and five places for the change.
    w, h = 570, 185
    body = (f'  <rect x="4" y="10" width="{w - 8}" height="{h - 14}" rx="18" fill="#b27b55" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'  <rect x="4" y="4" width="{w - 8}" height="{h - 16}" rx="18" fill="{WOOD}" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'  <rect x="18" y="16" width="150" height="146" rx="12" fill="#fff0d6" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <path d="M30 30 Q34 24 48 24" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <rect x="180" y="16" width="376" height="146" rx="12" fill="#fff0d6" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'  <path d="M188 96 H548" stroke="#e6c39c" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <path d="M20 {h - 8} H{w - 20}" stroke="#9a6846" stroke-width="4" opacity="0.6"/>\n')
    return svg(w, h, body)


def cash_register():
    # 1.9 x 1.75 world, pivot at its bottom: a round friendly till with a screen for the bill.
    w, h = 190, 175
    body = (f'  <path d="M18 168 L28 70 H162 L172 168 Z" fill="{MINT}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'  <path d="M36 80 L30 150" stroke="#c8f5e4" stroke-width="6" stroke-linecap="round"/>\n'
            f'  <rect x="10" y="146" width="170" height="25" rx="9" fill="#5fc4a4" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'  <rect x="40" y="8" width="110" height="62" rx="14" fill="#3d6b5e" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'  <rect x="50" y="17" width="90" height="44" rx="8" fill="#2c4f45"/>\n'
            f'  <path d="M54 22 H74" stroke="#5f9a8a" stroke-width="4" stroke-linecap="round"/>\n'
            f'  <rect x="88" y="62" width="14" height="12" fill="#3d6b5e" stroke="{OUTLINE}" stroke-width="4"/>\n'
            + face(95, 102, 34) +
            ''.join(f'  <circle cx="{x}" cy="{y}" r="7" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>\n'
                    for x, y in ((52, 130), (76, 130), (114, 130), (138, 130))))
    return svg(w, h, body)


# ------------------------------------------------------------------------------------------------
# The shop behind the counter, 14 x 8 world: the customers come in by the door on the left.

def shop_bg():
    w, h = 1400, 800
    defs = ('    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="420" gradientUnits="userSpaceOnUse">\n'
            '      <stop offset="0" stop-color="#fdf0d8"/>\n      <stop offset="1" stop-color="#f8e2c4"/>\n'
            '    </linearGradient>\n')
    body = f'  <rect x="0" y="0" width="{w}" height="{h}" fill="url(#wall)"/>\n'
    stripes = " ".join(f"M{x} 0 V420" for x in range(20, 1400, 80))
    body += f'  <path d="{stripes}" stroke="#dff3ea" stroke-width="30" opacity="0.8"/>\n'
    body += (f'  <rect x="0" y="0" width="{w}" height="26" fill="#e6c3a0"/>\n'
             f'  <path d="M0 26 H{w}" stroke="{LINE}" stroke-width="4"/>\n')
    # bunting
    body += f'  <path d="M-20 60 Q350 130 700 60 Q1050 130 1420 60" fill="none" stroke="{LINE}" stroke-width="4"/>\n'
    colors = ["#f5b7c9", "#bfe8d6", "#ffe7a6", "#c3e3f6"]
    for i, x in enumerate(range(40, 1400, 70)):
        seg = (x % 700) / 700.0
        y = 60 + 70 * 4 * seg * (1 - seg) * 0.5 * 2 * 0.5
        body += (f'  <path d="M{x - 20} {y:.1f} L{x + 20} {y + 2:.1f} L{x} {y + 40:.1f} Z" fill="{colors[i % 4]}" '
                 f'stroke="{LINE}" stroke-width="3.5" stroke-linejoin="round"/>\n')
    # the door on the left
    body += (f'  <path d="M120 420 V190 Q120 130 180 130 H280 Q340 130 340 190 V420 Z" fill="#d9a77c" stroke="{LINE}" stroke-width="6"/>\n'
             f'  <path d="M146 410 V196 Q146 156 186 156 H274 Q314 156 314 196 V410 Z" fill="#e8bf95" stroke="{LINE}" stroke-width="4"/>\n'
             f'  <path d="M166 180 H294 V290 H166 Z" fill="#cdebf8" stroke="{LINE}" stroke-width="4"/>\n'
             f'  <path d="M230 180 V290 M166 235 H294" stroke="#fff6ea" stroke-width="6"/>\n'
             f'  <circle cx="296" cy="330" r="9" fill="#ffe08a" stroke="{LINE}" stroke-width="3"/>\n'
             f'  <path d="M180 176 Q190 168 204 168" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n')
    # a big window with an awning, right of the middle
    body += (f'  <rect x="830" y="150" width="300" height="200" rx="12" fill="#fff6ea" stroke="{LINE}" stroke-width="6"/>\n'
             f'  <rect x="848" y="168" width="264" height="164" rx="6" fill="#cdebf8" stroke="{LINE}" stroke-width="4"/>\n'
             f'  <path d="M848 300 Q900 280 960 296 Q1030 276 1112 298 V332 H848 Z" fill="#cfe9c6"/>\n'
             f'  <circle cx="1060" cy="252" r="34" fill="#a8dca0" stroke="{LINE}" stroke-width="3"/>\n'
             f'  <rect x="1054" y="282" width="12" height="30" fill="#c99a70"/>\n'
             f'  <path d="M880 210 C880 196 904 192 912 202 C920 190 944 192 946 208 C958 206 962 220 950 224 H886 C874 224 872 212 880 210 Z" fill="#ffffff"/>\n'
             f'  <path d="M980 168 V332 M848 250 H1112" stroke="#fff6ea" stroke-width="9"/>\n')
    for i, x in enumerate(range(820, 1140, 40)):
        fill = "#ff8fb1" if i % 2 == 0 else "#ffffff"
        body += (f'  <path d="M{x} 120 H{x + 40} V146 A20 11 0 0 1 {x} 146 Z" fill="{fill}" stroke="{LINE}" '
                 f'stroke-width="4" stroke-linejoin="round"/>\n')
    body += f'  <rect x="812" y="110" width="336" height="16" rx="8" fill="#e0668e" stroke="{LINE}" stroke-width="4"/>\n'
    # a sign between the door and the window: a donut and a cupcake on a round board
    body += (f'  <rect x="470" y="86" width="200" height="8" fill="{LINE}"/>\n'
             f'  <path d="M500 94 L520 120 M640 94 L620 120" stroke="{LINE}" stroke-width="4"/>\n')
    # shelves on the far right (seen on wide screens)
    for y in (200, 320):
        body += (f'  <rect x="1230" y="{y}" width="190" height="14" rx="5" fill="#d9ab80" stroke="{LINE}" stroke-width="4"/>\n'
                 f'  <path d="M1250 {y + 14} l0 28 l22 -28 Z" fill="#c99a70" stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>\n')
        for j, x in enumerate((1270, 1330, 1390)):
            if (j + y // 100) % 2:
                body += mini_cupcake(x, y, 48).replace(OUTLINE, LINE)
            else:
                body += mini_donut(x, y, 52).replace(OUTLINE, LINE)
    # a few treats on the left wall shelf too
    body += f'  <rect x="-20" y="110" width="110" height="14" rx="5" fill="#d9ab80" stroke="{LINE}" stroke-width="4"/>\n'
    body += mini_cupcake(40, 110, 44).replace(OUTLINE, LINE)
    # floor: a skirting board and a checked floor
    body += (f'  <rect x="0" y="400" width="{w}" height="400" fill="#fbe6ee"/>\n')
    checks = ""
    for row, y in enumerate(range(420, 800, 60)):
        for col, x in enumerate(range(0, 1400, 60)):
            if (row + col) % 2 == 0:
                checks += f"M{x} {y} h60 v60 h-60 Z "
    body += f'  <path d="{checks}" fill="#f6cddb"/>\n'
    body += (f'  <rect x="0" y="396" width="{w}" height="26" fill="#e6c3a0" stroke="{LINE}" stroke-width="4"/>\n')
    return svg(w, h, body, defs)


def main():
    write("shop_bg.svg", shop_bg())
    write("shop_counter_top.svg", counter_top())
    write("shop_counter.svg", counter_front())
    write("cash_drawer.svg", cash_drawer())
    write("cash_register.svg", cash_register())
    write("packing_box.svg", packing_back())
    write("packing_box_front.svg", packing_front())
    for kind in ("cup", "donut"):
        for n in (1, 2, 3):
            write(f"order_{kind}{n}.svg", order_card(kind, n))
    for value, (color, w, h) in NOTES.items():
        write(f"note_{value}.svg", note(value, color, w, h))


if __name__ == "__main__":
    main()
