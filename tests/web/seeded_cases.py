#!/usr/bin/env python3
"""Seeded cases for the web page's core interface (tests/web/WebCases.cpp):
every printable key, entry texts around the six-character limit, and
computations whose entries are valid, near the checks' edges, or rejected."""
import random
import sys


def number(rng):
    """An entry text as a researcher types it: 1 to 6 characters."""
    kind = rng.random()
    if kind < 0.6:
        value = rng.uniform(0.5, 999.0)
        text = f"{value:.{rng.randint(0, 3)}f}"
    elif kind < 0.8:
        text = str(rng.randint(1, 999999))
    elif kind < 0.9:
        text = rng.choice(["", "-", ".", "0", "-5", "1.2.3", "1 2", "x", "1e3", "0.0001"])
    else:
        text = "".join(rng.choice("0123456789.- ") for _ in range(rng.randint(1, 6)))
    return text[:6]


def model_pair(rng):
    """Six entries: mostly a valid pair of nested models."""
    df1 = rng.randint(1, 60)
    df0 = df1 + rng.randint(1, 12)
    sb1 = rng.uniform(df1 * 0.7, df1 * 2.0)
    sb0 = sb1 + rng.uniform(0.1, 80.0)
    chi1 = sb1 * rng.uniform(1.0, 1.6)
    chi0 = chi1 + rng.uniform(0.1, 90.0)
    texts = [f"{v:.{rng.randint(0, 3)}f}"[:6] for v in (sb0, chi0)] + [str(df0)]
    texts += [f"{v:.{rng.randint(0, 3)}f}"[:6] for v in (sb1, chi1)] + [str(df1)]
    if rng.random() < 0.25:
        texts[rng.randrange(6)] = number(rng)
    return texts


def main():
    rng = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else 20261214)
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
    out = sys.stdout
    for code in range(0x20, 0x7F):
        out.write(f"key\t{chr(code)}\n")
    for key in ("\u00e9", "\u4e2d", "\b", "\r"):
        out.write(f"key\t{key}\n")
    for text in ("123456", "1234567", "12.3456", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", ""):
        out.write(f"text\t{text}\n")
    # Run-time errors, each thrown by the core and caught: a zero scaling
    # factor of the difference, a value past the doubles, a df past 2^63.
    for texts in (["10", "40", "4", "4", "32", "2"], ["9" * 400, "50", "10", "20", "24", "8"],
                  ["40", "50", "1" + "0" * 19, "20", "24", "8"]):
        out.write("compute\t" + "\t".join(texts) + "\t\n")
    for _ in range(cases):
        texts = model_pair(rng)
        notes = rng.choice(["", "configural vs metric", "a|two-line note", "MLR, N = 301"])
        out.write("compute\t" + "\t".join(texts) + "\t" + notes + "\n")


if __name__ == "__main__":
    main()
