#!/usr/bin/env python3
"""Writes proverbs.txt, the package source of "Proverb for the Day (KJV)".

A saying of Solomon (Proverbs 10:1 to 22:16, King James Version, public domain) for every day,
with its reference, and a short note after the '~' that Lampstep shows in italics. The notes are
ours, in proverb-notes.txt: one line a day, "CHAPTER:VERSE note". The verses come from the SWORD
module of the King James Version through diatheke (Debian: apt-get install diatheke
sword-text-kjv); the build itself needs neither, the written source is committed.

Usage: generate_proverbs.py [OUTPUT]          write the source (standard output when none is given)
       generate_proverbs.py --check FILE      exit 1 when FILE is not what this script writes
"""
import re
import subprocess
import sys
from pathlib import Path

from generated_source import write_or_check

MODULE = "engKJV2006eb"
HERE = Path(__file__).resolve().parent
DAYS = 366
CHUNK_MAX = 255  # one chunk a day


def verses():
    """Every verse of Proverbs 10:1 to 22:16, by "chapter:verse"."""
    out = subprocess.run(["diatheke", "-b", MODULE, "-f", "plain", "-k", "Proverbs 10:1-22:16"],
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for match in re.finditer(r"^Proverbs (\d+:\d+): (.*?)\s*$", out, re.M):
        text = re.sub(r"\s+", " ", match.group(2))
        # The first verse opens with the collection's heading.
        found[match.group(1)] = text.removeprefix("The proverbs of Solomon. ")
    return found


def source():
    """The package source: a proverb and its note for every day."""
    text_of = verses()
    notes = [line.split(" ", 1) for line in (HERE / "proverb-notes.txt").read_text(encoding="utf-8").splitlines()
             if line and not line.startswith("#")]
    if len(notes) != DAYS:
        raise SystemExit(f"proverb-notes.txt has {len(notes)} notes, not {DAYS}")
    lines = [
        "# Proverb for the Day: written by generate_proverbs.py from proverb-notes.txt; edit those.",
        "kind 0",
        'marker "~"',
        'title "Proverb for the Day (KJV)"',
        'description "A saying of Solomon from the King James Bible for every day, with a short note."',
    ]
    for day, (reference, note) in enumerate(notes):
        if reference not in text_of:
            raise SystemExit(f"day {day}: no verse Proverbs {reference}")
        entry = f"{text_of[reference]} (Proverbs {reference})~{note}"
        if "~" in note or len(entry.encode("cp1252")) > CHUNK_MAX:
            raise SystemExit(f"day {day}: Proverbs {reference} does not fit one chunk with its note")
        lines.append('day {} "{}"'.format(day, entry.replace("\\", "\\\\").replace('"', '\\"')))
    return "\n".join(lines) + "\n"


def main(argv):
    return write_or_check(argv, source, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
