"""How long the page's move browser takes to reach a point of the solution, in headless Chromium
and Firefox: after a run on the 32,766-letter input and on the same solution continued to
10,000,000 letters, the time to build the browser once the run has ended, then a go to each of
a fixed set of points (the module's analysis of the letters up to it, its JSON, the text board,
the solution's area split there and the picture all updated), each timed on its own, and the
same with the frame that shows it painted. Prints the median and the slowest per input and
browser.

Usage: python3 bench/page_point_bench.py PAGE_FOLDER LEVEL_FILE SOLUTION_FILE [POINTS]
(the test command writes the 32,766-letter input to build/web/tests/web/bench_level.xsb and
bench_solution.lurd)
"""

import os
import random
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402
from page_bench import wait_for  # noqa: E402

# Each point reached as a key press reaches it, timed alone and to its painted frame.
POINT_TIMES = """
    const done = arguments[arguments.length - 1];
    const [points] = arguments;
    const browser = window.pushtally.moveBrowser;
    const alone = [];
    const painted = [];
    const next = (at) => {
        if (at === points.length) {
            done({alone, painted});
            return;
        }
        const start = performance.now();
        browser.goTo(points[at]);
        alone.push(performance.now() - start);
        // The frame that shows it: painted before the callback of the frame after it.
        requestAnimationFrame(() => requestAnimationFrame(() => {
            painted.push(performance.now() - start);
            next(at + 1);
        }));
    };
    next(0);
"""

# The browser built when the run ends, timed.
TIME_THE_START = """
    const browser = window.pushtally.moveBrowser;
    const start = browser.start;
    browser.start = function () {
        const begun = performance.now();
        start.call(this);
        window.startTime = performance.now() - begun;
    };
"""


def main():
    page, level_path, solution_path = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    with open(level_path, newline="") as level_file, \
            open(solution_path, newline="") as solution_file:
        level, solution = level_file.read(), solution_file.read().rstrip()
    inputs = [("32,766 letters", solution),
              ("10,000,000 letters", solution + "u" * (10000000 - len(solution)))]
    server = browsers.start_server(page)
    try:
        for name in browsers.NAMES:
            with browsers.started(name, "bench") as browser:
                browser.set_script_timeout(300)
                for title, text in inputs:
                    browser.get(browsers.page_address(server))
                    wait_for(browser, "document.body.dataset.ready === 'true'")
                    browser.execute_script("""
                        window.pushtally.areas.get('txtGivenMap').replaceAll(arguments[0]);
                        window.pushtally.areas.get('txtSolution').replaceAll(arguments[1]);
                        """ + TIME_THE_START + """
                        document.getElementById('btnAnalyse').click();""", level, text)
                    wait_for(browser, "window.startTime !== undefined", 120)
                    start = browser.execute_script("return window.startTime")
                    last = browser.execute_script(
                        "return window.pushtally.moveBrowser.shown.lastPoint")
                    points = random.Random(38).choices(range(last + 1), k=count) + [0, last]
                    times = browser.execute_async_script(POINT_TIMES, points)
                    print("%-8s %-18s browser built in %.1f ms; a point of %d: median %.1f ms, "
                          "slowest %.1f ms; painted: median %.1f ms, slowest %.1f ms"
                          % (name, title, start, last, statistics.median(times["alone"]),
                             max(times["alone"]), statistics.median(times["painted"]),
                             max(times["painted"])), flush=True)
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
