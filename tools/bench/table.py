#!/usr/bin/env python3
"""Makes the benchmark table out of the result files scripts/bench writes into one folder:

    engine.json       engine_bench --benchmark_format=json (BM_WholeGame, BM_FrameObjects/N)
    scene_switch.json scene_switch --json ({"rows":[{"scene","kind","first_frame_ms",
                      "full_size_ms","work_ms"}]})
    startup.json      startup_time --json (medians of bakeshop on a filled and, in "empty",
                      an empty picture cache, of the bare SDL window, and in "bare_texture"
                      of the bare window drawing one picture)
    moments.json      render_bench --moments_json (busiest moment of each level)
    memory_game.json  peak_memory.py of the game in the window
    save.json         save_bench --benchmark_format=json (BM_SavingFrame/MS, counter worst_ms)
    memory_bare.json  peak_memory.py of the bare SDL window on the same driver
    page.json         web/test/measure.mjs of the page in headless Chromium
    page_throttled.json  the same with Chromium's CPU slowed down four times (a cheap phone)

and the same names in subfolders for runs pinned to fewer processors: cpus1/ (one processor:
engine.json, startup.json) and cpus2/ (two: startup.json, scene_switch.json).

A file that is missing or unreadable makes its figures "not measured"; nothing fails. Prints the
table, and with --doc FILE writes it into FILE between the lines

    <!-- bench table begin -->
    <!-- bench table end -->

keeping the rest of FILE as it is (a FILE without the markers gets them at its end).

    table.py RESULTS_DIR [--doc docs/performance.md] [--note TEXT]
"""
import datetime
import json
import os
import platform
import re
import sys

BEGIN = "<!-- bench table begin -->"
END = "<!-- bench table end -->"
NOT_MEASURED = "not measured"
SCENES = ["mainmenu", "selection", "donutmixing", "fridgescene", "donutcutting", "donutbaking",
          "donutdecoration", "cupmixing", "mouldingcup", "cupbaking", "cupdecoration",
          "cashcounter", "finalscene"]


def load(folder, name):
    try:
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    load_avg = ""
    try:
        load_avg = ", load average %.1f when it began" % os.getloadavg()[0]
    except OSError:
        pass
    return "%d cores (`nproc`), %s, Linux %s, %s%s" % (
        len(os.sched_getaffinity(0)), model, platform.release(),
        datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), load_avg)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, target, met):
        """met: True, False, None (not measured) or "-" (a figure without a target)."""
        mark = NOT_MEASURED if met is None else "-" if met == "-" else (
            "met" if met else "**not met**")
        self.rows.append((figure, value if met is not None or value else NOT_MEASURED, target,
                          mark))

    def markdown(self):
        out = ["| Figure | Value | Target | Met |", "|---|---|---|---|"]
        out += ["| %s | %s | %s | %s |" % row for row in self.rows]
        return "\n".join(out)


def benchmarks(engine):
    """name -> the iteration run of a Google Benchmark JSON file (no aggregates)."""
    runs = {}
    for b in (engine or {}).get("benchmarks", []):
        if b.get("run_type", "iteration") == "iteration" and "error_occurred" not in b:
            runs.setdefault(b["name"], b)
    return runs


def to_us(run):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
    return run["real_time"] * scale


def engine_figures(t, engine, pinned):
    runs = benchmarks(engine)
    whole = runs.get("BM_WholeGame")
    factor = whole.get("realtime_factor") if whole else None
    if factor is not None:
        t.add("Whole game headless: game seconds per wall second", "%.0fx" % factor,
              ">= 5000x", factor >= 5000)
    else:
        t.add("Whole game headless: game seconds per wall second", "", ">= 5000x", None)
    for where, results in (("", runs), (" on 1 processor", benchmarks(pinned))):
        frame_cost_figures(t, results, where)


def frame_cost_figures(t, runs, where):
    sizes = [200, 400, 800, 1600]
    times = {n: to_us(runs["BM_FrameObjects/%d" % n]) for n in sizes
             if "BM_FrameObjects/%d" % n in runs}
    figure = "Frame cost against scene size%s (BM_FrameObjects/200, 400, 800, 1600)" % where
    if times:
        t.add(figure, " / ".join("%.1f" % times[n] if n in times else "-" for n in sizes) + " us",
              "-", "-")
    else:
        t.add(figure, "", "-", None)
    ratios = [times[b] / times[a] for a, b in zip(sizes, sizes[1:]) if a in times and b in times]
    figure = "Frame cost per doubling of the scene%s (worst)" % where
    if ratios:
        t.add(figure, "%.2f (%s)" % (max(ratios), ", ".join("%.2f" % r for r in ratios)),
              "<= 2.0", max(ratios) <= 2.0)
    else:
        t.add(figure, "", "<= 2.0", None)


def save_figures(t, save):
    """The worst frame that saves progress, for each slowness of the disk's fsync."""
    fsyncs = [50, 200, 500]
    worst = {}
    for name, run in benchmarks(save).items():
        for ms in fsyncs:
            if name.startswith("BM_SavingFrame/%d/" % ms) and "worst_ms" in run:
                worst[ms] = run["worst_ms"]
    figure = "The frame that saves progress, fsync taking %s ms (worst frame)" % " / ".join(
        str(ms) for ms in fsyncs)
    if len(worst) == len(fsyncs):
        t.add(figure, " / ".join("%.1f" % worst[ms] for ms in fsyncs) + " ms", "< 33 ms",
              max(worst.values()) < 33.0)
    else:
        t.add(figure, "", "< 33 ms", None)


def startup_figures(t, startup, where):
    """where: "" for a run on every processor, else the processors it was pinned to. Rows for
    the first launch (empty picture cache) and a later one (filled), each against the bare
    window, with the bare window that draws one picture as the driver's floor."""
    first = "Start to first frame of \"mainmenu\" (window, Xvfb), filled cache"
    ratio = "Start to first frame%s, %s: bakeshop / bare SDL window"
    floor = (startup or {}).get("bare_texture", {}).get("bare_ms")
    note = " (floor: a bare window drawing one picture, %.3f)" % (floor / startup["bare_ms"]) \
        if floor else ""
    empty = (startup or {}).get("empty", {}).get("game_ms")
    if not startup:
        if not where:
            t.add(first, "", "< 150 ms", None)
    elif not where:
        t.add(first + ", median of %d" % startup["runs"], "%.1f ms" % startup["game_ms"],
              "< 150 ms", startup["game_ms"] < 150.0)
    for case, game, target in (("empty cache", empty, 1.25),
                               ("filled cache", (startup or {}).get("game_ms"), 1.10)):
        figure = ratio % (where, case)
        if game is None:
            t.add(figure, "", "<= %.2f" % target, None)
            continue
        bare = startup["bare_ms"]
        t.add(figure + " (%.1f / %.1f ms)%s" % (game, bare, note), "%.3f" % (game / bare),
              "<= %.2f" % target, game / bare <= target)


def switch_figures(t, switch, where):
    rows = (switch or {}).get("rows", [])
    warm = [r for r in rows if r.get("kind") == "warm" and "first_frame_ms" in r]
    cold = [r for r in rows if r.get("kind") == "cold" and "full_size_ms" in r]
    if warm:
        worst = max(warm, key=lambda r: r["first_frame_ms"])
        # A first frame cannot cost less than the scene's later frames: their median work is the
        # floor the driver sets for that scene.
        later = worst.get("work_ms", -1.0)
        floor = "; its later frames %.1f ms" % later if later > 0 else ""
        t.add("Scene switch%s, warm: first frame (worst of %d scenes: %s%s)" % (
            where, len(warm), worst["scene"], floor),
              "%.1f ms" % worst["first_frame_ms"], "<= 16.7 ms", worst["first_frame_ms"] <= 16.7)
    else:
        t.add("Scene switch%s, warm: first frame (worst scene)" % where, "", "<= 16.7 ms", None)
    if cold:
        worst = max(cold, key=lambda r: r["full_size_ms"])
        t.add("Scene switch%s, cold: full size (worst of %d scenes: %s)" % (
            where, len(cold), worst["scene"]),
              "%.1f ms" % worst["full_size_ms"], "< 100 ms", worst["full_size_ms"] < 100.0)
    else:
        t.add("Scene switch%s, cold: full size (worst scene)" % where, "", "< 100 ms", None)


def page_figures(t, page, throttled):
    """The page in headless Chromium; throttled: its CPU slowed down four times."""
    where = "Page, CPU slowed 4x" if throttled else "Page"
    first = (page or {}).get("firstFrameMs", {}).get("median")
    frames = (page or {}).get("frames")
    figure = "%s: navigation to the first frame (median)" % where
    target = "< 600 ms" if throttled else "-"
    if first is None:
        t.add(figure, "", target, None)
    else:
        t.add(figure, "%.0f ms" % first, target, first < 600.0 if throttled else "-")
    if not frames:
        t.add("%s: frame times" % where, "", "-", None)
        return
    scenes = "%d frames, worst in \"%s\"" % (frames["count"], frames.get("worstScene", "?"))
    if throttled:
        t.add("Page, CPU slowed 4x: frame median / p99 / worst (%s)" % scenes,
              "%.1f / %.1f / %.1f ms" % (frames["median"], frames["p99"], frames["worst"]),
              "< 12 / < 16.7 / < 50 ms",
              frames["median"] < 12.0 and frames["p99"] < 16.7 and frames["worst"] < 50.0)
    else:
        late = frames["over16_7AfterFirst"]
        t.add("Page: frames over 16.7 ms after a scene's first frame (%s, worst %.1f ms)" % (
            scenes, frames["worst"]), "%d (%d with first frames)" % (late, frames["over16_7"]),
              "0", late == 0)


def moment_figures(t, moments):
    found = {m["level"]: m for m in (moments or {}).get("moments", [])}
    for level in (1, 2, 3):
        m = found.get(level)
        figure = "Busiest moment of level %d: front end / bare SDL frame" % level
        if not m or not m.get("bare_ms"):
            t.add(figure, "", "<= 1.10", None)
            continue
        ratio = m["front_end_ms"] / m["bare_ms"]
        t.add(figure + " (\"%s\" at %.0f s, %d copies)" % (m["scene"], m["seconds"], m["copies"]),
              "%.3f (%.2f / %.2f ms)" % (ratio, m["front_end_ms"], m["bare_ms"]), "<= 1.10",
              ratio <= 1.10)


def memory_figures(t, game, bare):
    mib = 1024.0
    ok = game and game.get("exit") == 0
    what = "Peak memory, whole game in the window (`--demo`, Xvfb)"
    if ok and "--demo" not in game.get("command", []):
        what = "Peak memory, game in the window to its first frame (quick run)"
    if ok:
        peak = game["peak_kib"] / mib
        if "peak_at_seconds" in game:
            what += " (reached at %.1f s" % game["peak_at_seconds"]
            if "resident_after_start_kib" in game:
                what += "; at most %.1f MiB after the first 10 s" % (
                    game["resident_after_start_kib"] / mib)
            what += ")"
        t.add(what, "%.1f MiB" % peak, "< 150 MiB", peak < 150.0)
    else:
        t.add(what, "", "< 150 MiB", None)
    if ok and bare and bare.get("exit") == 0:
        own = (game["peak_kib"] - bare["peak_kib"]) / mib
        t.add("Peak memory our own code adds to a bare SDL window (%.1f MiB)" %
              (bare["peak_kib"] / mib), "%.1f MiB" % own, "< 40 MiB", own < 40.0)
    else:
        t.add("Peak memory our own code adds to a bare SDL window", "", "< 40 MiB", None)


def details(switch, startup, moments):
    out = []
    if startup and startup.get("marks"):
        bare = startup.get("bare_marks", {})
        empty = startup.get("empty", {})
        floor = startup.get("bare_texture", {})
        columns = [("bakeshop, empty cache", empty.get("marks", {}), empty.get("game_ms")),
                   ("bakeshop, filled cache", startup["marks"], startup["game_ms"]),
                   ("bare SDL window", bare, startup["bare_ms"]),
                   ("bare window drawing one picture", floor.get("marks", {}),
                    floor.get("bare_ms"))]
        columns = [c for c in columns if c[2] is not None]
        out += ["", "", "Start-up, medians in ms after the process was spawned:", "",
                "| Step | " + " | ".join(c[0] for c in columns) + " |",
                "|---" * (len(columns) + 1) + "|"]
        for k in startup["marks"]:
            out.append("| %s | " % k + " | ".join(
                "%.1f" % c[1][k] if k in c[1] else "-" for c in columns) + " |")
        out.append("| first frame presented | " + " | ".join("%.1f" % c[2] for c in columns) +
                   " |")
    rows = (switch or {}).get("rows", [])
    if rows:
        out += ["", "", "Scene switch per scene (ms):", "",
                "| Scene | Cold first frame | Cold full size | Warm first frame | Warm full size "
                "| Warm, later frames |",
                "|---|---|---|---|---|---|"]
        by = {(r.get("scene"), r.get("kind")): r for r in rows}

        def cell(scene, kind, key):
            v = by.get((scene, kind), {}).get(key)
            return "%.1f" % v if isinstance(v, (int, float)) else "-"
        names = SCENES + sorted({r.get("scene") for r in rows} - set(SCENES))
        for s in names:
            if (s, "cold") in by or (s, "warm") in by:
                out.append("| %s | %s | %s | %s | %s | %s |" % (
                    s, cell(s, "cold", "first_frame_ms"), cell(s, "cold", "full_size_ms"),
                    cell(s, "warm", "first_frame_ms"), cell(s, "warm", "full_size_ms"),
                    cell(s, "warm", "work_ms")))
    if moments and moments.get("renderer"):
        out.append("\n\nDrawing figures on the %s." % moments["renderer"])
    return "\n".join(out)


def write_doc(path, block):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        text = "# Performance\n"
    section = BEGIN + "\n" + block + "\n" + END
    if BEGIN in text and END in text:
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: section, text,
                      count=1, flags=re.S)
    else:
        text = text.rstrip("\n") + "\n\n" + section + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    args = argv[1:]
    doc = note = None
    if "--doc" in args:
        i = args.index("--doc")
        doc = args[i + 1] if i + 1 < len(args) else None
        del args[i:i + 2]
    if "--note" in args:
        i = args.index("--note")
        note = args[i + 1] if i + 1 < len(args) else None
        del args[i:i + 2]
    if len(args) != 1 or (doc is None and "--doc" in argv):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    folder = args[0]
    engine = load(folder, "engine.json")
    switch = load(folder, "scene_switch.json")
    startup = load(folder, "startup.json")
    moments = load(folder, "moments.json")
    pinned = {n: os.path.join(folder, "cpus%d" % n) for n in (1, 2)}
    where = {1: " on 1 processor", 2: " on 2 processors"}
    t = Table()
    engine_figures(t, engine, load(pinned[1], "engine.json"))
    startup_figures(t, startup, "")
    for n in (2, 1):
        startup_figures(t, load(pinned[n], "startup.json"), where[n])
    switch_figures(t, switch, "")
    switch_figures(t, load(pinned[2], "scene_switch.json"), where[2])
    moment_figures(t, moments)
    memory_figures(t, load(folder, "memory_game.json"), load(folder, "memory_bare.json"))
    save_figures(t, load(folder, "save.json"))
    page_figures(t, load(folder, "page.json"), False)
    page_figures(t, load(folder, "page_throttled.json"), True)
    block = "Measured on " + machine() + "." + ("\n" + note if note else "") + "\n\n" + \
        t.markdown() + details(switch, startup, moments)
    print(block)
    if doc:
        write_doc(doc, block)
        print("\n(written to %s)" % doc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
