"""What a person meets in the page, measured where they meet it, in headless Chromium or Firefox:
every count and caption drawn whole (or cut on the left with the whole value in its tooltip),
the keyboard reaching every control in the order of the page, the focus back where it was after
a box, the names and roles that screen readers read (Chromium's accessibility tree), and an
axe-core audit at WCAG 2.2 AA with no serious or critical finding on a desktop's, a tablet's and a
phone's screen.

Usage: page_access_test.py PAGE_FOLDER TESTS_DATA_FOLDER BENCH_LEVEL BENCH_SOLUTION BROWSER AXE
"""

import os
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browsers
import page_test
from page_test import BROWSER, BENCH_LEVEL, BENCH_SOLUTION, DATA, LEVEL, WRONG_CASE

AXE = sys.argv[6] if len(sys.argv) > 6 else None

FREE_RULE = ("Solution in LuRd format, with lowercase and/or uppercase letters for moves as well "
             "as for pushes.")
STRICT_RULE = ("Solution in LuRd format, with only lowercase letters for moves and only uppercase "
               "letters for pushes.")

# Every text the page draws in a box of its own, with what is wrong with its drawing: a text
# wider or taller than its box, unless it is a value cut on the left (an ellipsis, then the end
# of the value inside the box, the whole value in the tooltip). The text's own box is measured,
# as the browser lays it out, not only the element's text.
DRAWING_FAULTS = """
    const faults = [];
    const texts = document.querySelectorAll(
        '#pushtally .label, #pushtally .switchLabel, #pushtally button, #pushtally .frame-caption');
    for (const element of texts) {
        if (element.offsetParent === null || element.textContent === '')
            continue;
        const name = element.id || element.parentElement.id;
        if (element.classList.contains('frame-caption')) {
            const frame = element.parentElement.getBoundingClientRect();
            if (element.getBoundingClientRect().right > frame.right)
                faults.push(name + ': caption wider than its frame');
            continue;
        }
        const style = getComputedStyle(element);
        const text = document.createRange();
        text.selectNodeContents(element);
        const drawn = text.getBoundingClientRect();
        const box = element.getBoundingClientRect();
        const isCut = element.scrollWidth > element.clientWidth || drawn.right > box.right + 0.5
                      || drawn.left < box.left - 0.5;
        if (element.scrollHeight > element.clientHeight)
            faults.push(name + ': taller than its box');
        if (!isCut)
            continue;
        const isCutOnTheLeft = style.textOverflow === 'ellipsis' && style.direction === 'rtl'
                               && drawn.right <= box.right + 0.5;
        if (!isCutOnTheLeft)
            faults.push(name + ': "' + element.textContent + '" cut, its end not drawn');
        else if (element.title !== element.textContent)
            faults.push(name + ': "' + element.textContent + '" cut, tooltip "' + element.title
                        + '"');
    }
    return faults;
"""


class PageCase(browsers.PageDriving, unittest.TestCase):
    """The page opened afresh for each test, driven by the page tests' own means."""

    setUpClass = classmethod(page_test.PageTest.setUpClass.__func__)
    tearDownClass = classmethod(page_test.PageTest.tearDownClass.__func__)
    setUp = page_test.PageTest.setUp
    select_all_of = page_test.PageTest.select_all_of
    paste = page_test.PageTest.paste
    analyse = page_test.PageTest.analyse
    wait_until_idle = page_test.PageTest.wait_until_idle
    headless_report = page_test.PageTest.headless_report

    def focused(self):
        return self.run_js("return document.activeElement.id")

    def press(self, *keys):
        self.browser.switch_to.active_element.send_keys(*keys)

    def paste_longest_input(self):
        with open(BENCH_LEVEL, newline="") as level_file:
            level = level_file.read()
        with open(BENCH_SOLUTION, newline="") as solution_file:
            solution = solution_file.read()
        self.paste("txtGivenMap", level)
        self.paste("txtSolution", solution)
        return level, solution

    def open_file(self, path):
        self.browser.find_element(By.CSS_SELECTOR, "input[type=file]").send_keys(path)


class DrawnTextTest(PageCase):
    def assert_drawn_whole(self):
        self.assertEqual(self.run_js(DRAWING_FAULTS), [])

    def test_every_text_at_start_and_both_rules_drawn_whole(self):
        self.assert_drawn_whole()
        self.element("lblLuRdOption").click()
        self.assertEqual(self.text("lblLuRdOption"), FREE_RULE)
        self.assert_drawn_whole()

    def test_counts_of_the_longest_input_drawn_whole(self):
        level, solution = self.paste_longest_input()
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblMoves"), "32766")
        self.assert_drawn_whole()
        # A place holds every count up to 32,767 in the label's own font, as tall as its caption's.
        caption, value = self.run_js("""
            return arguments[0].map((name) => {
                const text = document.createRange();
                text.selectNodeContents(document.getElementById(name));
                return text.getBoundingClientRect().height;
            });""", ["Label14", "lblMoves"])
        self.assertEqual(value, caption)
        # The widest count of all, in every value label of the solution's frame at once.
        self.run_js("for (const name of arguments[0]) window.pushtally.showText("
                    "window.pushtally.field(name), '-32768', -1);",
                    [label for label, _ in page_test.FRAMES["solution"]])
        self.assert_drawn_whole()

    def shown_count(self, name):
        """How the value label draws its count: whether it is cut, the box its text is drawn in
        against the label's (the text's own span where it has one), and its tooltip."""
        return self.run_js("""
            const label = document.getElementById(arguments[0]);
            const text = document.createRange();
            text.selectNodeContents(label);
            return {text: label.textContent, isCut: label.classList.contains('elided'),
                    fits: label.scrollWidth <= label.clientWidth
                          && text.getBoundingClientRect().width <= label.clientWidth,
                    isSmaller: label.firstElementChild !== null, title: label.title};""", name)

    def test_six_digits_drawn_whole_in_a_smaller_font_and_more_cut_on_the_left(self):
        # The unused moves of a solution of 123,464 letters, from a run.
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR" + "u" * 123456)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.shown_count("lblUnusedMoves"),
                         {"text": "123456", "isCut": False, "fits": True, "isSmaller": True,
                          "title": ""})
        self.assert_drawn_whole()
        # Six digits, the widest of them included, fit the smaller font; seven and eight do
        # not, and show the end of the value, the whole of it in the tooltip.
        for value, is_cut in [("100000", False), ("888888", False), ("999999", False),
                              ("1000000", True), ("99999999", True)]:
            with self.subTest(value=value):
                self.run_js("window.pushtally.showText(window.pushtally.field('lblUnusedMoves'),"
                            " arguments[0], -1);", value)
                self.assertEqual(self.shown_count("lblUnusedMoves"),
                                 {"text": value, "isCut": is_cut, "fits": not is_cut,
                                  "isSmaller": not is_cut, "title": value if is_cut else ""})
                self.assert_drawn_whole()

    def test_ten_million_letters_show_the_end_of_their_unused_moves(self):
        level, solution = self.paste_longest_input()
        # The same solution continued to 10,000,000 letters.
        solution = solution.rstrip()
        self.paste("txtSolution", solution + "u" * (10000000 - len(solution)))
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblUnusedMoves"), "9967234")
        self.assertEqual(self.element("lblUnusedMoves").get_attribute("title"), "9967234")
        self.assertEqual(self.text("lblMoves"), "32766")
        self.assert_drawn_whole()


class ResultsTest(PageCase):
    def announced(self, level, solution):
        """Every text the status line takes, from a run of the texts to its end."""
        self.paste("txtGivenMap", level)
        self.paste("txtSolution", solution)
        self.run_js("""
            window.announced = [];
            const status = document.getElementById('runStatus');
            new MutationObserver(() => {
                if (status.textContent !== '')
                    window.announced.push(status.textContent);
            }).observe(status, {childList: true, characterData: true, subtree: true});""")
        self.analyse()
        self.wait_until_idle()
        return self.run_js("return window.announced")

    def test_a_run_is_announced_once_at_its_end(self):
        for level, solution, announced in [
                (LEVEL, "RRdlldRR", "Solution valid, 8 moves, 4 pushes"),
                # Valid only where it solves the level: the window's sentences.
                (LEVEL, "RRdl", "Solution not valid, map not solved, 4 moves, 2 pushes"),
                (LEVEL, "RRRR", "Solution not valid, map not solved, 1 error, 3 moves, 3 pushes"),
                (LEVEL, "", "Solution not valid, map not solved, 0 moves, 0 pushes"),
                ("\ufeff" + LEVEL, "RRdlldRR", "Level not valid, 1 error"),
                (LEVEL.replace("@", " "), "", "Level not valid, 0 sokobans")]:
            with self.subTest(level=level, solution=solution):
                self.open_page(browsers.page_address(self.server))
                self.assertEqual(self.announced(level, solution), [announced])
                self.assertEqual(self.run_js("return document.getElementById('runStatus')"
                                             ".getAttribute('role')"), "status")

    def test_a_cut_count_shows_whole_with_the_focus(self):
        label = "lblUnusedMoves"
        show = "window.pushtally.showText(window.pushtally.field(arguments[0]), arguments[1], -1)"
        drawn_whole = """
            const label = document.getElementById(arguments[0]);
            const text = document.createRange();
            text.selectNodeContents(label);
            const drawn = text.getBoundingClientRect();
            const box = label.getBoundingClientRect();
            return label.scrollWidth <= label.clientWidth && drawn.left >= box.left - 0.5
                   && drawn.right <= box.right + 0.5;"""
        self.run_js(show, label, "99999999")
        self.assertFalse(self.run_js(drawn_whole, label))
        self.assertEqual(self.element(label).get_attribute("tabindex"), "0")
        self.run_js("document.getElementById(arguments[0]).focus()", label)
        self.assertEqual(self.focused(), label)
        self.assertTrue(self.run_js(drawn_whole, label))
        # A value drawn whole is no place to stop at.
        self.run_js(show, label, "100000")
        self.assertIsNone(self.element(label).get_attribute("tabindex"))


class CopyLinkTest(PageCase):
    # The button shows its answer for a moment only, which a busy machine may let pass before a
    # test reads it: the button is read as each answer is told.
    WATCH_ANSWERS = """
        window.answersTold = [];
        const status = document.getElementById('runStatus');
        new MutationObserver(() => window.answersTold.push(
            [status.textContent, document.getElementById('cmdCopyLink').textContent]))
            .observe(status, {childList: true, characterData: true, subtree: true});
    """

    def answer_told(self, count):
        self.wait_for("window.answersTold.filter(([told]) => told !== '').length >= %d" % count)
        return [pair for pair in self.run_js("return window.answersTold") if pair[0]][count - 1]

    def test_copy_link_says_what_it_did(self):
        # The clipboard takes the link; which browser lets a test read it back is another test's.
        self.run_js("navigator.clipboard.writeText = () => Promise.resolve();")
        self.run_js(self.WATCH_ANSWERS)
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "du" * 200 + "RRdlldRR")
        self.element("cmdCopyLink").click()
        self.assertEqual(self.answer_told(1), ["Link copied", "Link copied"])
        self.assertEqual(self.run_js(DRAWING_FAULTS), [])
        # During a paced replay it says why there is no link yet.
        slow_down = self.element("txtSlowDown")
        slow_down.clear()
        slow_down.send_keys("100")
        self.analyse()
        self.wait_for("!document.getElementById('cmdSlowDown').hidden")
        self.element("cmdCopyLink").click()
        self.assertEqual(self.answer_told(2),
                         ["No link during a run: the solution's area holds only the letters done "
                          "so far. Copy the link when the run ends.", "After the run"])
        self.assertEqual(self.run_js(DRAWING_FAULTS), [])
        self.element("cmdSlowDown").click()
        self.wait_until_idle()
        # The run's result is told at its end, and the button reads "Copy link" again.
        self.assertEqual(self.text("runStatus"), "Solution valid, 408 moves, 4 pushes")
        self.wait_for("document.getElementById('cmdCopyLink').textContent === 'Copy link'")


class ChooserTest(PageCase):
    def lists(self):
        """Each list of the chooser as a screen reader is told it: its role and name, the rows
        selected, the active one, and whether it has the focus, with the outline drawn round it."""
        return self.run_js("""
            return ['lstPuzzles', 'lstSections'].map((id) => {
                const body = document.getElementById(id);
                const table = body.closest('table');
                const active = document.getElementById(table.getAttribute('aria-activedescendant'));
                const frame = getComputedStyle(table.parentElement);
                return {role: table.getAttribute('role'), name: table.getAttribute('aria-label'),
                        selected: Array.from(body.rows)
                            .filter((row) => row.getAttribute('aria-selected') === 'true')
                            .map((row) => row.cells[1].textContent),
                        active: active && body.contains(active) ? active.cells[1].textContent
                                                                : null,
                        hasFocus: document.activeElement === table,
                        outline: frame.outlineStyle === 'none' ? 0
                                                               : parseFloat(frame.outlineWidth)};
            });""")

    def test_the_arrow_keys_move_the_selected_row_of_the_focused_list(self):
        self.open_file(os.path.abspath(os.path.join(DATA, "collection.sok")))
        self.wait_for("document.getElementById('dlgCollection') !== null")

        def shown(puzzle, section, focused):
            names = ["Puzzles", "Solutions and saved games"]
            return [{"role": "grid", "name": name, "selected": [row], "active": row,
                     "hasFocus": name == focused, "outline": 2 if name == focused else 0}
                    for name, row in zip(names, [puzzle, section])]
        # The filter box has the focus; its arrow keys move through the puzzles as well.
        self.assertEqual(self.lists(), shown("Level E", "Solution 8/4", None))
        self.press(Keys.TAB)
        self.assertEqual(self.lists(), shown("Level E", "Solution 8/4", "Puzzles"))
        self.press(Keys.ARROW_DOWN)
        self.assertEqual(self.lists(), shown("Two sokobans", "(no title)", "Puzzles"))
        self.press(Keys.ARROW_UP)
        self.press(Keys.TAB)
        self.assertEqual(self.lists(),
                         shown("Level E", "Solution 8/4", "Solutions and saved games"))
        self.press(Keys.ARROW_DOWN)
        self.assertEqual(self.lists(), shown("Level E", "Over two lines with counts",
                                             "Solutions and saved games"))
        self.press(Keys.SHIFT, Keys.TAB)
        self.press(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "txtFilter")
        self.press(Keys.ARROW_DOWN)
        self.assertEqual(self.lists(), shown("Two sokobans", "(no title)", None))


# The focused element's outline, as drawn: its style, width, and contrast against what is around
# it (the first colour behind the element's parent); and the same for the element's own border.
FOCUS_LOOK = """
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\\d.]+/g).slice(0, 3).map((part) => {
            const c = part / 255;
            return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const contrast = (one, other) => {
        const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
        return (light + 0.05) / (dark + 0.05);
    };
    const element = document.activeElement;
    let behind = element.parentElement;
    while (behind && /^rgba\\(.*, 0\\)$|^transparent$/.test(getComputedStyle(behind).backgroundColor))
        behind = behind.parentElement;
    const around = behind ? getComputedStyle(behind).backgroundColor : 'rgb(255, 255, 255)';
    const style = getComputedStyle(element);
    return {id: element.id, outline: style.outlineStyle, width: parseFloat(style.outlineWidth),
            contrast: contrast(style.outlineColor, around),
            border: parseFloat(style.borderTopWidth),
            borderContrast: contrast(style.borderTopColor, around)};
"""


class FocusTest(PageCase):
    def test_the_focused_control_is_outlined_for_all_to_see(self):
        looks = []
        for _ in range(8):
            self.press(Keys.TAB)
            looks.append(self.run_js(FOCUS_LOOK))
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.element("btnAnalyse").send_keys(Keys.SPACE)
        self.wait_for("document.getElementById('btnModalYes') !== null")
        looks.append(self.run_js(FOCUS_LOOK))
        self.assertEqual(len({look["id"] for look in looks}), len(looks))
        for look in looks:
            with self.subTest(control=look["id"]):
                self.assertEqual(look["outline"], "solid")
                self.assertGreaterEqual(look["width"], 2)
                self.assertGreaterEqual(look["contrast"], 3)
        self.press(Keys.RETURN)
        self.wait_until_idle()

    def test_the_rule_switch_is_bordered_as_a_button(self):
        # Reached from the keyboard: the pointer is away, and draws no lighter face.
        self.press(Keys.TAB)
        self.press(Keys.SPACE)
        look = self.run_js(FOCUS_LOOK)
        self.assertEqual(look["id"], "lblLuRdOption")
        self.assertGreaterEqual(look["border"], 1)
        self.assertGreaterEqual(look["borderContrast"], 3)
        self.assertEqual(self.text("lblLuRdOption"), FREE_RULE)


class KeyboardTest(PageCase):
    def test_tab_goes_through_the_controls_in_the_order_of_the_page(self):
        self.assertEqual(self.run_js(
            "return Array.from(document.querySelectorAll('[tabindex]'))"
            ".filter((element) => element.tabIndex > 0).map((element) => element.id)"), [])
        self.assertEqual(self.focused(), "txtGivenMap")
        order = []
        for _ in range(8):
            self.press(Keys.TAB)
            order.append(self.focused())
        # "Reset to 0" is hidden until a paced replay runs, and the move browser until a run
        # has ended.
        self.assertEqual(order, ["lblLuRdOption", "txtSolution", "txtUsedMap", "btnAnalyse",
                                 "btnPicture", "txtSolutionControl", "txtSlowDown", "cmdOpen"])
        for expected in ["txtSlowDown", "txtSolutionControl"]:
            self.press(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.focused(), expected)

    def test_the_board_panel_is_reached_and_used_by_the_keyboard_alone(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.element("btnAnalyse").send_keys(Keys.SPACE)
        self.wait_until_idle()
        self.assertEqual(self.focused(), "btnAnalyse")
        order = []
        for _ in range(6):
            self.press(Keys.TAB)
            order.append(self.focused())
        self.assertEqual(order, ["btnPicture", "boardPicture", "sldPoint", "btnPreviousPush",
                                 "btnNextPush", "txtSolutionControl"])
        slider_text = "return document.getElementById('sldPoint').getAttribute('aria-valuetext')"
        # Back to the picture, whose keys move the point as the slider's do.
        for _ in range(4):
            self.press(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "boardPicture")
        self.press(Keys.HOME)
        self.assertEqual(self.run_js(slider_text), "Letter 0 of 8: move 0, push 0")
        self.press(Keys.TAB)
        self.press(Keys.CONTROL, Keys.ARROW_RIGHT)
        self.assertEqual(self.run_js(slider_text), "Letter 1 of 8: move 1, push 1")
        self.press(Keys.TAB)
        self.press(Keys.TAB)
        self.press(Keys.ENTER)  # "Next push"
        self.assertEqual(self.run_js(slider_text), "Letter 2 of 8: move 2, push 2")
        # The switch hides the picture and shows it again.
        for _ in range(4):
            self.press(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "btnPicture")
        for pressed, drawn in [("false", False), ("true", True)]:
            self.press(Keys.SPACE)
            self.assertEqual(self.element("btnPicture").get_attribute("aria-pressed"), pressed)
            self.assertEqual(self.element("boardPicture").is_displayed(), drawn)

    def test_the_rule_switch_takes_the_focus_and_switches_with_space_and_enter(self):
        self.press(Keys.TAB)
        self.assertEqual(self.focused(), "lblLuRdOption")
        self.assertNotEqual(self.run_js(
            "return getComputedStyle(document.activeElement).outlineStyle"), "none")
        self.press(Keys.SPACE)
        self.assertEqual(self.text("lblLuRdOption"), FREE_RULE)
        self.press(Keys.ENTER)
        self.assertEqual(self.text("lblLuRdOption"), STRICT_RULE)
        # The keys switch the rule the analysis obeys, as a click does.
        self.press(Keys.SPACE)
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_until_idle()  # no question under the free rule
        self.assertEqual(self.text("lblValidSolution"), "YES")
        self.assertEqual(self.text("lblCorrections"), "0")

    def test_the_focus_goes_back_after_the_question(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.element("btnAnalyse").send_keys(Keys.SPACE)
        self.wait_for("document.getElementById('btnModalYes') !== null")
        self.assertEqual(self.focused(), "btnModalYes")
        self.press(Keys.RETURN)
        self.wait_until_idle()
        self.assertEqual(self.focused(), "btnAnalyse")

    def test_the_focus_goes_back_after_the_chooser_and_a_message(self):
        self.element("txtSolution").click()
        self.open_file(os.path.abspath(os.path.join(DATA, "collection.sok")))
        self.wait_for("document.getElementById('dlgCollection') !== null")
        self.assertEqual(self.focused(), "txtFilter")
        self.press(Keys.ESCAPE)
        self.wait_for("document.getElementById('dlgCollection') === null")
        self.assertEqual(self.focused(), "txtSolution")

        self.element("txtSlowDown").click()
        self.run_js("showMessage('Open', 'A message.')")
        self.wait_for("document.getElementById('btnModalOK') !== null")
        self.assertEqual(self.focused(), "btnModalOK")
        self.press(Keys.RETURN)
        self.wait_for("document.getElementById('btnModalOK') === null")
        self.assertEqual(self.focused(), "txtSlowDown")


@unittest.skipUnless(BROWSER == "chromium", "the accessibility tree is read through Chromium's "
                                            "DevTools protocol")
class ScreenReaderTest(PageCase):
    def named_nodes(self):
        """The accessibility tree's nodes that are not ignored, each with its element's id (None
        for a node of no element with an id), role, name and description."""
        tree = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})
        nodes = []
        for node in tree["nodes"]:
            if node.get("ignored") or "backendDOMNodeId" not in node:
                continue
            described = self.browser.execute_cdp_cmd(
                "DOM.describeNode", {"backendNodeId": node["backendDOMNodeId"]})["node"]
            attributes = described.get("attributes", [])
            attributes = dict(zip(attributes[::2], attributes[1::2]))
            nodes.append({"id": attributes.get("id"), "role": node["role"]["value"],
                          "name": node.get("name", {}).get("value", ""),
                          "description": node.get("description", {}).get("value", "")})
        return nodes

    def assert_controls_named(self, nodes):
        controls = [node for node in nodes
                    if node["role"] in ("textbox", "button", "switch", "listbox", "grid", "dialog",
                                        "alertdialog", "checkbox", "combobox", "spinbutton",
                                        "slider", "image")]
        self.assertGreater(len(controls), 0)
        self.assertEqual([node for node in controls if not node["name"].strip()], [])

    def test_every_control_is_named_by_its_caption(self):
        nodes = self.named_nodes()
        self.assert_controls_named(nodes)
        roles_and_names = {node["id"]: (node["role"], node["name"]) for node in nodes}
        expected = {
            "txtGivenMap": ("textbox", "Level"),
            "txtSolution": ("textbox", STRICT_RULE),
            "txtSolutionControl": ("textbox", "Solution Control"),
            "txtUsedMap": ("textbox", "Useful Level"),
            "txtSlowDown": ("textbox", "w/ slow down factor ="),
            "lblLuRdOption": ("button", STRICT_RULE),
            "btnAnalyse": ("button", "Analyse"),
            "cmdOpen": ("button", "Open..."),
            "btnPicture": ("button", "Board picture"),
        }
        for name, role_and_name in expected.items():
            self.assertEqual(roles_and_names.get(name), role_and_name, name)
        # The switch's name says the rule in force, and so does the solution's.
        self.element("lblLuRdOption").click()
        roles_and_names = {node["id"]: (node["role"], node["name"]) for node in self.named_nodes()}
        self.assertEqual(roles_and_names["lblLuRdOption"], ("button", FREE_RULE))
        self.assertEqual(roles_and_names["txtSolution"], ("textbox", FREE_RULE))

    def test_the_picture_is_read_as_the_text_board_and_the_slider_named(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.analyse()
        self.wait_until_idle()
        self.element("sldPoint").send_keys(Keys.HOME)
        nodes = self.named_nodes()
        self.assert_controls_named(nodes)
        roles_and_names = {node["id"]: (node["role"], node["name"]) for node in nodes}
        # The board's lines, read one after another, each blank kept.
        self.assertEqual(roles_and_names["boardPicture"],
                         ("image", " ".join(line.replace(" ", "\u00a0")
                                            for line in LEVEL.split("\r\n")[:-1])))
        self.assertEqual(roles_and_names["sldPoint"], ("slider", "Point in the solution"))
        # The tree gives the slider's number, not its value text, which the attribute holds.
        self.assertEqual(self.element("sldPoint").get_attribute("aria-valuetext"),
                         "Letter 0 of 8: move 0, push 0")

    def test_a_value_is_read_with_its_captions_and_the_result_announced(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.analyse()
        self.wait_until_idle()
        nodes = self.named_nodes()
        roles_and_names = {node["id"]: (node["role"], node["name"]) for node in nodes}
        for name, role_and_name in [("lblMoves", ("definition", "Moves: 8")),
                                    ("lblSteps", ("definition", "Pushing Sessions: 2")),
                                    ("lblValidMap", ("definition", "Valid: YES"))]:
            self.assertEqual(roles_and_names.get(name), role_and_name, name)
        # Each caption is read once, with its value.
        self.assertNotIn("Label14", roles_and_names)
        self.assertNotIn("Label2", roles_and_names)
        # The status line's text, as the tree holds it for a screen reader to announce.
        tree = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in tree}
        statuses = [node for node in tree
                    if node["role"]["value"] == "status" and not node.get("ignored")]
        self.assertEqual(len(statuses), 1)

        def texts(node):
            if node["role"]["value"] == "StaticText":
                return [node["name"]["value"]]
            return [text for child in node.get("childIds", []) for text in texts(by_id[child])]
        self.assertEqual(texts(statuses[0]), ["Solution valid, 8 moves, 4 pushes"])

    def test_the_level_errors_say_where_the_first_wrong_character_is(self):
        """A byte order mark takes no room on the screen: the level's error count says where it
        is, in its tooltip and as its description, until an edit blanks the count."""
        self.paste("txtGivenMap", "\ufeff" + LEVEL)
        self.analyse()
        self.wait_until_idle()
        self.assertEqual(self.text("lblErrors"), "1")
        note = ("First error: line 1, column 1, U+FEFF byte order mark\n"
                "A level is made of # @ + $ * . and the space.")
        self.assertEqual(self.element("lblErrors").get_attribute("title"), note)
        # The accessibility tree runs the two lines into one, as a screen reader reads them.
        described = {node["id"]: node["description"] for node in self.named_nodes()}
        self.assertEqual(described.get("lblErrors"), note.replace("\n", " "))
        self.paste("txtGivenMap", LEVEL)
        self.assertEqual(self.text("lblErrors"), "")
        self.assertEqual(self.element("lblErrors").get_attribute("title"), "")
        described = {node["id"]: node["description"] for node in self.named_nodes()}
        self.assertEqual(described.get("lblErrors", ""), "")

    def test_the_question_is_an_alert_dialog_over_an_inert_page(self):
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", WRONG_CASE)
        self.analyse()
        self.wait_for("document.getElementById('btnModalYes') !== null")
        nodes = self.named_nodes()
        self.assert_controls_named(nodes)
        dialogs = [node for node in nodes if node["role"] == "alertdialog"]
        self.assertEqual([(node["name"], node["description"]) for node in dialogs],
                         [("Error: wrong move...",
                           "Replace D by d and continue with corrected move?")])
        # The page behind the box is out of reach: only the box's buttons are left.
        self.assertEqual(sorted(node["id"] for node in nodes if node["role"] == "button"),
                         ["btnModalNo", "btnModalYes"])
        self.assertNotIn("textbox", [node["role"] for node in nodes])
        self.element("btnModalYes").click()
        self.wait_until_idle()
        self.assertIn("txtGivenMap", [node["id"] for node in self.named_nodes()])

    def test_the_chooser_is_a_named_dialog(self):
        self.open_file(os.path.abspath(os.path.join(DATA, "collection.sok")))
        self.wait_for("document.getElementById('dlgCollection') !== null")
        nodes = self.named_nodes()
        self.assert_controls_named(nodes)
        self.assertEqual([node["name"] for node in nodes if node["role"] == "dialog"],
                         ["Checker fixtures - collection.sok"])
        self.assertEqual([node["name"] for node in nodes if node["role"] == "grid"],
                         ["Puzzles", "Solutions and saved games"])
        self.assertNotIn("txtGivenMap", [node["id"] for node in nodes])


# What a small or touched screen shows badly: a text under 14 pixels, a control or a chooser's row
# under 44 pixels tall (a button also under 44 wide), anything wider than the screen.
SMALL_SCREEN_FAULTS = """
    const faults = [];
    if (document.documentElement.scrollWidth > innerWidth)
        faults.push('page wider than the screen: ' + document.documentElement.scrollWidth);
    for (const element of document.querySelectorAll('#pushtally *, .modal-box *')) {
        if (element.offsetParent === null || element.closest('.unseen'))  // not drawn
            continue;
        const name = element.id || element.getAttribute('class');
        // A mark inside a picture is drawn at the picture's scale, its text told by the picture's
        // alternative.
        const hasText = !element.closest('svg') && Array.from(element.childNodes).some(
            (node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '');
        if (hasText && parseFloat(getComputedStyle(element).fontSize) < 14)
            faults.push(name + ': text of ' + getComputedStyle(element).fontSize);
        const box = element.getBoundingClientRect();
        if (element.matches('button, textarea, input, [tabindex], .chooser-list tbody tr')
            && box.height < 44)
            faults.push(name + ': ' + box.height + ' px tall');
        if (element.matches('button, [role=button]') && box.width < 44)
            faults.push(name + ': ' + box.width + ' px wide');
        if (box.right > innerWidth || box.left < 0)
            faults.push(name + ': beyond the screen');
    }
    return faults;
"""


@unittest.skipUnless(BROWSER == "chromium", "screens are emulated through Chromium's DevTools "
                                            "protocol")
class SmallScreenTest(PageCase):
    def emulate(self, width, height, mobile):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2 if mobile else 1,
            "mobile": mobile})
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.setTouchEmulationEnabled",
                        {"enabled": False})
        self.open_page(self.browser.current_url)

    def boxes(self, names):
        return self.run_js("return arguments[0].map((name) => "
                           "document.getElementById(name).getBoundingClientRect().toJSON())", names)

    def wait_until_still(self):
        """Waits for the end of a smooth scroll of the page: its place the same for some
        frames."""
        self.browser.set_script_timeout(30)
        self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            let last = scrollY;
            let stillFrames = 0;
            const look = () => {
                stillFrames = scrollY === last ? stillFrames + 1 : 0;
                last = scrollY;
                if (stillFrames >= 5)
                    done();
                else
                    requestAnimationFrame(look);
            };
            requestAnimationFrame(look);""")

    def tap(self, name):
        self.run_js("document.getElementById(arguments[0]).scrollIntoView({block: 'nearest'})",
                    name)
        box = self.boxes([name])[0]
        point = {"x": box["x"] + box["width"] / 2, "y": box["y"] + box["height"] / 2}
        for kind, points in [("touchStart", [point]), ("touchEnd", [])]:
            self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                         {"type": kind, "touchPoints": points})

    def test_touch_screens_of_every_shape_show_the_controls_one_under_another(self):
        # A phone upright, a tablet, phones held sideways: wider than the window, yet touched.
        for width, height, are_frames_side_by_side in [
                (390, 844, False), (768, 1024, True), (844, 390, True), (915, 412, True)]:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.emulate(width, height, True)
                self.paste("txtGivenMap", LEVEL)
                self.paste("txtSolution", "RRdlldRR")
                self.analyse()
                self.wait_until_idle()
                self.wait_until_still()
                self.assertEqual(self.text("lblSolved"), "YES")
                self.assertEqual(self.run_js(SMALL_SCREEN_FAULTS), [])
                self.assertGreater(self.boxes(["txtSolution"])[0]["width"], width - 40)
                # The frames at the screen's width, one under another, or side by side where
                # the screen is wide enough for them.
                frames = self.boxes(["Frame1", "Frame2", "frmMapControl"])
                for left, right in zip(frames, frames[1:]):
                    if are_frames_side_by_side:
                        self.assertLessEqual(left["right"], right["left"])
                        self.assertEqual(left["top"], right["top"])
                    else:
                        self.assertLessEqual(left["bottom"], right["top"])
                self.assertGreater(frames[-1]["right"] - frames[0]["left"], width - 40)
                # A tap on the rule switches it.
                self.tap("lblLuRdOption")
                self.assertEqual(self.text("lblLuRdOption"), FREE_RULE)
                # The chooser fits the screen as well.
                self.open_file(os.path.abspath(os.path.join(DATA, "collection.sok")))
                self.wait_for("document.getElementById('dlgCollection') !== null")
                self.assertEqual(self.run_js(SMALL_SCREEN_FAULTS), [])

    def browse(self):
        """A run, then the slider moved by a tap on it."""
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.analyse()
        self.wait_until_idle()
        self.wait_until_still()
        self.tap("sldPoint")
        self.wait_for("window.pushtally.moveBrowser.point !== null")

    def test_the_picture_stands_above_the_text_board_at_the_screens_width(self):
        for width, height in [(390, 844), (844, 390)]:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.emulate(width, height, True)
                self.browse()
                self.assertEqual(self.run_js(SMALL_SCREEN_FAULTS), [])
                picture, caption = self.boxes(["boardPicture", "Label9"])
                self.assertLessEqual(picture["bottom"], caption["top"])
                self.assertGreater(picture["width"], width - 40)

    def test_the_picture_stands_beside_the_window_where_there_is_room(self):
        for width, height, is_beside in [(1280, 800, True), (1000, 800, False)]:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.emulate(width, height, False)
                self.browse()
                window, panel, board = self.boxes(["pushtally", "boardPanel",
                                                   "txtSolutionControl"])
                if is_beside:
                    self.assertLessEqual(panel["right"], window["left"])
                    self.assertEqual(panel["top"], board["top"])
                else:
                    self.assertGreaterEqual(panel["top"], window["bottom"])
                self.assertGreaterEqual(panel["left"], 0)
                self.assertLessEqual(panel["right"], width)
                self.assertEqual(self.run_js(DRAWING_FAULTS), [])

    def test_the_verdict_is_brought_into_sight_after_a_run(self):
        in_sight = ("const box = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return box.top >= 0 && box.bottom <= innerHeight;")
        # The verdict of the solution, or of the level where the level is not valid, on a phone
        # and on a smaller one, where the two are not in sight together.
        level_wrong = "\ufeff" + LEVEL
        for (width, height), level, verdict in [
                ((390, 844), LEVEL, "lblValidSolution"), ((390, 844), level_wrong, "lblValidMap"),
                ((320, 568), LEVEL, "lblValidSolution"), ((320, 568), level_wrong, "lblValidMap")]:
            with self.subTest(screen="%dx%d" % (width, height), verdict=verdict):
                self.emulate(width, height, True)
                self.paste("txtGivenMap", level)
                self.paste("txtSolution", "RRdlldRR")
                # "Analyse" tapped at the foot of the screen, the results far below it.
                self.run_js("document.getElementById('btnAnalyse')"
                            ".scrollIntoView({block: 'end'})")
                self.assertFalse(self.run_js(in_sight, verdict))
                self.tap("btnAnalyse")
                self.wait_until_idle()
                self.wait_until_still()
                self.assertTrue(self.run_js(in_sight, verdict))
                self.assertEqual(self.text(verdict), "NO" if level == level_wrong else "YES")
        # A verdict in sight, at the foot of the screen, stays where it is.
        self.paste("txtGivenMap", LEVEL)
        self.run_js("document.getElementById('btnAnalyse').click()")
        self.wait_until_idle()
        self.wait_until_still()
        self.run_js("document.getElementById('lblValidSolution').scrollIntoView({block: 'end'})")
        at = self.run_js("return scrollY")
        self.run_js("document.getElementById('btnAnalyse').click()")
        self.wait_until_idle()
        self.wait_until_still()
        self.assertEqual(self.run_js("return scrollY"), at)

    def test_the_verdict_is_brought_into_sight_at_once_where_motion_is_reduced(self):
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.setEmulatedMedia",
                        {"features": []})
        self.emulate(390, 844, True)
        self.paste("txtGivenMap", LEVEL)
        self.paste("txtSolution", "RRdlldRR")
        self.run_js("document.getElementById('btnAnalyse').scrollIntoView({block: 'end'})")
        self.wait_until_still()
        self.run_js("window.placesScrolledTo = [];"
                    "addEventListener('scroll', () => window.placesScrolledTo.push(scrollY));")
        self.tap("btnAnalyse")
        self.wait_until_idle()
        self.wait_until_still()
        # One step, straight to the results.
        self.assertEqual(self.run_js("return window.placesScrolledTo"),
                         [self.run_js("return scrollY")])
        box = self.boxes(["lblValidSolution"])[0]
        self.assertTrue(box["top"] >= 0 and box["bottom"] <= 844, box)

    # Selecting by a long press is the phone browser's own gesture on a text area, which
    # headless Chromium's touch emulation does not make; what the page can spoil is held here:
    # the touches reach the page uncancelled, and the areas' text stays selectable.
    def test_a_long_press_on_a_text_area_is_left_to_the_browser(self):
        self.emulate(390, 844, True)
        self.paste("txtSolution", "RRdlldRR")
        self.run_js("""
            window.touchesSeen = [];
            for (const kind of ['touchstart', 'touchend', 'contextmenu', 'selectstart'])
                window.addEventListener(kind, (event) => window.touchesSeen.push(
                    {kind: event.type, cancelled: event.defaultPrevented}));
        """)
        for name in ["txtGivenMap", "txtSolution", "txtSolutionControl", "txtUsedMap"]:
            with self.subTest(area=name):
                self.run_js("arguments[0].scrollIntoView({block: 'center'});"
                            "window.touchesSeen = [];", self.element(name))
                box = self.boxes([name])[0]
                point = {"x": box["x"] + 10, "y": box["y"] + 10}
                self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                             {"type": "touchStart", "touchPoints": [point]})
                self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                             {"type": "touchEnd", "touchPoints": []})
                seen = self.run_js("return window.touchesSeen")
                self.assertEqual([touch["kind"] for touch in seen][:2], ["touchstart", "touchend"])
                self.assertEqual([touch for touch in seen if touch["cancelled"]], [])
                self.assertNotEqual(self.run_js(
                    "return getComputedStyle(arguments[0]).userSelect", self.element(name)), "none")

    def test_the_area_typed_in_stays_in_sight_when_the_keyboard_opens(self):
        self.emulate(390, 844, True)
        self.element("txtUsedMap").click()
        self.run_js("scrollTo(0, 0)")
        # The keyboard opening leaves the upper half of the screen to the page.
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 400, "deviceScaleFactor": 2, "mobile": True})
        self.wait_for("document.getElementById('txtUsedMap').getBoundingClientRect().top >= 0"
                      " && document.getElementById('txtUsedMap').getBoundingClientRect().top"
                      " < visualViewport.height")
        self.assertEqual(self.focused(), "txtUsedMap")

    def test_a_screen_as_wide_as_the_window_with_a_mouse_shows_the_window_centred(self):
        for width, height in [(1280, 800), (844, 390)]:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.emulate(width, height, False)
                window = self.boxes(["pushtally"])[0]
                self.assertEqual(window["width"], 792)
                # Centred beside the scroll bar, where the screen is lower than the window.
                beside = self.run_js("return document.documentElement.clientWidth")
                self.assertAlmostEqual(window["left"], beside - window["right"], delta=1)
                # The window's places, under a band of 10 pixels that the rule switch grows
                # into.
                frame = self.boxes(["Frame1"])[0]
                self.assertEqual((frame["left"] - window["left"], frame["top"] - window["top"]),
                                 (320, 314))


# The screens the page is audited at: a desktop's, a tablet's and a phone's upright and held
# sideways, in CSS pixels.
SCREENS = [(1280, 800), (768, 1024), (390, 844), (844, 390)]

# The rules of WCAG 2.2 at levels A and AA, which the page claims: axe-core's default set leaves
# some of them out, such as the size of what a finger or a pointer has to hit.
AUDIT = """
    const done = arguments[arguments.length - 1];
    axe.run(document, {runOnly: {type: 'tag',
                                 values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}})
        .then((results) => done(results.violations
            .filter((violation) => ['serious', 'critical'].includes(violation.impact))
            .map((violation) => violation.id + ' (' + violation.impact + '): '
                 + violation.nodes.map((node) => node.target.join(' ')).join(', '))));
"""


@unittest.skipUnless(AXE, "the audit needs axe-core")
class AuditTest(PageCase):
    """axe-core's audit at WCAG 2.2 AA of the page as it stands at each moment, on a desktop's,
    a tablet's and a phone's screen, failing on any serious or critical finding."""

    def show_at(self, width, height):
        """The page opened afresh on a screen of that size; a narrower one is touched, as a
        phone's or a tablet's is."""
        is_touched = width < 1280
        if BROWSER == "chromium":
            self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": is_touched})
            self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                         {"enabled": is_touched})
        else:
            # Firefox keeps its window at least 500 pixels wide: a narrower screen is shown
            # zoomed, in larger pixels, as a phone's are.
            scale = 1 if width >= 500 else 2
            self.browser.command("WebDriver:SetWindowRect", width=width * scale,
                                 height=height * scale)
            self.point_firefox_with_a_finger(is_touched)
        self.open_page(browsers.page_address(self.server))
        if BROWSER == "firefox":
            self.zoom_firefox(scale)
            self.wait_for("innerWidth === %d" % width)
        self.assertEqual(self.run_js("return innerWidth"), width)
        self.assertEqual(self.run_js("return matchMedia('(pointer: coarse)').matches"), is_touched)

    def tearDown(self):
        if BROWSER == "chromium":
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        else:
            self.zoom_firefox(1)
            self.point_firefox_with_a_finger(False)
            self.browser.command("WebDriver:SetWindowRect", width=900, height=700)

    def zoom_firefox(self, scale):
        self.browser._in_chrome("gBrowser.selectedBrowser.fullZoom = arguments[0]", scale)

    def point_firefox_with_a_finger(self, is_touched):
        """Firefox's pointer made a coarse one that cannot hover, as a touch screen's is, or
        given back."""
        self.browser._in_chrome("""
            for (const name of ['ui.primaryPointerCapabilities', 'ui.allPointerCapabilities']) {
                if (arguments[0])
                    Services.prefs.setIntPref(name, 1);  // coarse, no hover
                else
                    Services.prefs.clearUserPref(name);
            }""", is_touched)

    def assert_audit_passes_at_every_screen(self, bring_about):
        for width, height in SCREENS:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.show_at(width, height)
                bring_about()
                if not self.run_js("return typeof axe !== 'undefined'"):
                    with open(AXE) as axe_file:
                        self.run_js(axe_file.read())
                self.browser.set_script_timeout(60)
                self.assertEqual(self.browser.execute_async_script(AUDIT), [])

    def test_at_start(self):
        self.assert_audit_passes_at_every_screen(lambda: None)

    def test_after_an_analysis(self):
        def analysed():
            self.paste("txtGivenMap", LEVEL)
            self.paste("txtSolution", "RRdlldRR")
            self.analyse()
            self.wait_until_idle()
            self.assertEqual(self.text("lblSolved"), "YES")
        self.assert_audit_passes_at_every_screen(analysed)

    def test_while_browsing(self):
        def browsing():
            self.paste("txtGivenMap", LEVEL)
            self.paste("txtSolution", "RRdlldRR")
            self.analyse()
            self.wait_until_idle()
            self.element("sldPoint").send_keys(Keys.HOME)
            self.assertEqual(self.run_js("return window.pushtally.moveBrowser.point"), 0)
        self.assert_audit_passes_at_every_screen(browsing)

    def test_with_the_question_open(self):
        def asked():
            self.paste("txtGivenMap", LEVEL)
            self.paste("txtSolution", WRONG_CASE)
            self.analyse()
            self.wait_for("document.getElementById('btnModalYes') !== null")
        self.assert_audit_passes_at_every_screen(asked)

    def test_with_the_chooser_open(self):
        def chosen():
            self.open_file(os.path.abspath(os.path.join(DATA, "collection.sok")))
            self.wait_for("document.getElementById('dlgCollection') !== null")
        self.assert_audit_passes_at_every_screen(chosen)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
