"""The picture of the board, the move browser and links to a point, in headless Chromium or
Firefox: which artwork the picture draws at each square, the picture following a paced replay,
the keys and the slider moving the point with the module's analysis of the letters up to it
shown, and a link to a point opened afresh.

Usage: page_board_test.py PAGE_FOLDER TESTS_DATA_FOLDER BENCH_LEVEL BENCH_SOLUTION [BROWSER]
"""

import sys
import unittest

from selenium.webdriver.common.keys import Keys

from page_access_test import PageCase
from page_test import LEVEL, WRONG_CASE

# A level with every kind of square a playable board has, and moves that take the pusher onto
# the goal at its right.
SQUARES_LEVEL = "  ####\n###  #\n#@$*.#\n#    #\n######\n"
TO_THE_GOAL = "drrru"

# The artwork at each square, row by row, at the start and once the pusher stands on the goal.
W, F, O = "wall", "floor", "outside"
SQUARES_AT_START = [
    [O, O, W, W, W, W],
    [W, W, W, F, F, W],
    [W, "pusher", "box", "boxOnGoal", "goal", W],
    [W, F, F, F, F, W],
    [W, W, W, W, W, W],
]
SQUARES_ON_THE_GOAL = [row[:] for row in SQUARES_AT_START]
SQUARES_ON_THE_GOAL[2] = [W, F, "box", "boxOnGoal", "pusherOnGoal", W]

# The artwork the picture draws at each square, row by row, and the squares across.
DRAWN_SQUARES = """
    const svg = document.querySelector('#boardPicture svg');
    const columns = Number(svg.getAttribute('viewBox').split(' ')[2]);
    const names = Array.from(svg.querySelectorAll('g > use'),
                             (use) => use.getAttribute('href').replace('#tile-', ''));
    const rows = [];
    for (let at = 0; at < names.length; at += columns)
        rows.push(names.slice(at, at + columns));
    return rows;
"""

# The state the move browser shows: the slider's place and value text, and the counts for the
# point.
BROWSER_STATE = """
    const slider = document.getElementById('sldPoint');
    return {value: Number(slider.value), max: Number(slider.max),
            text: slider.getAttribute('aria-valuetext'),
            moves: document.getElementById('point_lblMoves').textContent,
            pushes: document.getElementById('point_lblPushes').textContent,
            corrections: document.getElementById('point_lblCorrections').textContent};
"""


class PictureTest(PageCase):
    def test_each_square_is_drawn_with_its_artwork(self):
        self.paste("txtGivenMap", SQUARES_LEVEL)
        self.paste("txtSolution", TO_THE_GOAL)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.run_js(DRAWN_SQUARES), SQUARES_ON_THE_GOAL)
        self.element("sldPoint").send_keys(Keys.HOME)
        self.assertEqual(self.run_js(DRAWN_SQUARES), SQUARES_AT_START)
        # The picture's text alternative is the text board, its blanks kept.
        self.assertEqual(self.element("boardPicture").get_attribute("aria-label"),
                         SQUARES_LEVEL.rstrip("\n").replace(" ", "\u00a0"))
        self.element("sldPoint").send_keys(Keys.END)
        self.assertEqual(self.run_js(DRAWN_SQUARES), SQUARES_ON_THE_GOAL)
        self.assertEqual(self.element("boardPicture").get_attribute("aria-label"),
                         "  ####\n###  #\n# $*+#\n#    #\n######".replace(" ", "\u00a0"))

    def test_the_picture_follows_a_paced_replay(self):
        """At every frame of a paced replay, read as the browser is about to paint it, the
        picture's pusher stands where the text board's does, and each step is drawn."""
        self.paste("txtGivenMap", SQUARES_LEVEL)
        self.paste("txtSolution", TO_THE_GOAL)
        slow_down = self.element("txtSlowDown")
        slow_down.clear()
        slow_down.send_keys("1")
        self.run_js("""
            window.framesSeen = [];
            window.stopRecording = false;
            const record = () => {
                const board = window.pushtally.areas.get('txtSolutionControl').text()
                    .split(/\\r\\n|\\r|\\n/);
                const hrefs = Array.from(document.querySelectorAll('#boardPicture g > use'),
                                         (use) => use.getAttribute('href'));
                const columns = Math.max(...board.map((line) => line.length));
                const pushers = [];
                hrefs.forEach((href, at) => {
                    if (href.startsWith('#tile-pusher'))
                        pushers.push([Math.floor(at / columns), at % columns]);
                });
                const row = board.findIndex((line) => /[@+]/.test(line));
                if (row >= 0)
                    window.framesSeen.push({text: [row, board[row].search(/[@+]/)], pushers});
                if (!window.stopRecording)
                    requestAnimationFrame(record);
            };
            requestAnimationFrame(record);""")
        self.analyse()
        self.wait_until_idle()
        frames = self.run_js("window.stopRecording = true; return window.framesSeen")
        for frame in frames:
            self.assertEqual(frame["pushers"], [frame["text"]])
        places = [tuple(frame["text"]) for frame in frames]
        steps = [place for at, place in enumerate(places) if at == 0 or place != places[at - 1]]
        self.assertEqual(steps, [(3, 1), (3, 2), (3, 3), (3, 4), (2, 4)])


class BrowserTest(PageCase):
    def state(self):
        return self.run_js(BROWSER_STATE)

    def analyse_the_wrong_case_answering_yes(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_for("document.getElementById('btnModalYes') !== null")
        self.element("btnModalYes").click()
        self.wait_until_idle()

    def test_keys_and_the_slider_move_the_point(self):
        self.analyse_the_wrong_case_answering_yes()
        self.assertEqual(self.state(), {"value": 8, "max": 8,
                                        "text": "Letter 8 of 8: move 8, push 4", "moves": "8",
                                        "pushes": "4", "corrections": "1"})
        slider = self.element("sldPoint")
        # Pushes at letters 1, 2, 7 and 8: "RR", then "dlld" moves once D is corrected.
        for keys, point, text in [
                ((Keys.HOME,), 0, "Letter 0 of 8: move 0, push 0"),
                ((Keys.ARROW_RIGHT,), 1, "Letter 1 of 8: move 1, push 1"),
                ((Keys.CONTROL, Keys.ARROW_RIGHT), 2, "Letter 2 of 8: move 2, push 2"),
                ((Keys.CONTROL, Keys.ARROW_RIGHT), 7, "Letter 7 of 8: move 7, push 3"),
                ((Keys.CONTROL, Keys.ARROW_LEFT), 2, "Letter 2 of 8: move 2, push 2"),
                ((Keys.ARROW_LEFT,), 1, "Letter 1 of 8: move 1, push 1"),
                ((Keys.PAGE_UP,), 8, "Letter 8 of 8: move 8, push 4"),
                ((Keys.PAGE_DOWN,), 0, "Letter 0 of 8: move 0, push 0"),
                ((Keys.END,), 8, "Letter 8 of 8: move 8, push 4")]:
            with self.subTest(keys=keys):
                slider.send_keys(*keys)
                state = self.state()
                self.assertEqual((state["value"], state["text"]), (point, text))
        # The keys work on the picture too.
        self.element("boardPicture").send_keys(Keys.HOME)
        self.assertEqual(self.state()["value"], 0)
        # A click in the middle of the slider, as a pointer moves it.
        slider.click()
        self.assertEqual(self.state()["value"], 4)
        self.assertEqual(self.state()["text"], "Letter 4 of 8: move 4, push 2")

    def test_a_point_shows_the_analysis_of_the_letters_up_to_it(self):
        self.analyse_the_wrong_case_answering_yes()
        run_report = {name: self.text(name) for name in ["lblMoves", "lblCorrections",
                                                         "lblValidSolution", "lblSolved"]}
        # After the correction of the third letter: the board, the solution split there and
        # the counts, as the checker reports the first five letters answered the same.
        self.element("sldPoint").send_keys(Keys.HOME)
        for _ in range(5):
            self.element("sldPoint").send_keys(Keys.ARROW_RIGHT)
        report = self.headless_report(LEVEL, WRONG_CASE[:5], answers="y")
        self.assertEqual(self.area_text("txtSolutionControl"), report["board"])
        self.assertEqual(self.area_text("txtSolution"),
                         report["solution"]["text"] + "\r\n\r\n" + WRONG_CASE[5:])
        self.assertEqual(self.state(), {"value": 5, "max": 8,
                                        "text": "Letter 5 of 8: move 5, push 2",
                                        "moves": str(report["solution"]["moves"]),
                                        "pushes": str(report["solution"]["pushes"]),
                                        "corrections": "1"})
        # The run's own report stays as the run left it.
        self.assertEqual({name: self.text(name) for name in run_report}, run_report)

    def test_the_next_run_and_the_rule_take_the_runs_texts_not_the_points(self):
        for end in ["btnAnalyse", "lblLuRdOption"]:
            with self.subTest(ended_by=end):
                self.paste("txtGivenMap", LEVEL)
                self.paste("txtSolution", "RRdlldRR")
                self.analyse()
                self.wait_until_idle()
                self.element("sldPoint").send_keys(Keys.HOME)
                self.element("sldPoint").send_keys(Keys.ARROW_RIGHT)
                self.assertEqual(self.area_text("txtSolution"), "R\r\n\r\nRdlldRR")
                self.element(end).click()
                self.wait_until_idle()
                self.assertEqual(self.area_text("txtSolution"), "RRdlldRR")
                self.assertEqual(self.area_text("txtSolutionControl"),
                                 self.headless_report(LEVEL, "RRdlldRR")["board"])
                if end == "btnAnalyse":
                    self.assertEqual(self.text("lblMoves"), "8")
                else:
                    self.element(end).click()

    def test_an_edit_a_switch_of_the_rule_or_a_new_run_ends_browsing(self):
        shown = "return !document.getElementById('moveBrowser').hidden"
        self.assertFalse(self.run_js(shown))
        # The next run ends it as it starts: this one waits at its question.
        def next_run():
            self.paste("txtSolution", WRONG_CASE)
            self.analyse()
            self.wait_for("document.getElementById('btnModalYes') !== null")

        for end in [lambda: self.paste("txtSolution", "RRdlldRRu"), next_run,
                    lambda: self.element("lblLuRdOption").click()]:
            self.paste("txtGivenMap", LEVEL)
            self.paste("txtSolution", "RRdlldRR")
            self.analyse()
            self.wait_until_idle()
            self.assertTrue(self.run_js(shown))
            end()
            self.assertFalse(self.run_js(shown))
            if self.run_js("return document.getElementById('btnModalYes') !== null"):
                self.element("btnModalYes").click()
            self.wait_until_idle()
        # A level that cannot be played has no moves to browse.
        self.paste("txtGivenMap", LEVEL.replace("@", " "))
        self.analyse()
        self.wait_until_idle()
        self.assertFalse(self.run_js(shown))


class LinkTest(PageCase):
    def test_a_link_copied_at_a_point_opens_there(self):
        self.run_js("window.copiedLinks = []; navigator.clipboard.writeText = (text) => {"
                    " window.copiedLinks.push(text); return Promise.resolve(); };")
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.analyse()
        self.wait_until_idle()
        # Right after a run the browser stands at no point, and the link carries none.
        self.element("cmdCopyLink").click()
        self.wait_for("window.copiedLinks.length === 1")
        self.element("sldPoint").send_keys(Keys.HOME)
        for _ in range(3):
            self.element("sldPoint").send_keys(Keys.ARROW_RIGHT)
        self.element("cmdCopyLink").click()
        self.wait_for("window.copiedLinks.length === 2")
        plain, at_point = self.run_js("return window.copiedLinks")
        self.assertNotIn("&at=", plain)
        self.assertTrue(at_point.endswith("&at=3"), at_point)
        # Opened afresh, the link runs the analysis and goes to the point.
        self.browser.get("about:blank")
        self.open_page(at_point)
        self.wait_for("document.getElementById('sldPoint').getAttribute('aria-valuetext')"
                      " === 'Letter 3 of 8: move 3, push 2'")
        self.assertEqual(self.area_text("txtSolutionControl"),
                         self.headless_report(LEVEL, "RRd")["board"])
        self.assertEqual(self.text("lblMoves"), "8")
        # A link without a point waits for "Analyse", as it always did.
        self.browser.get("about:blank")
        self.open_page(plain)
        self.assertEqual(self.area_text("txtSolution"), "RRdlldRR")
        self.assertEqual(self.text("lblMoves"), "")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
