#!/usr/bin/env python3
"""The README's walk-through, its lines taken from the README as written, run as a script by
scripts/run.sh on the programs of this build: every line must run (a failing line fails the
script), and the order searched for must be opened. With --show, prints what the run wrote."""

import os
import subprocess
import sys
import tempfile

SOURCE, BUILD = sys.argv[1], sys.argv[2]
MARKER = "<!-- walk-through:"
# Only guards against a hang: the application and the service answer in milliseconds.
HANG_BOUND = 120


def walkthrough_lines():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        text = readme.read().split("\n")
    start = next(i for i, line in enumerate(text) if line.startswith(MARKER)) + 1
    lines = []
    for line in text[start:]:
        if not line.strip() and not lines:
            continue
        if not line.startswith("    "):
            break
        lines.append(line[4:])
    return lines


def main():
    lines = walkthrough_lines()
    if not lines:
        print("no walk-through in the README")
        return 1
    with tempfile.TemporaryDirectory(prefix="qvreadme-") as home:
        script = os.path.join(home, "walkthrough.txt")
        with open(script, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        run = subprocess.run(
            ["bash", os.path.join(SOURCE, "scripts/run.sh"), "--home", home, "--script", script],
            env=dict(os.environ, QV_BUILD_DIR=BUILD), stdin=subprocess.DEVNULL,
            capture_output=True, timeout=HANG_BOUND)
    output = run.stdout.decode(errors="replace")
    errors = run.stderr.decode(errors="replace")
    if "--show" in sys.argv:
        print("$ scripts/run.sh --script walkthrough.txt   # the README's lines:")
        print("\n".join("  " + line for line in lines))
        print(errors + output)
    problems = []
    if run.returncode != 0:
        problems.append(f"the script ended with status {run.returncode}")
    # A script prints what its commands say (each waitfor holding, or the script fails there).
    if "tapped row 0:" not in output:
        problems.append("the order searched for was not opened")
    if "tap <outlet | #tag | shown text>" not in output:
        problems.append("help tap did not answer with tap's line")
    if problems:
        print("; ".join(problems) + "\n" + errors + output[-4000:])
        return 1
    print(f"ok: the README's {len(lines)} walk-through lines ran")
    return 0


if __name__ == "__main__":
    sys.exit(main())
