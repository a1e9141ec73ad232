#!/usr/bin/env python3
"""Runs every `$ torquel-cli ...` example of README.md and of the manual page
and compares what the tool prints with what they show.

An example's shown output is the lines after its command: in README, the
rest of its indented block, or the Markdown lines (tables, lists) right after
it; in the manual page, the lines up to the next command or the block's end.
A line " ..." stands for lines left out. Blanks are compared folded (the
manual page wraps its long lines), so each shown piece must stand in the
output, in order. An example without a shown output must end with exit
status 0. The files an example names are the suite's fixtures, copied into a
scratch folder under the example's names (FILES below).

Usage: check_examples.py SOURCE_DIR TORQUEL_CLI
"""
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(sys.argv[1])
CLI = str(pathlib.Path(sys.argv[2]).resolve())
OUTPUTS = SOURCE / "tests" / "data" / "outputs"
# The files the examples name, and the fixtures they are.
FILES = {
    "hs-mlr.out": OUTPUTS / "real" / "mplus" / "lavaan-mplus__HS_HS.mean.MLR.observed.out",
    "hs-equal-MLR.txt": OUTPUTS / "hs-equal-MLR.txt",
    "hs-free-MLR.txt": OUTPUTS / "hs-free-MLR.txt",
}
for model in ("configural", "metric", "scalar", "partial", "strict"):
    FILES[f"school-MLR-{model}.txt"] = OUTPUTS / "invariance" / f"school-MLR-{model}.txt"
# A chain file as the manual page's batch example names it: the models of
# README's own chain example.
CHAIN_CSV = ("label,sb,chi,df\nconfigural,80.1,99.9,48\nmetric,95.2,118.7,60\n"
             "scalar,118.4,142.0,72\n")


def readme_examples(text):
    """(command, shown lines) of README's indented `$ torquel-cli` blocks."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.startswith("    $ torquel-cli"):
            i += 1
            continue
        command = line[6:]
        while command.endswith("\\"):
            i += 1
            command = command[:-1] + " " + lines[i].strip()
        i += 1
        shown = []
        while i < len(lines) and lines[i].startswith("    "):
            shown.append(lines[i][4:])
            i += 1
        if not shown:  # Markdown right after the command: a table, a list
            j = i
            while j < len(lines) and lines[j] == "":
                j += 1
            while j < len(lines) and (lines[j].startswith("|") or lines[j].startswith("- ")
                                      or lines[j] == ""):
                shown.append(lines[j])
                j += 1
            i = j
        yield command, shown


def manual_examples(text):
    """(command, shown lines) of the manual page's .nf blocks."""
    block = None
    for line in text.split("\n"):
        if line == ".nf":
            block = []
        elif line == ".fi" and block is not None:
            yield from split_block(block)
            block = None
        elif block is not None:
            block.append(line.replace("\\-", "-").replace("\\e", "\\"))


def split_block(block):
    command, shown = None, []
    for line in block:
        if line.startswith("$ torquel-cli"):
            if command:
                yield command, shown
            command, shown = line[2:], []
        elif command:
            shown.append(line)
    if command:
        yield command, shown


def folded(text):
    return " ".join(text.split())


def check(command, shown, folder):
    args = shlex.split(command)[1:]
    run = subprocess.run([CLI] + args, cwd=folder, capture_output=True, text=True,
                         env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    if not any(line.strip() for line in shown):
        return [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr}"]
    output = folded(run.stdout)
    pieces, piece = [], []
    for line in shown:
        if line.strip() == "...":
            pieces.append(folded("\n".join(piece)))
            piece = []
        else:
            piece.append(line)
    pieces.append(folded("\n".join(piece)))
    faults, at = [], 0
    for piece in pieces:
        if not piece:
            continue
        found = output.find(piece, at)
        if found < 0:
            faults.append(f"not printed (or not in this order): {piece[:200]}")
        else:
            at = found + len(piece)
    return faults


def main():
    folder = pathlib.Path(tempfile.mkdtemp(prefix="torquel-examples-"))
    try:
        for name, fixture in FILES.items():
            shutil.copy(fixture, folder / name)
        (folder / "invariance.csv").write_text(CHAIN_CSV)
        examples = [("README.md", e) for e in
                    readme_examples((SOURCE / "README.md").read_text(encoding="utf-8"))]
        examples += [("torquel-cli.1", e) for e in manual_examples(
            (SOURCE / "docs" / "torquel-cli.1.in").read_text(encoding="utf-8"))]
        failed = 0
        for where, (command, shown) in examples:
            faults = check(command, shown, folder)
            print(("FAIL " if faults else "ok   ") + f"{where}: {command}")
            for fault in faults:
                print("     " + fault)
            failed += 1 if faults else 0
        print(f"{len(examples) - failed} passed, {failed} failed")
        return 1 if failed or not examples else 0
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    sys.exit(main())
