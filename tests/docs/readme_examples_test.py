#!/usr/bin/python3
"""The README's checker examples run as a reader pastes them, and print what the README shows.

Every fenced block of README.md that holds a shell session (lines "$ COMMAND", each followed by
its output) is taken from the README itself: each command runs in bash from the project's top
folder, as the README says, with the checker under test first on the PATH, and what it prints,
standard output and standard error as a terminal shows them, must be the block's output line for
line. So an example whose output the README no longer tells truly fails here.

Usage: readme_examples_test.py PUSHTALLY_CHECK [README]
"""

import difflib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROMPT = "$ "


def sessions(markdown):
    """(line number, command, expected output) for each "$ " line of a fenced block."""
    examples = []
    inside = False
    current = None  # the output lines of the block's last command
    for number, line in enumerate(markdown.split("\n"), start=1):
        if re.match(r"^\s*```", line):
            inside = not inside
            current = None
        elif inside and line.startswith(PROMPT):
            current = []
            examples.append((number, line[len(PROMPT):], current))
        elif current is not None:
            current.append(line)
    return examples


def main():
    checker = os.path.abspath(sys.argv[1])
    readme = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "README.md")
    with open(readme, encoding="utf-8") as file:
        examples = sessions(file.read())
    if not examples:
        sys.exit("FAIL: no \"$ pushtally-check\" examples found in %s" % readme)
    env = dict(os.environ, PATH=os.path.dirname(checker) + os.pathsep + os.environ["PATH"],
               LC_ALL="C.UTF-8")
    failures = 0
    for number, command, expected in examples:
        run = subprocess.run(["bash", "-c", command], cwd=ROOT, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=60)
        printed = run.stdout.split("\n")
        if printed and printed[-1] == "":
            printed.pop()
        if printed == expected:
            print("ok   %s:%d  %s" % (os.path.basename(readme), number, command))
            continue
        failures += 1
        print("FAIL %s:%d  %s\n  prints other than the README shows:" % (readme, number, command))
        for line in difflib.unified_diff(expected, printed, "README.md", "printed", lineterm=""):
            print("  " + line)
    if failures:
        sys.exit("FAIL: %d of %d README examples print other than README.md shows"
                 % (failures, len(examples)))
    print("all %d README examples print what README.md shows" % len(examples))


if __name__ == "__main__":
    main()
