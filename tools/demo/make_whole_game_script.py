#!/usr/bin/env python3
"""Writes assets/demo/whole-game.script: the main menu's Play, then the three level scripts of
assets/demo/ one after the other, each without its opening comments and the selection's probes
that only a single level's test reads. Run it after changing a level script:

    python3 tools/demo/make_whole_game_script.py
"""

import os

DEMO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     "assets", "demo"))


def level(name, drop=()):
    lines = open(os.path.join(DEMO, name)).read().split("\n")
    i = 0
    while i < len(lines) and (lines[i].startswith("#") or not lines[i].strip()):
        i += 1
    body = [line for line in lines[i:] if line not in drop]
    return "\n".join(body).rstrip("\n") + "\n"


def main():
    text = ("# The whole game played the way a child plays it, from the main menu through the three\n"
            "# levels and home again: what `bakeshop --demo` shows in the window. It is the three\n"
            "# level scripts of this folder one after the other, after the main menu's Play\n"
            "# (tools/demo/make_whole_game_script.py writes it). The shop's customers order what seed\n"
            "# 1 deals (the demo's seed).\n"
            "\n"
            "# The main menu: the cashier, the title and Play arrive; Play fills the loading bar.\n"
            "wait 6.0\n"
            "tap Play\n"
            "wait 4.5\n"
            "\n# Level 1, the donuts.\n" + level("level1.script", ("probe l2", "probe l2d")) +
            "\n# Level 2, the cupcakes.\n" + level("level2.script", ("probe l3", "probe l3d")) +
            "\n# Level 3, the shop.\n" + level("level3.script", ("probe l3", "probe l3d")) +
            "\n# The music keeper is still there.\nprobe BgSound\n")
    with open(os.path.join(DEMO, "whole-game.script"), "w") as out:
        out.write(text)


if __name__ == "__main__":
    main()
