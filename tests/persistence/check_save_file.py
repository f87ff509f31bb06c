#!/usr/bin/env python3
"""Reads a saved-data file with Python's own json module: the file must be one compact JSON
object of printable ASCII, one member per saved asset in list order, each a string holding the
asset's compact JSON text, escaped exactly as json.dumps escapes."""
import json
import math
import struct
import subprocess
import sys
import tempfile
from pathlib import Path


def float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def same(found, want):
    """Equal values, floats compared as the 32-bit floats the game keeps."""
    if isinstance(want, bool) or isinstance(found, bool):
        return type(found) is type(want) and found == want
    if isinstance(want, float) or isinstance(found, float):
        return isinstance(found, (int, float)) and float32(found) == float32(want)
    if isinstance(want, dict):
        return isinstance(found, dict) and list(found) == list(want) and all(same(found[k], want[k]) for k in want)
    return found == want


def main():
    writer = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([writer, tmp], check=True)
        raw = (Path(tmp) / "data.pv").read_bytes()
        expected = json.loads((Path(tmp) / "expected.json").read_text(encoding="utf-8"))

    bad = [b for b in raw if not 32 <= b <= 126]
    if bad:
        failures.append(f"bytes outside printable ASCII: {bad[:10]}")
    text = raw.decode("ascii", errors="replace")
    document = json.loads(text)
    if not isinstance(document, dict):
        failures.append("the file is not a JSON object")
        document = {}

    # Compact, with json.dumps's escaping (lower-case \u escapes, surrogate pairs, DEL escaped).
    if json.dumps(document, separators=(",", ":")) != text:
        failures.append(f"not the compact form:\n  file: {text}\n  want: {json.dumps(document, separators=(',', ':'))}")

    names = [name for name, _ in expected]
    if list(document) != names:
        failures.append(f"members {list(document)!r}, expected {names!r}")
    for name, want in expected:
        member = document.get(name)
        if not isinstance(member, str):
            failures.append(f"{name!r}: value is not a string: {member!r}")
            continue
        inner = json.loads(member)
        if not same(inner, want):
            failures.append(f"{name!r}: holds {inner!r}, expected {want!r}")
        if json.dumps(inner, separators=(",", ":")) != member:
            failures.append(f"{name!r}: text {member!r} is not the compact form")
        for value in (inner.get("val"),) if isinstance(inner, dict) else ():
            if isinstance(value, float) and not math.isfinite(value):
                failures.append(f"{name!r}: not a finite number")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"ok: {len(expected)} members read back by Python's json module")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
