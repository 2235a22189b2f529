#!/usr/bin/env python3
"""Writes web-verses.txt, the package source of "Verse for the Day (World English Bible)".

Each day has the same verse as verses.txt, the King James package, in the World English Bible
(public domain). The text comes from the SWORD module of the World English Bible through
diatheke (Debian: apt-get install diatheke sword-text-web); the build itself needs neither, the
written source is committed.

Usage: generate_web_verses.py [OUTPUT]          write the source (standard output when none is given)
       generate_web_verses.py --check FILE      exit 1 when FILE is not what this script writes
"""
import html
import re
import subprocess
import sys
from pathlib import Path

from generated_source import write_or_check

MODULE = "engWEB2015eb"
HERE = Path(__file__).resolve().parent
DAY = re.compile(r'^day (\d+) "(.*)-([^-"]+)"$')
CHUNK_MAX = 255  # one chunk a day: the Links menu searches only the first node


def verse(reference):
    """The verse's text, without the module's headings, markup and line breaks."""
    out = subprocess.run(["diatheke", "-b", MODULE, "-f", "OSIS", "-k", reference],
                         check=True, capture_output=True, text=True).stdout
    # "HEADING  Book C:V: text" and a last line "(module)".
    body = out.rsplit("\n(" + MODULE + ")", 1)[0]
    match = re.search(r"(?:^|\s)(?:I{1,3} )?[A-Z][A-Za-z ]*? \d+:\d+: (.*)$", body, re.S)
    if not match:
        raise SystemExit(f"diatheke gave no verse for {reference}: {out!r}")
    # The last verse of the module is followed by its glossary, after a long run of blanks.
    text = re.split(r"\s{8,}", match.group(1))[0]
    # Every tag may stand where the module's source broke a line, so each becomes a blank, and
    # the blanks that this puts before punctuation or after an opening quote are taken out again.
    text = re.sub(r"<note.*?</note>", "", text, flags=re.S)
    text = re.sub(r"<[^>]+>", " ", text)
    text = html.unescape(text)
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r" ([,;:.?!”’)])", r"\1", text)
    text = re.sub(r"([“‘(]) ", r"\1", text)
    # A verse that goes on in the next one says so.
    if text[-1] not in ".?!;:”’)":
        text = text.rstrip(",") + "…"
    return text


def source():
    """The package source: the verse of every day with its reference."""
    lines = [
        "# Verse for the Day in the World English Bible: the verses of verses.txt, written by",
        "# generate_web_verses.py; edit that, not this. The reference follows the last '-'.",
        "kind 0",
        'marker "-"',
        'title "Verse for the Day (World English Bible)"',
        'description "The verse of the day in the World English Bible, a modern public domain '
        'translation, with its reference."',
    ]
    for line in (HERE / "verses.txt").read_text(encoding="utf-8").splitlines():
        match = DAY.match(line)
        if not match:
            continue
        day, reference = match.group(1), match.group(3)
        text = verse(reference).replace("\\", "\\\\").replace('"', '\\"')
        entry = f"{text}-{reference}"
        if len(entry.encode("cp1252")) > CHUNK_MAX:
            raise SystemExit(f"day {day}: {reference} is longer than one chunk")
        lines.append(f'day {day} "{entry}"')
    return "\n".join(lines) + "\n"


def main(argv):
    return write_or_check(argv, source, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
