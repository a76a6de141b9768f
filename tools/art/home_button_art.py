#!/usr/bin/env python3
"""Draws the stations' hold-to-go-home button and its ring into assets/sprites/.

The button ("btn_home_hold", 0.9 x 0.9 units, 100 px a unit) is round and sky blue, with the same
little house as the party's home button (a butter roof over cream walls and a brown door), so a
grown-up knows it at once. While it is held, a ring around it fills clockwise from the top: the
track ("home_ring_track") is a cream band between two brown outlines, drawn once behind the
button; the fill is one segment ("home_ring_segment"), the first of the ring's steps, that the
button's component shows once per step, each copy turned by one step. Both ring pictures share
the track's square frame (1.16 x 1.16 units, centre in the middle), so a segment turned about its
centre lands on the track. The segment covers a little more than its step, so neighbouring copies
overlap and no seam shows between them.

    python3 tools/art/home_button_art.py
"""

import math

from svgkit import BUTTER, CREAM, OUTLINE, SKY, f, svg, vgrad, write

TRACK = "#f7e6cc"  # a warm cream, a shade darker than the walls it lies on

# The ring's steps; the component's default "ringSegments" must match.
SEGMENTS = 24

# Ring geometry, in the ring pictures' own units (viewBox 116 x 116, centre (58, 58)).
RING_BOX = 116
RC = RING_BOX / 2
TRACK_OUT = 56.5   # outer outline
TRACK_IN = 43.0    # inner outline, tucked under the button's rim
FILL_MID = (TRACK_OUT + TRACK_IN) / 2
FILL_WIDTH = TRACK_OUT - TRACK_IN - 3.0  # inside the two outlines


# ---------------------------------------------------------------------------------------------
# The button (viewBox 90 x 90)

def write_button():
    face = vgrad("homeHoldFace", 6, 82, "#c4ecff", SKY)
    body = (
        # base and face
        f'  <circle cx="45" cy="47" r="41.5" fill="#4ea9df" stroke="{OUTLINE}" stroke-width="3"/>\n'
        f'  <circle cx="45" cy="44" r="41.5" fill="url(#homeHoldFace)" stroke="{OUTLINE}" '
        'stroke-width="3"/>\n'
        # gloss
        '  <path d="M16 33 A31 31 0 0 1 38 11" fill="none" stroke="#ffffff" stroke-width="6" '
        'stroke-linecap="round" opacity="0.65"/>\n'
        '  <circle cx="14" cy="42" r="3" fill="#ffffff" opacity="0.65"/>\n'
        # the house: a shadow, the walls, the roof, a door and a heart window
        '  <path d="M45 20 L70 42 H64 V68 H26 V42 H20 Z" fill="#3d8fc2" opacity="0.45" '
        'transform="translate(0 4)"/>\n'
        f'  <path d="M27 43 L45 26 L63 43 V66 H27 Z" fill="{CREAM}" stroke="{OUTLINE}" '
        'stroke-width="3.5" stroke-linejoin="round"/>\n'
        f'  <path d="M19 45 L45 21.5 L71 45" fill="none" stroke="{OUTLINE}" stroke-width="10" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n'
        f'  <path d="M19 45 L45 21.5 L71 45" fill="none" stroke="{BUTTER}" stroke-width="4.5" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n'
        f'  <rect x="39" y="49" width="12" height="17" rx="4.5" fill="#c8926a" stroke="{OUTLINE}" '
        'stroke-width="3"/>\n'
        f'  <circle cx="48" cy="58.5" r="1.4" fill="{OUTLINE}"/>\n'
        '  <path d="M45 36.5 C42.5 34 39.5 35.5 40.5 38 C41.2 39.6 43.5 41 45 42 '
        'C46.5 41 48.8 39.6 49.5 38 C50.5 35.5 47.5 34 45 36.5 Z" fill="#ff8fb1" '
        f'stroke="{OUTLINE}" stroke-width="1.6" stroke-linejoin="round"/>\n')
    write("btn_home_hold.svg", svg(90, 90, body, face))


# ---------------------------------------------------------------------------------------------
# The ring (viewBox 116 x 116)

def point(r, deg):
    """The point at radius r, deg degrees clockwise from twelve o'clock."""
    a = math.radians(deg)
    return RC + r * math.sin(a), RC - r * math.cos(a)


def write_track():
    body = (
        f'  <circle cx="{f(RC)}" cy="{f(RC)}" r="{f(FILL_MID)}" fill="none" stroke="{TRACK}" '
        f'stroke-width="{f(TRACK_OUT - TRACK_IN)}"/>\n'
        f'  <circle cx="{f(RC)}" cy="{f(RC)}" r="{f(TRACK_OUT - 1.5)}" fill="none" '
        f'stroke="{OUTLINE}" stroke-width="3"/>\n'
        f'  <circle cx="{f(RC)}" cy="{f(RC)}" r="{f(TRACK_IN + 1.5)}" fill="none" '
        f'stroke="{OUTLINE}" stroke-width="3"/>\n')
    write("home_ring_track.svg", svg(RING_BOX, RING_BOX, body))


def arc(r, a0, a1, colour, width, extra=""):
    (x0, y0), (x1, y1) = point(r, a0), point(r, a1)
    return (f'  <path d="M{f(x0)} {f(y0)} A{f(r)} {f(r)} 0 0 1 {f(x1)} {f(y1)}" fill="none" '
            f'stroke="{colour}" stroke-width="{f(width)}"{extra}/>\n')


def write_segment():
    step = 360.0 / SEGMENTS
    # a bright green band with a lighter stripe along its outer half; it reaches a little past
    # its step on both sides so that the copies overlap
    body = (arc(FILL_MID, -0.8, step + 0.8, "#45c95a", FILL_WIDTH)
            + arc(FILL_MID + FILL_WIDTH * 0.22, -0.8, step + 0.8, "#8be88a", FILL_WIDTH * 0.3))
    write("home_ring_segment.svg", svg(RING_BOX, RING_BOX, body))


if __name__ == "__main__":
    write_button()
    write_track()
    write_segment()
