"""How well the page keeps answering during long work, in headless Chromium and Firefox:

- the longest gap between two of the page's frames (requestAnimationFrame's timestamps) from the
  click on "Analyse" until the verdict shows, for the given pair with its solution repeated to
  10,000,000 letters (the level is solved early, and the rest is only read and counted);
- how long after a real click (the browser driver's, not a script's) the rule switch's handler
  has run, during a replay at slow-down factor 100, clicked in two ways: a press of the mouse at
  the switch's place, sent straight to the browser's input as a person's click comes, and the
  driver's click on the switch as an element, which first asks the page where the element is and
  whether it can be clicked, each question waiting for the page's thread. Each is timed from the
  moment the driver is asked to click (this process's clock against the page's wall clock, the
  same machine's) and from the click event's own timestamp. In Chromium the timestamp is taken
  when the browser makes the event, so the time from it is the wait a person's click meets; in
  Firefox the driver makes the event in the page's thread, its timestamp when that thread takes
  it, so there only the time from the request tells.

Prints the fastest, the median and the slowest try of each figure per browser, and the machine's
load before and after.

Usage: python3 bench/page_responsiveness_bench.py PAGE_FOLDER LEVEL_FILE SOLUTION_FILE [TRIES]
(the page's folder is build/web/web; the test command writes the generated 32,766-letter input
to build/web/tests/web/bench_level.xsb and bench_solution.lurd)
"""

import os
import statistics
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402
import marionette  # noqa: E402
from page_bench import bench_arguments, wait_for  # noqa: E402

LONG_SOLUTION_LETTERS = 10_000_000
# Paced steps enough for the replay to outlast every click of the tries by far; "Reset to 0" ends
# it afterwards.
PACED_STEPS = 2000
SLOWEST_FACTOR = "100"


def open_page(browser, address):
    browser.get(address)
    wait_for(browser, "document.body.dataset.ready === 'true'")


def frame_gaps(browser, address, level, solution, tries):
    """Per try: the milliseconds until the verdict and the longest gap between two frames."""
    results = []
    for _ in range(tries):
        open_page(browser, address)
        # The page repeats the solution itself, so that 10 MB do not cross the driver.
        browser.execute_script("""
            const solution = arguments[1];
            const letters = arguments[2];
            window.pushtally.areas.get('txtGivenMap').replaceAll(arguments[0]);
            window.pushtally.areas.get('txtSolution').replaceAll(
                solution.repeat(Math.ceil(letters / solution.length)).slice(0, letters));
        """, level, solution, LONG_SOLUTION_LETTERS)
        # The frames run from a few before the click to the first one after the verdict, so
        # that a wait at either end counts; the paste's own laying out is over before.
        results.append(browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const verdict = document.getElementById('lblValidSolution');
            const frames = [];
            let clickedAt = null;
            let verdictAt = null;
            const onFrame = (timestamp) => {
                frames.push(timestamp);
                if (verdictAt === null) {
                    requestAnimationFrame(onFrame);
                    if (clickedAt === null && frames.length === 10)
                        setTimeout(click, 0);
                    return;
                }
                let longest = 0;
                for (let i = 1; i < frames.length; ++i) {
                    if (frames[i] >= clickedAt || frames[i - 1] >= clickedAt)
                        longest = Math.max(longest, frames[i] - frames[i - 1]);
                }
                done({verdict: verdictAt - clickedAt, longestGap: longest});
            };
            const click = () => {
                new MutationObserver((changes, observer) => {
                    if (verdict.textContent !== '') {
                        observer.disconnect();
                        verdictAt = performance.now();
                    }
                }).observe(verdict, {childList: true, characterData: true, subtree: true});
                // Only the frames around the click count: drop those of the settling before.
                frames.splice(0, frames.length - 1);
                clickedAt = performance.now();
                document.getElementById('btnAnalyse').click();
            };
            requestAnimationFrame(onFrame);
        """))
        wait_for(browser, "!window.pushtally.isRunning", 120)
    return results


def press_at(browser, x, y):
    """A press and release of the mouse's left button at a point of the viewport, through the
    browser's own input, as a person's click comes: no look at the page first, unlike the
    driver's click on an element, which asks the page where the element is and whether it can
    be clicked, and so waits for the page's thread several times before it clicks."""
    if isinstance(browser, marionette.Firefox):
        browser.command("WebDriver:PerformActions", actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])
        browser.command("WebDriver:ReleaseActions")
        return
    for kind in ["mousePressed", "mouseReleased"]:
        browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def start_paced_replay(browser, address, level, solution):
    """Opens the page, starts a replay at factor 100 and waits until it is under way; from then
    on window.benchClicks records every click on the rule switch, its event's timestamp and when
    its handler had changed the switch's text, and window.benchSteps the moment of every step.
    Gives the switch's centre in the viewport."""
    open_page(browser, address)
    prefix = solution[:PACED_STEPS]
    browser.execute_script("""
        window.pushtally.areas.get('txtGivenMap').replaceAll(arguments[0]);
        window.pushtally.areas.get('txtSolution').replaceAll(arguments[1]);
    """, level, prefix)
    slow_down = browser.find_element(By.ID, "txtSlowDown")
    slow_down.clear()
    slow_down.send_keys(SLOWEST_FACTOR)
    # The click's timestamp is read as the click goes down to the label, before the page's own
    # handler runs; the change of the label's text that the handler makes is seen by an
    # observer, whose callback runs once the handler has returned.
    centre = browser.execute_script("""
        const label = document.getElementById('lblLuRdOption');
        label.scrollIntoView({block: 'center'});
        window.benchClicks = [];
        document.addEventListener('click', (event) => {
            if (label.contains(event.target))
                window.benchClicks.push({eventAt: event.timeStamp});
        }, {capture: true});
        new MutationObserver(() => {
            const click = window.benchClicks[window.benchClicks.length - 1];
            if (click && click.handledAt === undefined) {
                click.handledAt = performance.now();
                // The wall clock, as this process reads it: a browser's timeOrigin may stand
                // seconds away from it on a machine whose clock was set since it started.
                click.handledEpoch = Date.now();
            }
        }).observe(label, {childList: true, characterData: true, subtree: true});
        // The replay's steps, as the moves counter shows them: a click waits for the step under
        // way to end, so the steps bound what the clicks can wait.
        window.benchSteps = [];
        new MutationObserver(() => window.benchSteps.push(performance.now()))
            .observe(document.getElementById('lblMoves'),
                     {childList: true, characterData: true, subtree: true});
        document.getElementById('btnAnalyse').click();
        const box = label.getBoundingClientRect();
        return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
    """)
    wait_for(browser, "!document.getElementById('cmdSlowDown').hidden")
    wait_for(browser, "Number(document.getElementById('lblMoves').textContent) >= 3")
    return centre


def handled_click(browser, attempt):
    """The attempt-th click on the switch, once its handler has run."""
    wait_for(browser, "window.benchClicks.length === %d && "
                      "window.benchClicks[%d].handledAt !== undefined" % (attempt + 1, attempt))
    return browser.execute_script("return window.benchClicks[arguments[0]]", attempt)


def pause_between_clicks(attempt):
    """Clicks at different points of a step: 0.3 s and a 37 ms stride apart."""
    time.sleep(0.3 + 0.037 * (attempt % 5))


def end_paced_replay(browser):
    if not browser.execute_script("return window.pushtally.isRunning"):
        raise RuntimeError("the paced replay ended before the last click; raise PACED_STEPS")
    browser.find_element(By.ID, "cmdSlowDown").click()
    wait_for(browser, "!window.pushtally.isRunning", 60)


def click_delays(browser, address, level, solution, tries):
    """Per try and way of clicking (the driver's click on the rule switch, and a press at its
    place): the milliseconds from asking the driver to click until the switch's handler has
    changed its text, from the click event's timestamp until then, and how long the driver's
    command took."""
    centre = start_paced_replay(browser, address, level, solution)
    label = browser.find_element(By.ID, "lblLuRdOption")
    clicks = {"element": label.click, "pointer": lambda: press_at(browser, *centre)}
    results = {way: [] for way in clicks}
    for attempt in range(2 * tries):
        way = "pointer" if attempt % 2 == 0 else "element"
        pause_between_clicks(attempt)
        asked_at = time.time() * 1000.0
        clicks[way]()
        returned_at = time.time() * 1000.0
        click = handled_click(browser, attempt)
        results[way].append({"command": returned_at - asked_at,
                             "fromRequest": click["handledEpoch"] - asked_at,
                             "fromEvent": click["handledAt"] - click["eventAt"]})
    # The first step of the page's first paced replay also measures the machine for the delay.
    steps = browser.execute_script("return window.benchSteps")
    lengths = [later - earlier for earlier, later in zip(steps, steps[1:])]
    results["first step"] = lengths[0]
    results["steps"] = lengths[1:]
    end_paced_replay(browser)
    return results


def summary(values):
    return "fastest %.1f ms, median %.1f ms, slowest %.1f ms" % (
        min(values), statistics.median(values), max(values))


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def main():
    page, level, solution, tries = bench_arguments(5)
    solution = solution.rstrip("\r\n")
    print("load average (1, 5, 15 min) at start: %s" % load())
    server = browsers.start_server(page)
    try:
        for name in browsers.NAMES:
            with browsers.started(name, "bench") as browser:
                browser.set_script_timeout(120)
                address = browsers.page_address(server)
                frames = frame_gaps(browser, address, level, solution, tries)
                clicks = click_delays(browser, address, level, solution, 2 * tries)
            print("%-8s %d letters, %d tries: verdict after the click: %s" % (
                name, LONG_SOLUTION_LETTERS, tries, summary([f["verdict"] for f in frames])))
            print("%-8s   longest gap between two frames: %s" % (
                name, summary([f["longestGap"] for f in frames])))
            print("%-8s first paced step of the page at factor %s: %.1f ms" % (
                name, SLOWEST_FACTOR, clicks.pop("first step")))
            print("%-8s paced steps at factor %s, %d of them: %s" % (
                name, SLOWEST_FACTOR, len(clicks["steps"]), summary(clicks.pop("steps"))))
            names = {"pointer": "a press at its place", "element": "the driver's click on it"}
            for way, tried in clicks.items():
                print("%-8s rule switch clicked during a replay at factor %s, %s, %d tries:" % (
                    name, SLOWEST_FACTOR, names[way], len(tried)))
                print("%-8s   handled after the driver was asked to click: %s" % (
                    name, summary([c["fromRequest"] for c in tried])))
                print("%-8s   handled after the click event's timestamp: %s" % (
                    name, summary([c["fromEvent"] for c in tried])))
                print("%-8s   driver's command: %s" % (
                    name, summary([c["command"] for c in tried])))
            print("load average at the end of %s: %s" % (name, load()))
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
