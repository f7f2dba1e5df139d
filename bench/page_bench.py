"""How long after the click on "Analyse" the page shows the verdict of a pair, in headless
Chromium and Firefox: each try opens the page anew, puts the texts in as a paste does, clicks and
waits for "Valid" to show. Prints the fastest, the median and the slowest try per browser.

Usage: python3 bench/page_bench.py PAGE_FOLDER LEVEL_FILE SOLUTION_FILE [TRIES]
(the page's folder is build/web/web; the test command writes the generated 32,766-letter input
to build/web/tests/web/bench_level.xsb and bench_solution.lurd)
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402


def wait_for(browser, condition, seconds=60):
    deadline = time.monotonic() + seconds
    while not browser.execute_script("return " + condition):
        if time.monotonic() > deadline:
            raise TimeoutError(condition)
        time.sleep(0.02)


def bench_arguments(default_tries):
    """The page's folder, the level's and the solution's texts as their files hold them, and the
    number of tries, from the command line."""
    page, level_path, solution_path = sys.argv[1:4]
    tries = int(sys.argv[4]) if len(sys.argv) > 4 else default_tries
    with open(level_path, newline="") as level_file, \
            open(solution_path, newline="") as solution_file:
        return page, level_file.read(), solution_file.read(), tries


def verdict_times(browser, address, level, solution, tries):
    times = []
    for _ in range(tries):
        browser.get(address)
        wait_for(browser, "document.body.dataset.ready === 'true'")
        browser.execute_script("""
            window.pushtally.areas.get('txtGivenMap').replaceAll(arguments[0]);
            window.pushtally.areas.get('txtSolution').replaceAll(arguments[1]);
        """, level, solution)
        times.append(browsers.verdict_after_click(browser))
        wait_for(browser, "!window.pushtally.isRunning")
    return times


def main():
    page, level, solution, tries = bench_arguments(15)
    server = browsers.start_server(page)
    try:
        for name in browsers.NAMES:
            with browsers.started(name, "bench") as browser:
                browser.set_script_timeout(60)
                times = verdict_times(browser, browsers.page_address(server), level, solution,
                                      tries)
            print("%-8s verdict after the click, %d tries: fastest %.1f ms, median %.1f ms, "
                  "slowest %.1f ms" % (name, tries, min(times), statistics.median(times),
                                       max(times)))
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
