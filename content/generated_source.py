"""What the generators of package sources share: writing the source, or checking a written one."""
import sys
from pathlib import Path


def write_or_check(argv, text, usage):
    """[OUTPUT] writes text there (standard output when none is given); --check FILE exits 1
    when FILE is not text. Anything else prints usage and exits 2."""
    script = Path(argv[0]).name
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != text:
                print(f"{argv[2]} is out of date: run {script} {argv[2]}", file=sys.stderr)
                return 1
        return 0
    if len(argv) == 2:
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    if len(argv) == 1:
        sys.stdout.write(text)
        return 0
    print(usage, file=sys.stderr)
    return 2
