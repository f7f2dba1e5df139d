"""A model-based random tester of the page's exact text area. It drives the solution area of the
real page, in headless Chromium or Firefox, through random operations as a user makes them, and
does the same to a model: a plain string with a selection, as a plain editor holding the whole
text would keep it. The texts hold CR LF, lone CR and LF, and are shorter or longer than what the
area shows (its first 100,000 characters and a note of how many more there are, which stands for
the hidden rest); the selection is put next to line breaks, at the cut and into the note; the
operations are typing, Return, Backspace, Delete, paste, cut, copy, undo and redo.

After every operation the area keeps the model's string exactly, shows it with LF for its line
breaks (cut, with its note, when long), and after an edit the cursor stands after what was put
in; a cut or a copy takes the selected text. Undo may take back a run of typing at once, so undo
and redo must give back a text the model had, in its order; at the end, undoing everything gives
back the empty text the page started with.

The run is seeded and bounded by a count of operations, so that every run of one commit does the
same work. PUSHTALLY_PAGE_AREA_OPERATIONS asks for another count, to explore, with a random seed
unless PUSHTALLY_PAGE_AREA_SEED gives one. A failure names the seed and lists the operations
since the text was last replaced.

Usage: exact_area_model_test.py PAGE_FOLDER [chromium|firefox]
"""

import os
import random
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browsers

SHOWN_LIMIT = 100000  # UTF-16 units the area shows of a long text
BOUNDED_OPERATIONS = 300
BOUNDED_SEED = 1
AREA = "txtSolution"
LINE_BREAKS = ["\r\n", "\r", "\n"]
LETTERS = "lurdLURD#$.@ "


def shown(text):
    """The text as a browser's text area shows it: every CR LF and lone CR an LF."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def kept_index(text, shown_index):
    """The position in the text of a position in what the area shows of it: an LF shown may be
    a CR LF kept."""
    kept = 0
    position = 0
    while True:
        pair = text.find("\r\n", kept)
        if pair < 0 or shown_index <= position + (pair - kept):
            return kept + (shown_index - position)
        position += pair - kept + 1
        kept = pair + 2


def is_partial(text):
    return len(text) > SHOWN_LIMIT


def shown_part(text):
    return shown(text[:SHOWN_LIMIT]) if is_partial(text) else shown(text)


def described(text):
    """A text for the log: a short one with its line breaks written out, else its length."""
    if len(text) > 40:
        return "%d characters" % len(text)
    return repr(text)


def first_difference(expected, actual):
    at = 0
    while at < min(len(expected), len(actual)) and expected[at] == actual[at]:
        at += 1
    return "lengths %d and %d, first difference at %d: expected %r, got %r" % (
        len(expected), len(actual), at, expected[max(0, at - 8):at + 8],
        actual[max(0, at - 8):at + 8])


class Model:
    """A plain editor's text and selection, with the texts that undo and redo go back to."""

    def __init__(self):
        self.text = ""
        self.start = self.end = 0
        self.undo = []
        self.redo = []

    def select_shown(self, start, end):
        """The selection of shown[start, end): one that takes in the note goes on to the end."""
        self.start = kept_index(self.text, min(start, len(shown_part(self.text))))
        if is_partial(self.text) and end > len(shown_part(self.text)) and start < end:
            self.end = len(self.text)
        else:
            self.end = kept_index(self.text, min(end, len(shown_part(self.text))))

    def replace(self, text):
        """Replaces the selection with the text, the cursor after it."""
        self.undo.append(self.text)
        self.redo = []
        self.text = self.text[:self.start] + text + self.text[self.end:]
        self.start = self.end = self.start + len(text)

    def delete(self, is_backward):
        """Backspace or Delete: the selection, else the character (a CR LF is one) before or
        after the cursor; False when there is nothing to delete."""
        if self.start == self.end:
            at = self.start
            if is_backward:
                self.start = at - (2 if self.text[max(0, at - 2):at] == "\r\n" else 1)
            else:
                self.end = at + (2 if self.text[at:at + 2] == "\r\n" else 1)
            self.start = max(0, self.start)
            self.end = min(len(self.text), self.end)
            if self.start == self.end:
                return False
        self.replace("")
        return True

    def caret_shown(self):
        """Where the area shows the cursor: a cursor in the hidden rest at the cut."""
        return min(len(shown(self.text[:self.start])), len(shown_part(self.text)))

    def go_through_history(self, area_text, is_undo):
        """Takes the area's text after undo or redo as the model's, if the model had it in its
        order of texts; False if not."""
        steps, other = (self.undo, self.redo) if is_undo else (self.redo, self.undo)
        if not steps:
            return area_text == self.text
        for depth in range(1, len(steps) + 1):
            if steps[-depth] == area_text:
                other.append(self.text)
                for _ in range(depth - 1):
                    other.append(steps.pop())
                self.text = steps.pop()
                return True
        return False


class AreaTester:
    def __init__(self, browser, name, seed):
        self.browser = browser
        self.browser_name = name
        self.random = random.Random(seed)
        self.model = Model()
        self.shown_selection = (0, 0)
        self.log = []

    def run_js(self, script, *arguments):
        return self.browser.execute_script(script, *arguments)

    def area(self):
        return self.browser.find_element(By.ID, AREA)

    def state(self):
        """The kept text, what the area shows and its selection."""
        return self.run_js("""
            const area = document.getElementById(arguments[0]);
            return [window.pushtally.areas.get(arguments[0]).text(), area.value,
                    area.selectionStart, area.selectionEnd];""", AREA)

    def fail(self, message):
        raise AssertionError("%s\noperations since the text was last replaced:\n  %s"
                             % (message, "\n  ".join(self.log)))

    def check(self, is_edit):
        text, value, start, end = self.state()
        model = self.model
        if text != model.text:
            self.fail("the kept text is not the model's: " + first_difference(model.text, text))
        part = shown_part(model.text)
        if not value.startswith(part):
            self.fail("the area does not show the text: " + first_difference(part, value))
        if is_partial(model.text):
            note = "[... {:,} more characters".format(len(model.text) - SHOWN_LIMIT)
            if not value[len(part):].startswith("\n\n" + note):
                self.fail("no note of the hidden rest after the shown part: %r"
                          % value[len(part):len(part) + 80])
        elif value != part:
            self.fail("the area shows more than the text: %r" % value[len(part):len(part) + 80])
        if is_edit:
            if (start, end) != (model.caret_shown(), model.caret_shown()):
                self.fail("the cursor stands at %d..%d, not at %d after the edit"
                          % (start, end, model.caret_shown()))
        self.shown_selection = (start, end)
        # After an edit the next operation starts where the area shows the cursor; one that the
        # edit left in the hidden rest stays there, shown at the cut.
        if is_edit and model.start <= kept_index(model.text, len(part)):
            model.select_shown(start, end)

    def generated_text(self, length):
        pieces = []
        size = 0
        while size < length:
            if self.random.random() < 0.3:
                piece = self.random.choice(LINE_BREAKS)
            else:
                piece = "".join(self.random.choice(LETTERS)
                                for _ in range(self.random.randint(1, 60)))
            pieces.append(piece)
            size += len(piece)
        return "".join(pieces)[:length]

    def new_text(self):
        """A text shorter or longer than the area shows, sometimes with a CR LF across the
        cut, pasted over everything."""
        kind = self.random.random()
        if kind < 0.5:
            text = self.generated_text(self.random.randint(0, 60))
        else:
            length = SHOWN_LIMIT + self.random.choice([-2, -1, 0, 1, 2, 3, 40, 2000])
            text = self.generated_text(length)
            if self.random.random() < 0.3:
                text = text[:SHOWN_LIMIT - 1] + "\r\n" + text[SHOWN_LIMIT + 1:]
        self.log = []
        self.run_js("const area = document.getElementById(arguments[0]);"
                    "area.focus(); area.select();", AREA)
        self.model.select_shown(0, len(self.run_js(
            "return document.getElementById(arguments[0]).value", AREA)))
        self.paste(text)

    def shown_position(self):
        """A position in what the area shows, most often at a place where faults hide: the
        ends, next to line breaks, at the cut."""
        part = shown_part(self.model.text)
        kind = self.random.random()
        if kind < 0.2 or not part:
            return self.random.choice([0, len(part)])
        if kind < 0.5 and "\n" in part:
            breaks = [i for i in range(max(0, len(part) - 200), len(part)) if part[i] == "\n"] \
                if is_partial(self.model.text) and self.random.random() < 0.5 \
                else [i for i, c in enumerate(part[:2000]) if c == "\n"]
            if breaks:
                return min(len(part), self.random.choice(breaks) + self.random.choice([0, 1]))
        if kind < 0.7 and is_partial(self.model.text):
            return max(0, len(part) - self.random.randint(0, 5))
        return self.random.randint(0, len(part))

    def select(self):
        length = len(shown_part(self.model.text))
        start = self.shown_position()
        end = start if self.random.random() < 0.4 else self.shown_position()
        start, end = min(start, end), max(start, end)
        if is_partial(self.model.text) and self.random.random() < 0.3:
            # Into the note, which stands for the hidden rest.
            end = length + self.random.randint(1, 30)
        self.log.append("select %d..%d" % (start, end))
        self.run_js("document.getElementById(arguments[0]).setSelectionRange(arguments[1],"
                    " arguments[2])", AREA, start, end)
        # The selection put where it stands already stays as it was.
        if (start, end) != self.shown_selection:
            self.model.select_shown(start, end)
        self.check(False)

    def type(self):
        if self.random.random() < 0.25:
            self.log.append("Return")
            self.area().send_keys(Keys.ENTER)
            self.model.replace("\n")
        else:
            typed = "".join(self.random.choice(LETTERS) for _ in range(self.random.randint(1, 3)))
            self.log.append("type %r" % typed)
            self.area().send_keys(typed)
            for letter in typed:  # a key each, each a step that undo may take back
                self.model.replace(letter)
        self.check(True)

    def delete(self, is_backward):
        self.log.append("Backspace" if is_backward else "Delete")
        self.area().send_keys(Keys.BACKSPACE if is_backward else Keys.DELETE)
        self.check(self.model.delete(is_backward))

    def paste(self, text):
        self.log.append("paste " + described(text))
        if self.browser_name == "firefox":
            self.browser.set_clipboard_text(text)
            self.area().send_keys(Keys.CONTROL, "v")
        else:
            # Chromium's clipboard is out of a test's reach: the event the browser would send.
            self.run_js("""
                const clipboard = new DataTransfer();
                clipboard.setData('text/plain', arguments[1]);
                document.getElementById(arguments[0]).dispatchEvent(new ClipboardEvent('paste',
                    {clipboardData: clipboard, bubbles: true, cancelable: true}));""", AREA, text)
        self.model.replace(text)
        self.check(True)

    def copy(self, is_cut):
        """A cut or a copy of the selection, and what it put on the clipboard."""
        self.log.append("cut" if is_cut else "copy")
        if self.browser_name == "firefox":
            self.browser.set_clipboard_text("")
            self.area().send_keys(Keys.CONTROL, "x" if is_cut else "c")
            copied = self.browser.clipboard_text()
        else:
            copied = self.run_js("""
                const clipboard = new DataTransfer();
                document.getElementById(arguments[0]).dispatchEvent(new ClipboardEvent(
                    arguments[1] ? 'cut' : 'copy',
                    {clipboardData: clipboard, bubbles: true, cancelable: true}));
                return clipboard.getData('text/plain');""", AREA, is_cut)
        model = self.model
        selected = model.text[model.start:model.end]
        if selected and copied != selected:
            self.fail("the clipboard holds not the selection: "
                      + first_difference(selected, copied))
        if selected and is_cut:
            model.replace("")
        self.check(bool(selected) and is_cut)

    def go_through_history(self, is_undo):
        self.log.append("undo" if is_undo else "redo")
        has_step = bool(self.model.undo if is_undo else self.model.redo)
        self.area().send_keys(Keys.CONTROL, "z" if is_undo else "y")
        text = self.state()[0]
        if not self.model.go_through_history(text, is_undo):
            self.fail("%s gave a text the model did not have before: %s"
                      % ("undo" if is_undo else "redo", first_difference(self.model.text, text)))
        self.check(False)
        # The selection comes back as the area had it; with nothing to go back to, nothing moves.
        if has_step:
            self.model.select_shown(*self.shown_selection)

    def operation(self):
        choice = self.random.random()
        if choice < 0.08:
            self.new_text()
        elif choice < 0.35:
            self.select()
        elif choice < 0.5:
            self.type()
        elif choice < 0.6:
            self.delete(True)
        elif choice < 0.68:
            self.delete(False)
        elif choice < 0.76:
            self.paste(self.generated_text(self.random.choice([0, 1, 2, 5, 30, 3000])))
        elif choice < 0.82:
            self.copy(True)
        elif choice < 0.85:
            self.copy(False)
        elif choice < 0.94:
            self.go_through_history(True)
        else:
            self.go_through_history(False)

    def undo_everything(self):
        """Undo back through every step: the page started empty."""
        self.log.append("undo everything")
        for _ in range(len(self.model.undo) + 1):
            self.area().send_keys(Keys.CONTROL, "z")
        text = self.state()[0]
        if text != "":
            self.fail("undoing everything does not give back the empty text: "
                      + first_difference("", text))


def main():
    page, name = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "chromium"
    seed, operations = BOUNDED_SEED, BOUNDED_OPERATIONS
    if os.environ.get("PUSHTALLY_PAGE_AREA_OPERATIONS"):
        operations = int(os.environ["PUSHTALLY_PAGE_AREA_OPERATIONS"])
        seed = random.SystemRandom().getrandbits(64)
    if os.environ.get("PUSHTALLY_PAGE_AREA_SEED"):
        seed = int(os.environ["PUSHTALLY_PAGE_AREA_SEED"])

    server = browsers.start_server(page)
    try:
        with browsers.started(name, "area") as browser:
            browser.get(browsers.page_address(server))
            deadline = time.monotonic() + 20
            while not browser.execute_script("return document.body.dataset.ready === 'true'"):
                if time.monotonic() > deadline:
                    print("the page did not start within 20 s")
                    return 1
                time.sleep(0.02)
            tester = AreaTester(browser, name, seed)
            tester.new_text()
            for number in range(operations):
                try:
                    tester.operation()
                except AssertionError as error:
                    print("FAILED at operation %d of seed %d (PUSHTALLY_PAGE_AREA_SEED=%d "
                          "PUSHTALLY_PAGE_AREA_OPERATIONS=%d):\n%s"
                          % (number + 1, seed, seed, operations, error))
                    return 1
            try:
                tester.undo_everything()
            except AssertionError as error:
                print("FAILED at the end of seed %d: %s" % (seed, error))
                return 1
            print("%d operations of seed %d in %s: the area kept the model's text" % (
                operations, seed, name))
            return 0
    finally:
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
