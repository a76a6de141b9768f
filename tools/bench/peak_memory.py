#!/usr/bin/env python3
"""Runs a program and writes its peak resident memory (the kernel's ru_maxrss of the child, the
same figure as VmHWM in /proc/PID/status at its exit) to a JSON file.

    peak_memory.py OUT.json -- PROGRAM [ARGS...]

The program's own output goes to stderr so that a caller's stdout stays readable. Exits with the
program's exit code; the JSON also holds it, and the wall time of the run. Where /proc is there,
the child's memory is also looked at ten times a second: the JSON then says when the peak was
reached ("peak_at_seconds") and the most the child held resident from 10 s after its start on
("resident_after_start_kib"), so a peak at the start can be told from one while it plays.
"""
import json
import os
import subprocess
import sys
import threading
import time

SETTLED_SECONDS = 10.0


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1])
    except (OSError, ValueError, IndexError):
        pass
    return None


def watch(pid, began, seen, stop):
    """Keeps in `seen` when VmHWM last grew and the largest VmRSS after SETTLED_SECONDS."""
    last_peak = 0
    while not stop.wait(0.1):
        peak, resident = status_kib(pid, "VmHWM:"), status_kib(pid, "VmRSS:")
        if peak is None or resident is None:
            continue
        at = time.monotonic() - began
        if peak > last_peak:
            last_peak = peak
            seen["peak_at_seconds"] = round(at, 1)
        if at >= SETTLED_SECONDS:
            seen["resident_after_start_kib"] = max(seen.get("resident_after_start_kib", 0),
                                                   resident)


def main(argv):
    if len(argv) < 4 or argv[2] != "--":
        print("usage: peak_memory.py OUT.json -- PROGRAM [ARGS...]", file=sys.stderr)
        return 2
    out, command = argv[1], argv[3:]
    began = time.monotonic()
    try:
        child = subprocess.Popen(command, stdout=sys.stderr)
    except OSError as e:
        print(f"peak_memory.py: cannot run {command[0]}: {e}", file=sys.stderr)
        return 2
    seen, stop = {}, threading.Event()
    watcher = threading.Thread(target=watch, args=(child.pid, began, seen, stop), daemon=True)
    watcher.start()
    _, status, usage = os.wait4(child.pid, 0)
    stop.set()
    watcher.join()
    child.returncode = os.waitstatus_to_exitcode(status)
    result = {
        "command": command,
        "exit": child.returncode,
        "peak_kib": usage.ru_maxrss,
        "seconds": round(time.monotonic() - began, 2),
    }
    result.update(seen)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(result, f)
        f.write("\n")
    when = f", reached at {seen['peak_at_seconds']} s" if "peak_at_seconds" in seen else ""
    print(f"{os.path.basename(command[0])}: peak memory {usage.ru_maxrss / 1024:.1f} MiB{when} "
          f"(exit {child.returncode}, {result['seconds']} s)")
    return child.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
