#!/usr/bin/env python3
"""Writes psalter.txt, the package source of "The Psalter for the Day".

The Psalms read through every month at Morning and Evening Prayer, as the Book of Common Prayer
(1662) appoints them: thirty days of psalms; on the 31st of a month the psalms of the 30th are
read again, and February reads only to its 28th day, so that every month begins again at
Psalm 1. (A package has no day for 29 February of its own: it shares 22 December's.)

Usage: generate_psalter.py [OUTPUT]          write the source (standard output when none is given)
       generate_psalter.py --check FILE      exit 1 when FILE is not what this script writes
"""
import sys

from generated_source import write_or_check

# Day of the month: (Morning Prayer, Evening Prayer).
COURSE = [
    ("1-5", "6-8"), ("9-11", "12-14"), ("15-17", "18"), ("19-21", "22-23"), ("24-26", "27-29"),
    ("30-31", "32-34"), ("35-36", "37"), ("38-40", "41-43"), ("44-46", "47-49"),
    ("50-52", "53-55"), ("56-58", "59-61"), ("62-64", "65-67"), ("68", "69-70"), ("71-72", "73-74"),
    ("75-77", "78"), ("79-81", "82-85"), ("86-88", "89"), ("90-92", "93-94"), ("95-97", "98-101"),
    ("102-103", "104"), ("105", "106"), ("107", "108-109"), ("110-113", "114-115"),
    ("116-118", "119:1-32"), ("119:33-72", "119:73-104"), ("119:105-144", "119:145-176"),
    ("120-125", "126-131"), ("132-135", "136-138"), ("139-141", "142-143"), ("144-146", "147-150"),
]
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def portion(psalms):
    """'Psalms 1 to 5', 'Psalm 18', 'Psalm 119, verses 1 to 32'."""
    if ":" in psalms:
        number, verses = psalms.split(":")
        low, high = verses.split("-")
        return f"Psalm {number}, verses {low} to {high}"
    if "-" in psalms:
        low, high = psalms.split("-")
        return f"Psalms {low} to {high}"
    return f"Psalm {psalms}"


def entry(day_of_month):
    course_day = min(day_of_month, 30)
    morning, evening = COURSE[course_day - 1]
    note = ", with the 30th day's psalms again" if day_of_month == 31 else ""
    return (f"Morning Prayer: {portion(morning)}. Evening Prayer: {portion(evening)}."
            f"|Day {day_of_month} of the month{note}")


def entries():
    days = [entry(day) for days_in_month in MONTH_DAYS for day in range(1, days_in_month + 1)]
    assert len(days) == 365
    # Day 365 is only reached by stepping past 31 December: it repeats that day. 29 February
    # shares day 355 with 22 December, so it reads the 22nd day's psalms.
    return days + [days[-1]]


def source():
    lines = [
        "# The Psalter for the Day: written by generate_psalter.py; edit that, not this.",
        "kind 0",
        'marker "|"',
        'title "The Psalter for the Day"',
        'description "The Psalms read through every month at Morning and Evening Prayer, '
        'as the Book of Common Prayer (1662) appoints them."',
    ]
    lines += [f'day {d} "{text}"' for d, text in enumerate(entries())]
    return "\n".join(lines) + "\n"


def main(argv):
    return write_or_check(argv, source, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
