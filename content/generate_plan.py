#!/usr/bin/env python3
"""Writes plan.txt, the package source of the "Through the Bible (KJV)" reading plan.

The whole Bible in 365 days. Mornings read the Old Testament in order, leaving out the Psalms;
evenings read the New Testament with the Psalms woven in, so that each evening has at least one
chapter. Each day's entry is one line, "Morning: Genesis 1-2 / Evening: Matthew 1", which the
Links menu cuts into its two references, so neither reference may pass 39 characters.

Usage: generate_plan.py [OUTPUT]          write the source (standard output when none is given)
       generate_plan.py --check FILE      exit 1 when FILE is not what this script writes
"""
import sys

from generated_source import write_or_check

OLD_TESTAMENT = [
    ("Genesis", 50), ("Exodus", 40), ("Leviticus", 27), ("Numbers", 36), ("Deuteronomy", 34),
    ("Joshua", 24), ("Judges", 21), ("Ruth", 4), ("1 Samuel", 31), ("2 Samuel", 24),
    ("1 Kings", 22), ("2 Kings", 25), ("1 Chronicles", 29), ("2 Chronicles", 36), ("Ezra", 10),
    ("Nehemiah", 13), ("Esther", 10), ("Job", 42), ("Psalms", 150), ("Proverbs", 31),
    ("Ecclesiastes", 12), ("Song of Solomon", 8), ("Isaiah", 66), ("Jeremiah", 52),
    ("Lamentations", 5), ("Ezekiel", 48), ("Daniel", 12), ("Hosea", 14), ("Joel", 3), ("Amos", 9),
    ("Obadiah", 1), ("Jonah", 4), ("Micah", 7), ("Nahum", 3), ("Habakkuk", 3), ("Zephaniah", 3),
    ("Haggai", 2), ("Zechariah", 14), ("Malachi", 4),
]
NEW_TESTAMENT = [
    ("Matthew", 28), ("Mark", 16), ("Luke", 24), ("John", 21), ("Acts", 28), ("Romans", 16),
    ("1 Corinthians", 16), ("2 Corinthians", 13), ("Galatians", 6), ("Ephesians", 6),
    ("Philippians", 4), ("Colossians", 4), ("1 Thessalonians", 5), ("2 Thessalonians", 3),
    ("1 Timothy", 6), ("2 Timothy", 4), ("Titus", 3), ("Philemon", 1), ("Hebrews", 13),
    ("James", 5), ("1 Peter", 5), ("2 Peter", 3), ("1 John", 5), ("2 John", 1), ("3 John", 1),
    ("Jude", 1), ("Revelation", 22),
]
PLAN_DAYS = 365
PACKAGE_DAYS = 366
REFERENCE_MAX = 39  # the longest reference the Links menu sends

CHAPTER_COUNTS = {name: count for name, count in OLD_TESTAMENT + NEW_TESTAMENT}
assert sum(c for _, c in OLD_TESTAMENT) == 929 and sum(c for _, c in NEW_TESTAMENT) == 260


def chapters(books):
    return [(name, n) for name, count in books for n in range(1, count + 1)]


def share(items, days):
    """Splits items into `days` consecutive runs whose lengths differ by at most one."""
    return [items[d * len(items) // days:(d + 1) * len(items) // days] for d in range(days)]


def woven(first, second):
    """Merges two reading orders so that each advances evenly through the year."""
    keyed = [((i + 0.5) / len(first), 0, c) for i, c in enumerate(first)]
    keyed += [((i + 0.5) / len(second), 1, c) for i, c in enumerate(second)]
    return [c for _, _, c in sorted(keyed)]


def reference(run):
    """'Genesis 1-3', 'Genesis 50; Exodus 1', 'Psalm 23', 'Jude'."""
    parts, i = [], 0
    while i < len(run):
        book, low = run[i]
        high = low
        while i + 1 < len(run) and run[i + 1][0] == book and run[i + 1][1] == high + 1:
            i += 1
            high = run[i][1]
        i += 1
        name = "Psalm" if book == "Psalms" and low == high else book
        if CHAPTER_COUNTS[book] == 1:
            parts.append(name)
        elif low == high:
            parts.append(f"{name} {low}")
        else:
            parts.append(f"{name} {low}-{high}")
    return "; ".join(parts)


def plan_entries():
    morning_books = [b for b in OLD_TESTAMENT if b[0] != "Psalms"]
    psalms = [b for b in OLD_TESTAMENT if b[0] == "Psalms"]
    mornings = share(chapters(morning_books), PLAN_DAYS)
    evenings = share(woven(chapters(NEW_TESTAMENT), chapters(psalms)), PLAN_DAYS)
    entries = []
    for morning, evening in zip(mornings, evenings):
        assert morning and evening
        m, e = reference(morning), reference(evening)
        assert len(m) <= REFERENCE_MAX and len(e) <= REFERENCE_MAX, (m, e)
        entries.append(f"Morning: {m} / Evening: {e}")
    # The reader never reaches the last day of the package; it repeats the last plan day.
    entries.append(entries[-1])
    return entries


def source():
    lines = [
        "# The Through the Bible reading plan: written by generate_plan.py; edit that, not this.",
        "kind 0",
        "marker none",
        'title "Through the Bible (KJV)"',
        'description "The whole King James Bible in a year: the Old Testament in the mornings, '
        'the New Testament and the Psalms in the evenings, from the start date you set."',
    ]
    lines += [f'day {d} "{text}"' for d, text in enumerate(plan_entries())]
    assert len(lines) == 5 + PACKAGE_DAYS
    return "\n".join(lines) + "\n"


def main(argv):
    return write_or_check(argv, source, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
