"""The drawing helpers and the palette every art script in tools/art/ shares.

Each script draws one part of the game's pictures into assets/sprites/ as flat SVG text; this
module holds what they have in common: the number format, paths, the SVG frame, gradients, the
writer, a picture inlined into another, and the shapes more than one script draws (the round
choice badge, the little face, the cherry, stars and hearts). Nothing here is random, so running
a script again writes the same bytes.
"""

import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sprites"))

# The palette: the dark warm outline of every picture, the softer outline of the backgrounds'
# furniture, and the bright colours the stations share.
OUTLINE = "#5a3825"
LINE = "#a77d5e"
CREAM = "#fff4e0"
PINK = "#ff8fb1"
MINT = "#8fe3c8"
SKY = "#8cd3ff"
BUTTER = "#ffd966"
RAINBOW = ["#ff6f9a", "#ffd966", "#8fe3c8", "#8cd3ff", "#b79cff", "#ffffff", "#ff9a4d"]

# The decoration bars' kinds: (rim/base, face top, face bottom, light line).
DECORATION_KINDS = {
    "sauce": ("#e0668e", "#ffc1d5", "#ff86ab", "#ffe3ee"),
    "sprinkle": ("#4fa6dc", "#b8e6ff", "#74c5f5", "#e4f6ff"),
    "fruit": ("#3fb08f", "#b5f0dc", "#74d8b5", "#e2fbf2"),
}


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".") if abs(v - round(v)) > 1e-6 else str(int(round(v)))


def poly(points):
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + " Z"


def svg(view_w, view_h, body, defs="", note="", view=None):
    """The SVG frame: a viewBox (0 0 view_w view_h unless `view` names another), an optional
    comment, the defs when there are any, and the body."""
    vb = view or f"0 0 {view_w} {view_h}"
    d = f"  <defs>\n{defs}  </defs>\n" if defs else ""
    n = f"  <!-- {note} -->\n" if note else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{vb}">\n{n}{d}{body}</svg>\n'


def vgrad(gid, y1, y2, top, bottom, x=0):
    return (f'    <linearGradient id="{gid}" x1="{x}" y1="{f(y1)}" x2="{x}" y2="{f(y2)}" '
            f'gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="{top}"/>\n'
            f'      <stop offset="1" stop-color="{bottom}"/>\n'
            f"    </linearGradient>\n")


def write(name, text):
    """Writes the picture `name` (a file name in assets/sprites/)."""
    with open(os.path.join(SPRITES, name), "w") as out:
        out.write(text)


def inner_svg(path, prefix):
    with open(path) as source:
        text = source.read()
    text = re.sub(r"<svg[^>]*>", "", text).replace("</svg>", "")
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)
    return text


def round_badge(size, colours, gid):
    """A round button like the menu's: a darker base, a face with one gradient and a gloss."""
    rim, top, bottom, light = colours
    c = size / 2
    defs = vgrad(gid, size * 0.07, size * 0.88, top, bottom)
    body = (f'  <circle cx="{f(c)}" cy="{f(c)}" r="{f(c - 3.5)}" fill="{rim}" stroke="{OUTLINE}" '
            f'stroke-width="4"/>\n'
            f'  <circle cx="{f(c)}" cy="{f(c - 4)}" r="{f(c - 10)}" fill="url(#{gid})"/>\n'
            f'  <ellipse cx="{f(size * 0.33)}" cy="{f(size * 0.24)}" rx="{f(size * 0.16)}" '
            f'ry="{f(size * 0.07)}" transform="rotate(-32 {f(size * 0.33)} {f(size * 0.24)})" '
            f'fill="#ffffff" opacity="0.5"/>\n')
    return defs, body


def face(cx, cy, s=1.0, eye="#3b2417"):
    """Two eyes with a glint, pink cheeks and a smile, centred on (cx, cy)."""
    def p(x, y):
        return f"{f(cx + x * s)} {f(cy + y * s)}"
    return (f'  <ellipse cx="{f(cx - 7 * s)}" cy="{f(cy - 2 * s)}" rx="{f(2.6 * s)}" '
            f'ry="{f(3.2 * s)}" fill="{eye}"/>\n'
            f'  <ellipse cx="{f(cx + 7 * s)}" cy="{f(cy - 2 * s)}" rx="{f(2.6 * s)}" '
            f'ry="{f(3.2 * s)}" fill="{eye}"/>\n'
            f'  <circle cx="{f(cx - 6.2 * s)}" cy="{f(cy - 3.2 * s)}" r="{f(1.0 * s)}" '
            f'fill="#ffffff"/>\n'
            f'  <circle cx="{f(cx + 7.8 * s)}" cy="{f(cy - 3.2 * s)}" r="{f(1.0 * s)}" '
            f'fill="#ffffff"/>\n'
            f'  <ellipse cx="{f(cx - 12 * s)}" cy="{f(cy + 3 * s)}" rx="{f(3.4 * s)}" '
            f'ry="{f(2.2 * s)}" fill="#ff8fb1" opacity="0.8"/>\n'
            f'  <ellipse cx="{f(cx + 12 * s)}" cy="{f(cy + 3 * s)}" rx="{f(3.4 * s)}" '
            f'ry="{f(2.2 * s)}" fill="#ff8fb1" opacity="0.8"/>\n'
            f'  <path d="M{p(-4, 3)} Q{p(0, 7.5)} {p(4, 3)}" fill="none" stroke="{eye}" '
            f'stroke-width="{f(1.8 * s)}" stroke-linecap="round"/>\n')


def cherry(cx, cy, r, with_face):
    out = [f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="#c21f3e" stroke="{OUTLINE}" '
           f'stroke-width="4"/>\n',
           f'  <circle cx="{f(cx - 1.5)}" cy="{f(cy - 2.5)}" r="{f(r - 4.5)}" fill="url(#cherryRed)"/>\n',
           f'  <ellipse cx="{f(cx - r * 0.45)}" cy="{f(cy - r * 0.45)}" rx="{f(r * 0.22)}" '
           f'ry="{f(r * 0.13)}" transform="rotate(-35 {f(cx - r * 0.45)} {f(cy - r * 0.45)})" '
           f'fill="#ffffff" opacity="0.85"/>\n']
    if with_face:
        out.append(face(cx + 1, cy + 3, 0.8))
    return "".join(out)


def star_points(cx, cy, r_out, r_in, squash, turn):
    pts = []
    for i in range(10):
        a = turn + math.pi * i / 5.0 - math.pi / 2.0
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * squash))
    return pts


def heart_path(cx, cy, s, squash):
    # A heart of size s (width about 2s), its point downwards.
    def p(x, y):
        return f"{f(cx + x * s)} {f(cy + y * s * squash)}"
    return (f"M{p(0, -0.35)} C{p(0.2, -1.0)} {p(1.05, -0.7)} {p(0.85, -0.05)} "
            f"C{p(0.7, 0.4)} {p(0.2, 0.65)} {p(0, 0.95)} "
            f"C{p(-0.2, 0.65)} {p(-0.7, 0.4)} {p(-0.85, -0.05)} "
            f"C{p(-1.05, -0.7)} {p(-0.2, -1.0)} {p(0, -0.35)} Z")
