#!/usr/bin/env python3
"""Draws the pictures of the grown-ups' question and the grown-ups' corner into assets/sprites/.

The question card ("gate_panel", 6.4 x 4.4 units, 100 px a unit) is a cream card with a sky-blue
scalloped header and a friendly padlock at its left end; its three answer buttons ("gate_answer",
1.5 units) are plain butter-yellow buttons, since the engine writes the numbers on them, and the
card closes with a small pink cross ("btn_close", 0.9 units). The corner's card ("corner_panel",
9.4 x 5.6) is the privacy card made wider, with five soft dents where its switches sit. Each
switch is a round button, 1.3 units across, in an "on" look (bright, the picture plain) and an
"off" look (pale, the picture faded and struck through): music (two notes), sounds (a speaker
with its waves), calm (a slow snail), tap to move (a fingertip tapping a ball, and a dotted hop
to a ring) and start again (a round arrow around a "1").

    python3 tools/art/grownups_art.py
"""

import math

from svgkit import BUTTER, CREAM, OUTLINE, PINK, SKY, f, poly, svg, vgrad, write


# ---------------------------------------------------------------------------------------------
# Cards


def scallops(x0, x1, y, r_x, r_y, sweep):
    """Arcs along y from x1 back to x0 (sweep 1, the header's fill) or x0 to x1 (sweep 0)."""
    n = max(1, round((x1 - x0) / (2 * r_x)))
    w = (x1 - x0) / n
    step = -w if sweep else w
    return "".join(f" a{f(w / 2)} {f(r_y)} 0 0 {sweep} {f(step)} 0" for _ in range(n))


def card(w, h, header_top, header_bottom, margin=14, rx=48, band=88):
    """A cream card of w x h with a scalloped header band of the given colours."""
    x0, y0, x1, y1 = margin, margin, w - margin, h - margin
    hy = y0 + band
    defs = vgrad("band", y0, hy + 10, header_top, header_bottom)
    body = (f'  <rect x="{x0}" y="{y0 + 8}" width="{x1 - x0}" height="{y1 - y0}" rx="{rx}" '
            f'fill="{OUTLINE}" opacity="0.25"/>\n'
            f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{rx}" '
            f'fill="{CREAM}"/>\n'
            f'  <path d="M{x0} {hy} V{y0 + rx} A{rx} {rx} 0 0 1 {x0 + rx} {y0} H{x1 - rx} '
            f'A{rx} {rx} 0 0 1 {x1} {y0 + rx} V{hy}{scallops(x0, x1, hy, 15, 13, 1)} Z" '
            f'fill="url(#band)"/>\n')
    body += (f'  <path d="M{x0 + 56} {y0 + 16} H{x1 - 56}" stroke="#ffffff" stroke-width="6" '
             f'stroke-linecap="round" opacity="0.35"/>\n')
    outline = (f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{rx}" '
               f'fill="none" stroke="{OUTLINE}" stroke-width="9"/>\n'
               f'  <path d="M{x0} {hy}{scallops(x0, x1, hy, 15, 13, 0)}" fill="none" '
               f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n')
    return defs, body, outline


def padlock(cx, cy, s):
    """A small friendly padlock, centred at (cx, cy), s px tall."""
    k = s / 170.0

    def p(x, y):
        return f"{f(cx + (x - 75) * k)} {f(cy + (y - 95) * k)}"

    return (f'  <path d="M{p(40, 90)} V{f(cy + (58 - 95) * k)} A{f(35 * k)} {f(35 * k)} 0 0 1 '
            f'{p(110, 58)} V{f(cy + (90 - 95) * k)}" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="{f(30 * k)}" stroke-linecap="round"/>\n'
            f'  <path d="M{p(40, 90)} V{f(cy + (58 - 95) * k)} A{f(35 * k)} {f(35 * k)} 0 0 1 '
            f'{p(110, 58)} V{f(cy + (90 - 95) * k)}" fill="none" stroke="#e9b04a" '
            f'stroke-width="{f(19 * k)}" stroke-linecap="round"/>\n'
            f'  <rect x="{f(cx - 66 * k)}" y="{f(cy - 21 * k)}" width="{f(132 * k)}" '
            f'height="{f(90 * k)}" rx="{f(28 * k)}" fill="#d9922c" stroke="{OUTLINE}" '
            f'stroke-width="{f(6 * k)}"/>\n'
            f'  <rect x="{f(cx - 63 * k)}" y="{f(cy - 18 * k)}" width="{f(126 * k)}" '
            f'height="{f(78 * k)}" rx="{f(26 * k)}" fill="{BUTTER}"/>\n'
            f'  <path d="M{p(30, 92)} H{f(cx + 30 * k)}" stroke="#fff3c4" '
            f'stroke-width="{f(8 * k)}" stroke-linecap="round"/>\n'
            f'  <ellipse cx="{f(cx - 27 * k)}" cy="{f(cy + 17 * k)}" rx="{f(7 * k)}" '
            f'ry="{f(9 * k)}" fill="{OUTLINE}"/>\n'
            f'  <ellipse cx="{f(cx + 27 * k)}" cy="{f(cy + 17 * k)}" rx="{f(7 * k)}" '
            f'ry="{f(9 * k)}" fill="{OUTLINE}"/>\n'
            f'  <circle cx="{f(cx - 24.5 * k)}" cy="{f(cy + 13.5 * k)}" r="{f(3 * k)}" '
            f'fill="#ffffff"/>\n'
            f'  <circle cx="{f(cx + 29.5 * k)}" cy="{f(cy + 13.5 * k)}" r="{f(3 * k)}" '
            f'fill="#ffffff"/>\n'
            f'  <path d="M{p(60, 128)} Q{p(75, 140)} {p(90, 128)}" fill="none" '
            f'stroke="{OUTLINE}" stroke-width="{f(6 * k)}" stroke-linecap="round"/>\n'
            f'  <ellipse cx="{f(cx - 42 * k)}" cy="{f(cy + 35 * k)}" rx="{f(9 * k)}" '
            f'ry="{f(6 * k)}" fill="#ff8f7a" opacity="0.6"/>\n'
            f'  <ellipse cx="{f(cx + 42 * k)}" cy="{f(cy + 35 * k)}" rx="{f(9 * k)}" '
            f'ry="{f(6 * k)}" fill="#ff8f7a" opacity="0.6"/>\n')


def gate_panel():
    w, h = 640, 440
    defs, body, outline = card(w, h, "#b3e4ff", "#6cc0f2", band=92)
    # The question sits on a soft butter strip in the middle of the card.
    body += (f'  <rect x="110" y="140" width="420" height="104" rx="52" fill="#fff0c2" '
             f'stroke="#f1c9a9" stroke-width="4" stroke-dasharray="14 10" '
             f'stroke-linecap="round"/>\n')
    body += padlock(78, 64, 78)
    write("gate_panel.svg", svg(w, h, body + outline, defs))


def corner_panel():
    w, h = 940, 580
    defs, body, outline = card(w, h, "#ffa8c4", "#ff7fa6", band=88)
    # The privacy text's calm middle, and a dent under each switch.
    body += (f'  <rect x="40" y="118" width="860" height="136" rx="28" fill="none" '
             f'stroke="#f1c9a9" stroke-width="4" stroke-dasharray="14 10" '
             f'stroke-linecap="round"/>\n')
    for cx in (106, 288, 470, 652, 834):
        body += (f'  <ellipse cx="{cx}" cy="334" rx="80" ry="78" fill="#f7e2c4"/>\n'
                 f'  <ellipse cx="{cx}" cy="327" rx="74" ry="70" fill="#fbead2"/>\n')
    write("corner_panel.svg", svg(w, h, body + outline, defs))


# ---------------------------------------------------------------------------------------------
# Round buttons (viewBox size x size)


def round_button(size, gid, base, top, bottom, ring=None):
    """A round button: a darker base, a lighter face, a white shine; returns (defs, body)."""
    c = size / 2
    r = c - 3.5
    face = r - 6
    defs = vgrad(gid, c - face - 4, c + face - 4, top, bottom)
    body = (f'  <circle cx="{f(c)}" cy="{f(c)}" r="{f(r)}" fill="{base}" stroke="{OUTLINE}" '
            f'stroke-width="{f(size * 0.032)}"/>\n'
            f'  <circle cx="{f(c)}" cy="{f(c - 4)}" r="{f(face)}" fill="url(#{gid})"/>\n')
    if ring:
        body += (f'  <circle cx="{f(c)}" cy="{f(c - 4)}" r="{f(face - 5)}" fill="none" '
                 f'stroke="{ring}" stroke-width="3" opacity="0.8"/>\n')
    body += (f'  <ellipse cx="{f(c * 0.66)}" cy="{f(c * 0.46)}" rx="{f(size * 0.17)}" '
             f'ry="{f(size * 0.072)}" transform="rotate(-32 {f(c * 0.66)} {f(c * 0.46)})" '
             f'fill="#ffffff" opacity="0.5"/>\n')
    return defs, body


def gate_answer():
    size = 150
    defs, body = round_button(size, "answerFace", "#e9b23c", "#ffe89a", "#ffcf4d", "#fff6d6")
    write("gate_answer.svg", svg(size, size, body, defs))


def btn_close():
    size = 90
    defs, body = round_button(size, "closeFace", "#e0668c", "#ffc0d2", PINK)
    cross = "M31 30 L59 58 M59 30 L31 58"
    body += (f'  <path d="{cross}" fill="none" stroke="{OUTLINE}" stroke-width="16" '
             f'stroke-linecap="round"/>\n'
             f'  <path d="{cross}" fill="none" stroke="#ffffff" stroke-width="9" '
             f'stroke-linecap="round"/>\n')
    write("btn_close.svg", svg(size, size, body, defs))


# The switches (viewBox 130 x 130). The picture is drawn around (65, 62).

ON = ("#52b894", "#c4f5e3", "#7fd9bb")      # mint: base, face top, face bottom
OFF = ("#b9aea4", "#f2ece6", "#d8cfc6")     # pale clay: the switch is off
RESTART = ("#e9b23c", "#ffe89a", "#ffcf4d")  # butter


def notes(ink, shine):
    """Two beamed eighth notes."""
    head = ""
    for cx, cy in ((46, 84), (84, 76)):
        head += (f'  <ellipse cx="{cx}" cy="{cy}" rx="13" ry="10" transform="rotate(-22 {cx} {cy})" '
                 f'fill="{ink}" stroke="{OUTLINE}" stroke-width="4"/>\n')
    stems = (f'  <path d="M57 80 V38 L95 30 V72" fill="none" stroke="{OUTLINE}" stroke-width="12" '
             f'stroke-linejoin="round" stroke-linecap="round"/>\n'
             f'  <path d="M57 80 V38 L95 30 V72" fill="none" stroke="{ink}" stroke-width="5" '
             f'stroke-linejoin="round" stroke-linecap="round"/>\n'
             f'  <path d="M57 38 L95 30 V43 L57 51 Z" fill="{ink}" stroke="{OUTLINE}" '
             f'stroke-width="4" stroke-linejoin="round"/>\n')
    shine_dots = (f'  <ellipse cx="41" cy="81" rx="4" ry="2.5" transform="rotate(-22 41 81)" '
                  f'fill="{shine}"/>\n'
                  f'  <ellipse cx="79" cy="73" rx="4" ry="2.5" transform="rotate(-22 79 73)" '
                  f'fill="{shine}"/>\n')
    return stems + head + shine_dots


def speaker(ink, shine, waves=True):
    """A speaker with its sound waves."""
    body = (f'  <path d="M28 52 H42 L62 34 V90 L42 72 H28 Q24 72 24 68 V56 Q24 52 28 52 Z" '
            f'fill="{ink}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <path d="M31 58 H40" stroke="{shine}" stroke-width="4" stroke-linecap="round"/>\n')
    if waves:
        for r in (16, 30):
            a = math.radians(42)
            x0, y0 = 66 + r * math.cos(a), 62 - r * math.sin(a)
            x1, y1 = 66 + r * math.cos(a), 62 + r * math.sin(a)
            arc = f"M{f(x0)} {f(y0)} A{r} {r} 0 0 1 {f(x1)} {f(y1)}"
            body += (f'  <path d="{arc}" fill="none" stroke="{OUTLINE}" stroke-width="12" '
                     f'stroke-linecap="round"/>\n'
                     f'  <path d="{arc}" fill="none" stroke="{ink}" stroke-width="5" '
                     f'stroke-linecap="round"/>\n')
    return body


def strike():
    """The red slash of an 'off' switch."""
    line = "M30 30 L100 96"
    return (f'  <path d="{line}" stroke="{OUTLINE}" stroke-width="17" stroke-linecap="round"/>\n'
            f'  <path d="{line}" stroke="#f26b5e" stroke-width="9" stroke-linecap="round"/>\n'
            f'  <path d="M36 35 L52 50" stroke="#ffb3a8" stroke-width="3" '
            f'stroke-linecap="round"/>\n')


def switch(name, colours, picture, struck):
    defs, body = round_button(130, "switchFace", *colours)
    body += picture
    if struck:
        body += strike()
    write(name, svg(130, 130, body, defs))


def restart_arrow():
    """A round arrow going back to the start, around a '1' (the first level)."""
    r = 31
    cx, cy = 65, 63
    a0, a1 = math.radians(-60), math.radians(215)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f"M{f(x0)} {f(y0)} A{r} {r} 0 1 1 {f(x1)} {f(y1)}"
    # the arrow head at the end of the arc, pointing on round (clockwise on screen)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (x1 + tx * 16, y1 + ty * 16)
    left = (x1 + nx * 14 - tx * 4, y1 + ny * 14 - ty * 4)
    right = (x1 - nx * 14 - tx * 4, y1 - ny * 14 - ty * 4)
    head = poly([tip, left, right])
    one = "M58 54 L67 47 V80 M57 80 H77"
    return (f'  <path d="{arc}" fill="none" stroke="{OUTLINE}" stroke-width="15" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="{arc}" fill="none" stroke="#ffffff" stroke-width="7" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="{head}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="{one}" fill="none" stroke="{OUTLINE}" stroke-width="13" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="{one}" fill="none" stroke="{PINK}" stroke-width="6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def snail(shell, shell_dark, body_ink, shine):
    """A slow, smiling snail: calm motion."""
    spiral = "M73 64 a4 4 0 0 1 8 0 a8.5 8.5 0 0 1 -17 0 a13 13 0 0 1 26 0 a17.5 17.5 0 0 1 -35 0"
    return (f'  <path d="M22 88 Q20 78 30 76 L44 76 Q58 88 96 86 Q110 86 108 94 Q106 99 96 99 '
            f'H32 Q22 99 22 88 Z" fill="{body_ink}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M30 76 L26 52 M38 76 L40 52" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linecap="round"/>\n'
            f'  <circle cx="26" cy="50" r="5" fill="{OUTLINE}"/>\n'
            f'  <circle cx="40" cy="50" r="5" fill="{OUTLINE}"/>\n'
            f'  <circle cx="32" cy="84" r="2.6" fill="{OUTLINE}"/>\n'
            f'  <path d="M28 91 Q33 95 38 91" fill="none" stroke="{OUTLINE}" stroke-width="3" '
            f'stroke-linecap="round"/>\n'
            f'  <circle cx="72" cy="64" r="27" fill="{shell}" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <path d="{spiral}" fill="none" stroke="{shell_dark}" stroke-width="5" '
            f'stroke-linecap="round"/>\n'
            f'  <ellipse cx="62" cy="47" rx="8" ry="4" transform="rotate(-30 62 47)" '
            f'fill="{shine}"/>\n')


def tap_and_carry(ink, target, shine):
    """A fingertip tapping a ball, and a dotted hop from there to a ring: tap, then tap there."""
    hop = "M46 76 Q70 28 96 70"
    finger = "M24 24 V62 Q24 74 34 74 Q44 74 44 62 V24"
    return (f'  <path d="{hop}" fill="none" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-dasharray="2 9" stroke-linecap="round"/>\n'
            f'  <path d="M88 62 L97 73 L102 59" fill="none" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <ellipse cx="97" cy="90" rx="17" ry="8" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="9"/>\n'
            f'  <ellipse cx="97" cy="90" rx="17" ry="8" fill="none" stroke="{target}" '
            f'stroke-width="4"/>\n'
            f'  <circle cx="34" cy="92" r="14" fill="{ink}" stroke="{OUTLINE}" '
            f'stroke-width="5"/>\n'
            f'  <ellipse cx="29" cy="88" rx="5" ry="3" fill="{shine}"/>\n'
            f'  <path d="M12 70 L18 74 M56 70 L50 74" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="{finger}" fill="#ffd9b8" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M29 62 Q34 57 39 62 V67 Q34 70 29 67 Z" fill="#fff1e4" '
            f'stroke="{OUTLINE}" stroke-width="2.5"/>\n')


def main():
    gate_panel()
    corner_panel()
    gate_answer()
    btn_close()
    switch("switch_music_on.svg", ON, notes("#ff8fb1", "#ffd6e3"), False)
    switch("switch_music_off.svg", OFF, notes("#e3b9c6", "#f6e6eb"), True)
    switch("switch_sounds_on.svg", ON, speaker(SKY, "#e3f5ff"), False)
    switch("switch_sounds_off.svg", OFF, speaker("#c9dbe6", "#eef4f8", waves=False), True)
    switch("switch_calm_on.svg", ON, snail("#ffb3c9", "#e0668c", BUTTER, "#ffe4ec"), False)
    switch("switch_calm_off.svg", OFF, snail("#ead3da", "#cfa9b5", "#eee2bd", "#f7eef1"), True)
    switch("switch_tap_on.svg", ON, tap_and_carry(BUTTER, PINK, "#fff6d6"), False)
    switch("switch_tap_off.svg", OFF, tap_and_carry("#eee2bd", "#e3b9c6", "#f7f1e0"), True)
    switch("switch_restart.svg", RESTART, restart_arrow(), False)


if __name__ == "__main__":
    main()
