#!/usr/bin/env python3
"""Runs a program and writes its peak resident memory (the kernel's ru_maxrss of the child, the
same figure as VmHWM in /proc/PID/status at its exit) to a JSON file.

    peak_memory.py OUT.json -- PROGRAM [ARGS...]

The program's own output goes to stderr so that a caller's stdout stays readable. Exits with the
program's exit code; the JSON also holds it, and the wall time of the run.
"""
import json
import os
import subprocess
import sys
import time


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
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    result = {
        "command": command,
        "exit": child.returncode,
        "peak_kib": usage.ru_maxrss,
        "seconds": round(time.monotonic() - began, 2),
    }
    with open(out, "w", encoding="utf-8") as f:
        json.dump(result, f)
        f.write("\n")
    print(f"{os.path.basename(command[0])}: peak memory {usage.ru_maxrss / 1024:.1f} MiB "
          f"(exit {child.returncode}, {result['seconds']} s)")
    return child.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
