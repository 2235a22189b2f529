"""What the generators of package sources share: reading their arguments, then writing the source
or checking a written one."""
import sys
from pathlib import Path


def write_or_check(argv, make_text, usage):
    """[OUTPUT] writes the text make_text() gives there (standard output when none is given);
    --check FILE exits 1 when FILE is not that text. Anything else prints usage and exits 2,
    before make_text runs (it may ask SWORD for every verse)."""
    script = Path(argv[0]).name
    checking = len(argv) == 3 and argv[1] == "--check"
    if not (checking or len(argv) == 1 or (len(argv) == 2 and not argv[1].startswith("-"))):
        print(usage, file=sys.stderr)
        return 2
    text = make_text()
    if checking:
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != text:
                print(f"{argv[2]} is out of date: run {script} {argv[2]}", file=sys.stderr)
                return 1
        return 0
    if len(argv) == 2:
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    sys.stdout.write(text)
    return 0
