#!/usr/bin/env python3
"""Writes shared_counts.tsv: for every pair of the shared data, the counts that the replay shows
in "Linear Pushes" (lblInLine), "Box Changes" (lblChanges) and "Pushing Sessions" (lblSteps).

Made once with
    python3 tests/core/data/shared_counts.py ../shared/data > tests/core/data/shared_counts.tsv
from the project's root, and kept: the shared-data test compares the replay with this file, so
it must never be made by the checker itself. This program replays each pair on its own, with
its own board and its own idea of a box: every box carries a number from the start, so "the box
pushed last" is a number here, not a square.

The counts, as the checker defines them:
- a run of pushes is a longest row of pushes of one box with no move between them; it ends at a
  move, at a push of another box, or where the replay ends with it open; Linear Pushes counts
  runs;
- Box Changes counts the pushes of a box other than the box of the push before (moves between
  do not matter); the first push counts;
- Pushing Sessions counts the pushes that come first or right after a move.

Positions are 16-bit: a solution of more than 32,766 letters replays its first 32,766 and ends at
the next one, an error that ends the open run of pushes as the end of the text would. Every pair
is checked as it is replayed: a letter that is not a legal move or push in the case it is
written in, or a pair that the letters do not solve, stops the program.
"""

import sys
from pathlib import Path

LAST_REPLAYED = 32766
STEPS = {"u": (-1, 0), "d": (1, 0), "l": (0, -1), "r": (0, 1)}


def read_level(text):
    walls, goals, boxes, man = set(), set(), {}, None
    for row, line in enumerate(text.replace("\r\n", "\n").split("\n")):
        for col, symbol in enumerate(line):
            square = (row, col)
            if symbol not in "#.$*@+ ":
                raise ValueError(f"symbol {symbol!r} at {square}")
            if symbol == "#":
                walls.add(square)
            if symbol in ".*+":
                goals.add(square)
            if symbol in "$*":
                boxes[square] = len(boxes)  # the box's number
            if symbol in "@+":
                if man is not None:
                    raise ValueError("two sokobans")
                man = square
    # Squares beyond the lines act as walls; a valid pair never reaches one.
    lines = text.replace("\r\n", "\n").split("\n")
    inside = {(r, c) for r, line in enumerate(lines) for c in range(len(line))}
    return walls, goals, boxes, man, inside


def counts(level_text, solution_text):
    walls, goals, boxes, man, inside = read_level(level_text)
    letters = solution_text.rstrip("\r\n")

    def free(square):
        return square in inside and square not in walls and square not in boxes

    runs = changes = sessions = pushes = 0
    last_box = None  # the number of the box pushed last
    run_open = False
    after_push = False
    replayed = 0
    # The first letter replays even on a level whose boxes all start on goals: the replay asks
    # whether the level is solved only after a step.
    for letter in letters[:LAST_REPLAYED]:
        d_row, d_col = STEPS[letter.lower()]
        ahead = (man[0] + d_row, man[1] + d_col)
        if ahead in boxes:
            behind = (ahead[0] + d_row, ahead[1] + d_col)
            if not letter.isupper() or not free(behind):
                raise ValueError(f"letter {replayed + 1} {letter!r} is no push")
            box = boxes.pop(ahead)
            boxes[behind] = box
            pushes += 1
            if not after_push:
                sessions += 1
            if box != last_box:
                changes += 1
                if run_open:
                    runs += 1
            run_open = True
            last_box = box
            after_push = True
        else:
            if not letter.islower() or not free(ahead):
                raise ValueError(f"letter {replayed + 1} {letter!r} is no move")
            if run_open:
                runs += 1
            run_open = False
            after_push = False
        man = ahead
        replayed += 1
        if set(boxes) <= goals:
            break
    if run_open:
        runs += 1
    if len(letters) <= LAST_REPLAYED and not (set(boxes) <= goals and replayed == len(letters)):
        raise ValueError("the letters do not end solved")
    return runs, changes, sessions, pushes, replayed


def main():
    data = Path(sys.argv[1])
    rows = (data / "index.tsv").read_text().splitlines()
    header = rows[0].split("\t")
    print("name\tlinear_pushes\tbox_changes\tpushing_sessions")
    for row in rows[1:]:
        fields = dict(zip(header, row.split("\t")))
        name = fields["name"]
        stem = data / "pairs" / name
        level = stem.with_name(stem.name + ".xsb").read_text()
        solution = stem.with_name(stem.name + ".lurd").read_text()
        runs, changes, sessions, pushes, replayed = counts(level, solution)
        # The index's own figures, where the whole solution replays: a check of this program.
        if int(fields["letters"]) <= LAST_REPLAYED:
            assert replayed == int(fields["letters"]), name
            assert pushes == int(fields["pushes"]), name
        print(f"{name}\t{runs}\t{changes}\t{sessions}")


if __name__ == "__main__":
    main()
