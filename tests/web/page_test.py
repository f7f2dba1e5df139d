"""The page in headless Chromium or Firefox, driven as a user drives it: pastes, clicks, the
keyboard, the question and the collection chooser. Every figure the page shows is also held to
the report of the checker's own analysis, run in the same module on the same texts.

Usage: page_test.py PAGE_FOLDER TESTS_DATA_FOLDER BENCH_LEVEL BENCH_SOLUTION [chromium|firefox]
"""

import os
import re
import shutil
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browsers

PAGE, DATA, BENCH_LEVEL, BENCH_SOLUTION = sys.argv[1:5]
BROWSER = sys.argv[5] if len(sys.argv) > 5 else "chromium"

# The level of the worked examples, and its solution whose third letter breaks the strict rule.
LEVEL = "#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######\r\n"
WRONG_CASE = "RRDlldRR"

# Label fields and the report's keys, frame by frame, as the checker's reports lay them out.
FRAMES = {
    "level": [("lblHeight", "height"), ("lblWidth", "width"), ("lblBoxes", "boxes"),
              ("lblGoals", "goals"), ("lblMann", "sokobans"), ("lblErrors", "errors"),
              ("lblValidMap", "valid")],
    "solution": [("lblSolErrors", "errors"), ("lblCorrections", "corrections"),
                 ("lblUnusedMoves", "unused_moves"), ("lblValidSolution", "valid"),
                 ("lblBoxesOnGoal", "boxes_at_goal"), ("lblSolved", "map_solved"),
                 ("lblMoves", "moves"), ("lblPushes", "pushes"), ("lblInLine", "linear_pushes"),
                 ("lblChanges", "box_changes"), ("lblSteps", "pushing_sessions")],
    "useful_level": [("lblUsedHeight", "height"), ("lblUsedWidth", "width"),
                     ("lblUsedBoxes", "boxes"), ("lblUsedGoals", "goals"),
                     ("lblUsedMann", "sokobans"), ("lblUsedFields", "used_fields")],
}


class PageTest(browsers.PageDriving, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browsers.start_server(PAGE)
        cls.profile = tempfile.mkdtemp(prefix="pushtally-%s-" % BROWSER)
        cls.browser = browsers.start(BROWSER, cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def setUp(self):
        self.open_page(browsers.page_address(self.server))

    def select_all_of(self, name):
        self.run_js("const area = document.getElementById(arguments[0]);"
                    "area.focus(); area.select();", name)
        return self.element(name)

    def paste(self, name, text):
        """A paste of the text into the area, replacing its selection: the clipboard's text as
        another program put it there."""
        if BROWSER == "firefox":
            # Firefox lets a test put the text on its own clipboard, so the paste is a real one.
            self.browser.set_clipboard_text(text)
            self.select_all_of(name).send_keys(Keys.CONTROL, "v")
            return
        # Chromium's clipboard is out of a test's reach: the paste event the browser would send.
        self.run_js("""
            const area = document.getElementById(arguments[0]);
            area.focus();
            area.select();
            const clipboard = new DataTransfer();
            clipboard.setData('text/plain', arguments[1]);
            area.dispatchEvent(new ClipboardEvent('paste', {clipboardData: clipboard,
                                                            bubbles: true, cancelable: true}));
        """, name, text)

    def copied(self, name):
        """What a copy of the whole area puts on the clipboard."""
        if BROWSER == "firefox":
            self.select_all_of(name).send_keys(Keys.CONTROL, "c")
            return self.browser.clipboard_text()
        return self.run_js("""
            const area = document.getElementById(arguments[0]);
            area.focus();
            area.select();
            const clipboard = new DataTransfer();
            area.dispatchEvent(new ClipboardEvent('copy', {clipboardData: clipboard,
                                                           bubbles: true, cancelable: true}));
            return clipboard.getData('text/plain');
        """, name)

    def analyse(self):
        self.element("btnAnalyse").click()

    def wait_until_idle(self):
        self.wait_for("!window.pushtally.isRunning", 60)

    def headless_report(self, level, solution, free=False, answers=""):
        """The checker's JSON report of the same texts, from the same module."""
        return self.run_js("""
            const module = window.pushtally.module;
            module.callWithBytes('pushtally_check', 'number', [arguments[0], arguments[1]],
                                 [arguments[2] ? 1 : 0, arguments[3]]);
            return JSON.parse(module.UTF8ToString(module.ccall('pushtally_report', 'number')));
        """, level, solution, free, answers)

    def assert_shows_report(self, report):
        for frame, fields in FRAMES.items():
            for label, key in fields:
                value = report[frame][key]
                shown = "" if value is None else ("YES" if value else "NO") \
                    if isinstance(value, bool) else str(value)
                self.assertEqual(self.text(label), shown, label)
        self.assertEqual(self.area_text("txtSolution"), report["solution"]["text"] or "")
        self.assertEqual(self.area_text("txtSolutionControl"), report["board"] or "")
        self.assertEqual(self.area_text("txtUsedMap"), report["useful_level"]["map"] or "")

    def answer_question(self, key):
        self.wait_for("document.getElementById('btnModalYes') !== null")
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "btnModalYes")
        self.browser.switch_to.active_element.send_keys(key)

    def test_starts_as_the_window_does(self):
        for name in ["lblHeight", "lblMoves", "lblUsedFields"]:
            self.assertEqual(self.text(name), "")
        self.assertEqual(self.element("txtSlowDown").get_attribute("value"), "0")
        self.assertFalse(self.element("cmdSlowDown").is_displayed())
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "txtGivenMap")
        self.assertEqual(self.element("Label18").get_attribute("title"),
                         "Number of times that Sokoban pushes a box on a straight line.")
        place = self.run_js("const s = getComputedStyle(document.getElementById('Frame1'));"
                            "return [s.left, s.top, s.width, s.height];")
        self.assertEqual(place, ["320px", "304px", "129px", "265px"])

    def test_worked_example_with_the_correction_answered_yes(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.answer_question(Keys.RETURN)
        self.wait_until_idle()
        self.assertEqual([self.text(name) for name, _ in FRAMES["solution"]],
                         ["1", "1", "0", "YES", "2", "YES", "8", "4", "2", "2", "2"])
        self.assertEqual([self.text(name) for name, _ in FRAMES["useful_level"]],
                         ["5", "6", "2", "2", "1", "11"])
        self.assertEqual(self.area_text("txtUsedMap"),
                         "######\r\n#@$ .#\r\n#   ##\r\n# $ .#\r\n######\r\n")
        self.assert_shows_report(self.headless_report(LEVEL, WRONG_CASE, answers="y"))

    def test_worked_example_with_the_correction_answered_no(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_for("document.getElementById('btnModalNo') !== null")
        # Escape is no answer: the question stays.
        self.browser.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.element("btnModalNo").click()
        self.wait_until_idle()
        self.assertEqual([self.text(name) for name, _ in FRAMES["solution"]],
                         ["1", "0", "6", "NO", "1", "NO", "2", "2", "1", "1", "1"])
        self.assertEqual(self.area_text("txtSolution"), "RR\r\n\r\nDlldRR")
        self.assertEqual(self.area_text("txtSolutionControl"),
                         "#######\r\n#  @* #\r\n#     #\r\n# $ . #\r\n#######\r\n")
        self.assert_shows_report(self.headless_report(LEVEL, WRONG_CASE, answers="n"))

    def test_pasted_line_breaks_reach_the_analysis_as_they_were(self):
        solution = "RRdl\r\nldRR"
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", solution)
        # The browser shows LF alone; the page keeps and hands over what was pasted.
        self.assertEqual(self.element("txtGivenMap").get_attribute("value"),
                         LEVEL.replace("\r\n", "\n"))
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.assertEqual(self.copied("txtSolution"), solution)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblUnusedMoves"), "6")
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.assert_shows_report(self.headless_report(LEVEL, solution))

    def test_typing_undo_and_redo_keep_the_other_line_breaks(self):
        self.paste("txtGivenMap", "#\r\n#\r#\n")
        area = self.element("txtGivenMap")
        self.run_js("arguments[0].setSelectionRange(1, 1)", area)  # after the first "#"
        area.send_keys("$")
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n#\r#\n")
        self.run_js("arguments[0].setSelectionRange(3, 5)", area)  # "#" and the lone CR's LF
        area.send_keys(Keys.DELETE)
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n#\n")
        area.send_keys(Keys.ENTER)
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n\n#\n")
        area.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n#\n")
        area.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n#\r#\n")
        area.send_keys(Keys.CONTROL, "y")
        self.assertEqual(self.area_text("txtGivenMap"), "#$\r\n#\n")

    def test_an_edit_across_a_cr_lf_takes_it_whole(self):
        # The area shows each CR LF as one LF: an edit that ends after it ends after its LF in
        # the kept text, and one that starts before it starts before its CR.
        cases = [("ab\r\ncd", (1, 4), "x", "axd"),
                 ("ab\r\ncd", (3, 3), Keys.BACKSPACE, "abcd"),
                 ("ab\r\ncd\r\n", (2, 6), Keys.DELETE, "ab"),
                 ("ab\r\ncd\r\nef", (2, 3), Keys.DELETE, "abcd\r\nef"),
                 ("a\r\n\r\nb", (0, 2), "x", "x\r\nb"),
                 # Of two line breaks shown alike, Delete takes the one after the cursor.
                 ("a\r\n\nb", (2, 2), Keys.DELETE, "a\r\nb"),
                 ("a\n\r\nb", (2, 2), Keys.DELETE, "a\nb"),
                 ("a\n\r\nb", (2, 2), Keys.BACKSPACE, "a\r\nb")]
        area = self.element("txtGivenMap")
        for text, (start, end), keys, expected in cases:
            with self.subTest(text=text, selection=(start, end)):
                self.paste("txtGivenMap", text)
                self.run_js("arguments[0].setSelectionRange(arguments[1], arguments[2])",
                            area, start, end)
                area.send_keys(keys)
                self.assertEqual(self.area_text("txtGivenMap"), expected)

    def test_the_question_shows_the_step_it_asks_about(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_for("document.getElementById('btnModalYes') !== null")
        # The board after the two pushes, and the letters done apart from those to come.
        self.assertEqual(self.area_text("txtSolutionControl"),
                         "#######\r\n#  @* #\r\n#     #\r\n# $ . #\r\n#######\r\n")
        self.assertEqual(self.area_text("txtSolution"), "RR\r\n\r\nDlldRR")
        self.assertEqual(self.text("lblMoves"), "2")
        self.answer_question(Keys.RETURN)
        self.wait_until_idle()

    def test_the_rule_label_switches_the_rule(self):
        label = self.element("lblLuRdOption")
        strict = label.text
        label.click()
        self.assertEqual(label.text, "Solution in LuRd format, with lowercase and/or uppercase "
                                     "letters for moves as well as for pushes.")
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_until_idle()  # no question under the free rule
        self.assert_shows_report(self.headless_report(LEVEL, WRONG_CASE, free=True))
        label.click()
        self.assertEqual(label.text, strict)

    def test_reset_to_0_ends_a_paced_replay(self):
        # Up and down a while, then the solution: at the slowest pace, some 40 s.
        solution = "du" * 200 + "RRdlldRR"
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", solution)
        slow_down = self.element("txtSlowDown")
        slow_down.clear()
        slow_down.send_keys("100")
        self.analyse()
        self.wait_for("!document.getElementById('cmdSlowDown').hidden")
        # The replay shows its steps while it waits between them.
        self.wait_for("Number(document.getElementById('lblMoves').textContent) >= 3")
        self.run_js("""
            const moves = document.getElementById('lblMoves');
            document.getElementById('cmdSlowDown').addEventListener(
                'click', () => { window.movesAtReset = Number(moves.textContent); });""")
        self.element("cmdSlowDown").click()
        # The rest of the run goes at once, long before the paced steps left would end.
        self.wait_for("!window.pushtally.isRunning", 15)
        self.assertLess(self.run_js("return window.movesAtReset"), len(solution))
        self.assertEqual(slow_down.get_attribute("value"), "0")
        self.assertFalse(self.element("cmdSlowDown").is_displayed())
        self.assert_shows_report(self.headless_report(LEVEL, solution))

    def test_every_paced_step_is_painted(self):
        """Each paced step is painted before its delay, with steps far shorter than a frame and
        where painting takes far longer than a step, as on a busy machine: the counts of every
        frame, read as the browser is about to paint it, hold every step in turn."""
        self.paste("txtGivenMap", LEVEL)
        slow_down = self.element("txtSlowDown")
        for painting_milliseconds in [0, 40]:
            with self.subTest(painting_milliseconds=painting_milliseconds):
                # An edit blanks the last run's counts.
                self.paste("txtSolution", "RRdlldRR")
                slow_down.clear()
                slow_down.send_keys("1")
                # Frames are recorded from the click on, not the last run's.
                self.run_js("""
                    const moves = document.getElementById('lblMoves');
                    window.paintedMoves = [];
                    window.stopRecording = false;
                    let isRecording = false;
                    document.getElementById('btnAnalyse').addEventListener(
                        'click', () => { isRecording = true; }, {once: true});
                    const record = () => {
                        if (isRecording)
                            window.paintedMoves.push(moves.textContent);
                        const until = performance.now() + arguments[0];
                        while (performance.now() < until) {}
                        if (!window.stopRecording)
                            requestAnimationFrame(record);
                    };
                    requestAnimationFrame(record);""", painting_milliseconds)
                self.analyse()
                self.wait_until_idle()
                painted = [text for text in self.run_js("window.stopRecording = true;"
                                                        "return window.paintedMoves") if text]
                steps = [text for i, text in enumerate(painted)
                         if i == 0 or text != painted[i - 1]]
                self.assertEqual(steps, [str(step) for step in range(1, 9)])

    def test_a_collection_opens_and_a_board_is_chosen(self):
        chooser = self.browser.find_element(By.CSS_SELECTOR, "input[type=file]")
        chooser.send_keys(os.path.abspath(os.path.join(DATA, "collection.sok")))
        self.wait_for("document.getElementById('dlgCollection') !== null")
        self.assertIn("Checker fixtures - collection.sok", self.element("dlgCollection").text)
        filter_box = self.element("txtFilter")
        filter_box.send_keys("no mov")
        self.assertEqual(self.run_js(
            "return Array.from(document.getElementById('lstPuzzles').rows)"
            ".filter((row) => !row.hidden).map((row) => row.cells[1].textContent)"),
            ["No moves"])
        filter_box.send_keys(Keys.CONTROL, "a")
        filter_box.send_keys("1")
        sections = self.run_js("return Array.from(document.getElementById('lstSections').rows)"
                               ".map((row) => row.cells[1].textContent)")
        self.assertEqual(sections[:3], ["Solution 8/4", "Over two lines with counts", "Wall"])
        # A click on the second section's name (Firefox's driver takes no click on a row itself).
        self.browser.find_elements(By.CSS_SELECTOR, "#lstSections td:nth-child(2)")[1].click()
        self.element("btnChooserOpen").click()
        self.wait_for("document.getElementById('dlgCollection') === null")
        level = self.area_text("txtGivenMap")
        self.assertEqual(level, "#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######")
        self.assertEqual(self.area_text("txtSolution"), "RRdlldRR")
        # Undo takes the load back, redo brings it again.
        self.element("txtSolution").send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.area_text("txtSolution"), "")
        self.element("txtSolution").send_keys(Keys.CONTROL, "y")
        self.analyse()
        self.wait_until_idle()
        self.assert_shows_report(self.headless_report(level, "RRdlldRR"))

    def test_the_first_section_of_a_puzzle_opens_with_its_moves(self):
        chooser = self.browser.find_element(By.CSS_SELECTOR, "input[type=file]")
        chooser.send_keys(os.path.abspath(os.path.join(DATA, "collection.sok")))
        self.wait_for("document.getElementById('dlgCollection') !== null")
        # The first puzzle and its first section are current as the chooser opens.
        self.assertEqual(self.run_js(
            "return document.querySelector('#lstSections tr.current').cells[1].textContent"),
            "Solution 8/4")
        self.element("btnChooserOpen").click()
        self.wait_for("document.getElementById('dlgCollection') === null")
        self.assertEqual(self.area_text("txtGivenMap"),
                         "#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######")
        self.assertEqual(self.area_text("txtSolution"), "RRdlldRR")

    def test_a_file_dropped_onto_an_area_opens_as_a_file(self):
        # A level file dropped onto the solution area: it goes into "Level" as it stands, and
        # the area it fell on takes nothing of it.
        self.run_js("""
            const files = new DataTransfer();
            files.items.add(new File([arguments[0]], 'level.xsb'));
            const area = document.getElementById('txtSolution');
            for (const type of ['dragenter', 'dragover', 'drop'])
                area.dispatchEvent(new DragEvent(type, {dataTransfer: files, bubbles: true,
                                                        cancelable: true}));
        """, LEVEL)
        self.wait_for("window.pushtally.areas.get('txtGivenMap').text() !== ''")
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.assertEqual(self.area_text("txtSolution"), "")

    def open_file(self, name, data):
        """Opens the bytes as a file of that name through "Open...", from a folder of the test's
        own."""
        folder = tempfile.mkdtemp(prefix="pushtally-page-files-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, name)
        with open(path, "wb") as file:
            file.write(data)
        self.browser.find_element(By.CSS_SELECTOR, "input[type=file]").send_keys(path)

    def report_of_files(self, level, solution):
        """What `pushtally-check --json LEVEL SOLUTION` reports of files of these bytes, from the
        same module."""
        return self.run_js("""
            const module = window.pushtally.module;
            module.callWithBytes('pushtally_check', 'number',
                                 [new Uint8Array(arguments[0]), new Uint8Array(arguments[1])],
                                 [0, '']);
            return JSON.parse(module.UTF8ToString(module.ccall('pushtally_report', 'number')));
        """, list(level), list(solution))

    def test_a_level_file_with_a_byte_not_utf8_opens_as_the_checker_reads_it(self):
        # A Latin-1 "\xe9" in a row is no sign of a collection: no chooser, the text decoded as
        # the checker decodes it, its last CR LF kept, and the checker's figures.
        level = b"#######\r\n#@$ . #\r\n#  \xe9  #\r\n# $ . #\r\n#######\r\n"
        self.paste("txtSolution", "RRdlldRR")
        self.open_file("latin1.xsb", level)
        self.wait_for("window.pushtally.areas.get('txtGivenMap').text() !== ''"
                      " || document.getElementById('dlgCollection') !== null")
        self.assertIsNone(self.run_js("return document.getElementById('dlgCollection')"))
        self.assertEqual(self.area_text("txtGivenMap"), level.decode("utf-8", "replace"))
        self.assertEqual(self.area_text("txtSolution"), "RRdlldRR")
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblErrors"), "1")
        self.assert_shows_report(self.report_of_files(level, b"RRdlldRR"))

    def test_files_saved_as_utf16_open_as_their_utf8_twins(self):
        # As Windows Notepad saves "Unicode": FF FE, then UTF-16 little-endian; and the other
        # byte order. Each goes into its area as the same text saved as UTF-8 would, with the
        # checker's figures.
        solution = "RRdlldRR\r\n"
        self.open_file("unicode.xsb", b"\xff\xfe" + LEVEL.encode("utf-16-le"))
        self.wait_for("window.pushtally.areas.get('txtGivenMap').text() !== ''")
        self.open_file("unicode.lurd", b"\xfe\xff" + solution.encode("utf-16-be"))
        self.wait_for("window.pushtally.areas.get('txtSolution').text() !== ''")
        self.assertEqual(self.area_text("txtGivenMap"), LEVEL)
        self.assertEqual(self.area_text("txtSolution"), solution)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblSolved"), "YES")
        self.assert_shows_report(self.report_of_files(LEVEL.encode(), solution.encode()))

    def test_a_file_of_boards_parted_by_nul_lines_lists_them_all(self):
        self.open_file("levels.data",
                       b"Test\n#####\n#@$.#\n#####\n\0\n#######\n#@ $ .#\n#######\n")
        self.wait_for("document.getElementById('dlgCollection') !== null")
        self.assertEqual(self.run_js(
            "return Array.from(document.getElementById('lstPuzzles').rows)"
            ".map((row) => row.cells[1].textContent)"), ["Test", "(no title)"])
        self.browser.find_elements(By.CSS_SELECTOR, "#lstPuzzles td:nth-child(2)")[1].click()
        self.element("btnChooserOpen").click()
        self.wait_for("document.getElementById('dlgCollection') === null")
        board = "#######\r\n#@ $ .#\r\n#######"
        self.assertEqual(self.area_text("txtGivenMap"), board)
        self.assertEqual(self.area_text("txtSolution"), "")
        self.analyse()
        self.wait_until_idle()
        self.assert_shows_report(self.report_of_files(board.encode(), b""))

    def test_a_file_that_holds_nothing_is_refused_as_the_window_refuses_it(self):
        for name, data in [("empty.sok", b""), ("notes.txt", b"Just some words\n"),
                           ("program", b"\x7fELF\x02\x01\x01\0\0\0\n#####\n#@$.#\n#####\n")]:
            with self.subTest(name=name):
                self.open_file(name, data)
                self.wait_for("document.querySelector('.modal-message') !== null")
                self.assertEqual(
                    self.run_js("return document.querySelector('.modal-message').textContent"),
                    "Cannot open '%s': it holds no level, solution or collection." % name)
                self.element("btnModalOK").click()
                self.wait_for("document.querySelector('.modal-message') === null")
                self.assertEqual(self.area_text("txtGivenMap"), "")

    def test_a_text_shown_in_part_is_edited_copied_and_analysed_whole(self):
        # Longer than the area shows (100,000 units), with CR LF inside and at the cut.
        solution = "RRdl\r\nldRR" * 15000
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", solution)
        area = self.element("txtSolution")
        self.assertLess(len(area.get_attribute("value")), 100200)
        self.assertEqual(self.area_text("txtSolution"), solution)
        self.assertEqual(self.copied("txtSolution"), solution)
        # "RRdl", then its CR LF shown as one LF: typing and deletions patch the kept text.
        self.run_js("arguments[0].setSelectionRange(4, 4)", area)
        area.send_keys("u")
        self.assertEqual(self.area_text("txtSolution"), "RRdlu" + solution[4:])
        area.send_keys(Keys.DELETE)
        self.assertEqual(self.area_text("txtSolution"), "RRdlu" + solution[6:])
        area.send_keys(Keys.CONTROL, "z")
        area.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.area_text("txtSolution"), solution)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblUnusedMoves"), str(len(solution) - 4))
        self.assert_shows_report(self.headless_report(LEVEL, solution))
        # The run split the text after the letters it used, sending the area only what changed:
        # what the area shows is still the start of the text it keeps.
        start = re.sub("\r\n?", "\n", self.area_text("txtSolution")[:100000])
        self.assertNotEqual(start, re.sub("\r\n?", "\n", solution[:100000]))
        self.assertEqual(area.get_attribute("value")[:len(start)], start)

    def test_an_edit_while_a_long_text_goes_over_is_the_one_analysed(self):
        # A long text goes to the module in pieces between yields; an edit made at the yield
        # after its first piece, with the rest of the old text still to go, wins.
        self.paste("txtGivenMap", LEVEL)
        self.run_js("window.pushtally.areas.get('txtSolution').replaceAll("
                    "'RRdlldRR' + 'ud'.repeat(1100000))")
        pieces = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const page = window.pushtally;
            const writer = page.module.HeapTextWriter.prototype;
            const append = writer.append;
            const pieces = [];  // the units of each piece written into the module's memory
            writer.append = function (text) {
                append.call(this, text);
                pieces.push(text.length);
            };
            const yieldToBrowser = page.yieldToBrowser;
            page.yieldToBrowser = function () {
                const yielded = yieldToBrowser.call(this);
                if (pieces.at(-1) !== 1 << 20 || pieces.includes('edit'))
                    return yielded;
                return yielded.then(() => {
                    pieces.push('edit');
                    page.areas.get('txtSolution').replaceAll('RRdlldRR');
                });
            };
            page.analyse().then(() => {
                writer.append = append;
                done(pieces);
            }, (error) => done(String(error)));
        """)
        # The level, the long text's first piece, the edit, the rest of the long text, then the
        # edited text, which the run reads itself.
        self.assertEqual(pieces, [len(LEVEL), 1 << 20, "edit", 1 << 20, 2200008 - (2 << 20), 8])
        self.wait_until_idle()
        self.assertEqual(self.text("lblUnusedMoves"), "0")
        self.assert_shows_report(self.headless_report(LEVEL, "RRdlldRR"))

    def test_runs_on_a_long_text_give_back_the_memory_they_take(self):
        # A run on 10,000,000 letters takes memory for several copies of them: the warm-up
        # before it, the text handed over and the module's own copies. All but the texts the
        # module shows are given back after each run, and the runs that follow fit in the
        # memory the module has. An edit of the text, or a run, lets go of the copies of the last
        # run's letters, so that every run makes its copies in the room that the first one took.
        # The text ends in a character of two bytes, so that its room in the module grows on the
        # way.
        with open(BENCH_LEVEL, newline="") as level_file:
            self.paste("txtGivenMap", level_file.read())
        with open(BENCH_SOLUTION, newline="") as solution_file:
            solution = solution_file.read().rstrip()
        held, sizes = [], []
        for run in range(5):
            # A letter longer each time, so that every run takes the edited text anew; the last
            # run analyses the text as the one before it left it.
            if run < 4:
                self.run_js("window.pushtally.areas.get('txtSolution').replaceAll("
                            "arguments[0] + 'u'.repeat(arguments[1]) + '\u00e9')",
                            solution, 10000000 - len(solution) + run)
            self.analyse()
            self.wait_until_idle()
            self.assertEqual(self.text("lblMoves"), "32766")
            # The bytes the module's allocator holds for its callers (mallinfo's uordblks).
            held.append(self.run_js("""
                const module = window.pushtally.module;
                const info = module._malloc(40);
                module._mallinfo(info);
                const held = module.HEAPU32[(info >> 2) + 7];
                module._free(info);
                return held;"""))
            sizes.append(self.run_js("return window.pushtally.module.HEAPU8.length"))
        print("\nthe module's memory after each of five runs on 10,000,000 letters in %s: %s MB, "
              "%s MB of it held" % (BROWSER, ", ".join(str(size >> 20) for size in sizes),
                                    ", ".join("%.1f" % (size / (1 << 20)) for size in held)),
              file=sys.stderr)
        self.assertLess(max(held) - min(held), 1 << 20)
        # The module never shrinks: no larger than after the first run is the same size.
        self.assertEqual(sizes, [sizes[0]] * 5)

    def test_a_long_text_beyond_ascii_goes_over_whole(self):
        # Characters of two and four bytes, one of them across the end of the first piece that
        # goes to the module (1,048,576 units): its two units stay together.
        solution = "RRdlldRR" + "\u00e9\U0001F600" * 400000
        self.assertTrue(0xD800 <= ord(solution.encode("utf-16-le")[2 * 1048575:][:2].decode(
            "utf-16-le", "surrogatepass")) < 0xDC00)
        self.paste("txtGivenMap", LEVEL)
        self.run_js("window.pushtally.areas.get('txtSolution').replaceAll(arguments[0])",
                    solution)
        self.analyse()
        self.wait_until_idle()
        self.assert_shows_report(self.headless_report(LEVEL, solution))

    def test_a_selection_into_the_note_takes_the_hidden_rest(self):
        # The note after the part shown stands for the rest of the text: a selection from the
        # middle into it reaches the end of the text, as a plain editor's would.
        solution = "RRdl\r\nldRR" * 15000
        self.paste("txtSolution", solution)
        area = self.element("txtSolution")
        shown = len(area.get_attribute("value"))
        self.run_js("arguments[0].setSelectionRange(6, arguments[1])", area, shown)
        area.send_keys(Keys.DELETE)
        self.assertEqual(self.area_text("txtSolution"), solution[:7])
        area.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.area_text("txtSolution"), solution)
        self.run_js("arguments[0].setSelectionRange(6, arguments[1])", area, shown)
        area.send_keys("u")
        self.assertEqual(self.area_text("txtSolution"), solution[:7] + "u")

    def test_the_longest_input_replays_whole(self):
        with open(BENCH_LEVEL, newline="") as level_file:
            level = level_file.read()
        with open(BENCH_SOLUTION, newline="") as solution_file:
            solution = solution_file.read()
        self.assertEqual(len(solution.strip()), 32766)
        self.paste("txtGivenMap", level)
        self.paste("txtSolution", solution)
        self.browser.set_script_timeout(60)
        milliseconds = browsers.verdict_after_click(self.browser)
        self.wait_until_idle()
        self.assertEqual(self.text("lblMoves"), "32766")
        self.assertEqual(self.text("lblValidSolution"), "YES")
        self.assert_shows_report(self.headless_report(level, solution))
        print("\nthe 32,766-letter input in %s: verdict %.1f ms after the click"
              % (BROWSER, milliseconds),
              file=sys.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
