"""How long a person's click on the rule switch waits during a replay at slow-down factor 100, in
Chromium and Firefox with windows of their own on a virtual X display.

The headless benchmark (page_responsiveness_bench.py) clicks through the browser drivers, whose
clicks wait for the page between press and release, or are stamped when the page takes them.
Here the X server itself gets the click (xdotool, through the XTEST extension), at any moment
of a step as a person's comes, and each browser stamps the click event with the time of the X
event, as it does for a person's. Prints, per browser, the milliseconds from that stamp until
the switch's handler had changed its text, and the machine's load.

Needs Xvfb and xdotool (Debian's xvfb and xdotool packages).

Usage: python3 bench/page_click_x_bench.py PAGE_FOLDER LEVEL_FILE SOLUTION_FILE [CLICKS]
(the page's folder is build/web/web; the test command writes the generated 32,766-letter input
to build/web/tests/web/bench_level.xsb and bench_solution.lurd)
"""

import contextlib
import os
import subprocess
import sys

import page_responsiveness_bench as paced
from page_bench import bench_arguments
from page_responsiveness_bench import summary, load

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402


@contextlib.contextmanager
def virtual_display():
    """An Xvfb display of its own, named in DISPLAY while the block runs."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = ":" + numbers.readline().strip()
    previous = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = display
    try:
        yield display
    finally:
        if previous is None:
            del os.environ["DISPLAY"]
        else:
            os.environ["DISPLAY"] = previous
        server.terminate()
        server.wait()


# Where the page's viewport stands on the screen: Firefox says so, Chromium's window stands at
# the screen's top left (--window-position=0,0) with its bars above the page.
VIEWPORT_ON_SCREEN = """
    return [window.mozInnerScreenX ?? (screenX + outerWidth - innerWidth),
            window.mozInnerScreenY ?? (screenY + outerHeight - innerHeight)];
"""


def click_waits(browser, address, level, solution, clicks):
    centre = paced.start_paced_replay(browser, address, level, solution)
    left, top = browser.execute_script(VIEWPORT_ON_SCREEN)
    x, y = round(left + centre[0]), round(top + centre[1])
    waits = []
    for attempt in range(clicks):
        paced.pause_between_clicks(attempt)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        click = paced.handled_click(browser, attempt)
        waits.append(click["handledAt"] - click["eventAt"])
    paced.end_paced_replay(browser)
    return waits


def main():
    page, level, solution, clicks = bench_arguments(20)
    solution = solution.rstrip("\r\n")
    print("load average (1, 5, 15 min) at start: %s" % load())
    server = browsers.start_server(page)
    try:
        with virtual_display():
            for name in browsers.NAMES:
                with browsers.started(name, "click-x", headless=False) as browser:
                    waits = click_waits(browser, browsers.page_address(server), level, solution,
                                        clicks)
                print("%-8s %d clicks on the rule switch at factor %s, handled after the click "
                      "event's timestamp: %s" % (name, clicks, paced.SLOWEST_FACTOR,
                                                 summary(waits)))
                print("load average at the end of %s: %s" % (name, load()))
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
