#!/usr/bin/env python3
"""The window's results as a screen reader reads them, over AT-SPI.

Run inside a session bus of its own with a display of its own (dbus-run-session, xvfb-run): it
starts the window with Qt's AT-SPI bridge on, types a level and a solution through the areas'
editable text, presses "Analyse" through its action, and reads the counts by their names, as a
screen reader does. The status that sums the run up is announced once, not at each step of the
paced replay. Usage: atspi_results_test.py PUSHTALLY
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LEVEL = "#######\n#@$ . #\n#     #\n# $ . #\n#######\n"
SOLUTION = "RRdlldRR"


def pump(seconds):
    """Lets events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    sys.exit(f"FAIL: {what} did not come within {seconds} s")


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "pushtally":
            return app
    return None


def named(app, role, name):
    for node in descendants(app):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def names(app, role):
    return [node.get_name() for node in descendants(app) if node.get_role() == role]


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    window = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the window on the bus", application)
        frame = wait_for("the window's frame",
                         lambda: next((c for c in descendants(app)
                                       if c.get_role() == Atspi.Role.FRAME), None))
        assert frame.get_name().startswith("Pushtally"), frame.get_name()

        level = wait_for("the level area", lambda: named(app, Atspi.Role.TEXT, "Level"))
        level.set_text_contents(LEVEL)
        solution = next(node for node in descendants(app)
                        if node.get_role() == Atspi.Role.TEXT
                        and node.get_name().startswith("Solution in LuRd format"))
        solution.set_text_contents(SOLUTION)
        slow_down = named(app, Atspi.Role.TEXT, "w/ slow down factor =")
        slow_down.set_text_contents("5")

        announced = []

        def on_name(event):
            if event.source.get_role() == Atspi.Role.STATUS_BAR:
                announced.append(event.source.get_name())

        listener = Atspi.EventListener.new(on_name)
        listener.register("object:property-change:accessible-name")

        analyse = named(app, Atspi.Role.PUSH_BUTTON, "Analyse")
        press = next(i for i in range(analyse.get_n_actions())
                     if analyse.get_action_name(i) == "Press")
        analyse.do_action(press)

        wait_for("the summary", lambda: announced)
        pump(1.0)  # any later announcement of the same run would come by now
        expected = "Solution valid, 8 moves, 4 pushes"
        assert announced == [expected], announced
        status = next(node for node in descendants(app) if node.get_role() == Atspi.Role.STATUS_BAR)
        assert status.get_name() == expected, status.get_name()

        labels = names(app, Atspi.Role.LABEL)
        for wanted in ["Moves: 8", "Pushes: 4", "Valid: YES", "Map solved: YES", "Errors: 0"]:
            assert wanted in labels, (wanted, labels)
        moves = named(app, Atspi.Role.LABEL, "Moves: 8")
        captions = [target.get_name()
                    for relation in moves.get_relation_set()
                    if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
                    for target in (relation.get_target(i) for i in range(relation.get_n_targets()))]
        assert "Moves:" in captions, captions
        print("PASS: read over AT-SPI:", expected, "and", ", ".join(
            label for label in labels if label.startswith(("Moves:", "Pushes:", "Valid:"))))
    finally:
        window.terminate()
        window.wait(10)


if __name__ == "__main__":
    main()
