"""A model-based random tester of the page's exact text area. It drives the solution area of the
real page, in headless Chromium or Firefox, through random operations as a user makes them, and
does the same to a model: a plain string with a selection, as a plain editor holding the whole
text would keep it. The texts hold CR LF, lone CR and LF, and are shorter or longer than what the
area shows (its first 100,000 characters and a note of how many more there are, which stands for
the hidden rest); the selection is put next to line breaks, at the cut and into the note; the
operations are typing, Return, Backspace, Delete, paste, cut, copy, undo and redo, drags inside
the area and drops from outside it, and an input method's compositions (started, changed,
committed or cancelled).

After every operation the area keeps the model's string exactly, shows it with LF for its line
breaks (cut, with its note, when long), and its selection stands where the model's is drawn:
after an edit the cursor stands after what was put in, after a drop the dropped text is
selected; a cut or a copy takes the selected text. A place in the note stands for the end of the
text, and an edit that leaves the cursor in the hidden rest short of the end shows the text as
far as the cursor, so that the cursor is drawn where it stands. Undo may take back a run of
typing at once, so undo and redo must give back a text the model had, in its order; at the end,
undoing everything gives back the empty text the page started with.

Chromium gets real drags and drops (DevTools' mouse and drag input) and real compositions
(Input.imeSetComposition, Input.insertText). Firefox gets real compositions through its text
input processor, run with the browser's own rights; its driver cannot drag, so a drag there is
the page's drag start, drop and drag end events, sent from the page.

Before the random runs, Ctrl+Backspace and Ctrl+Delete with the cursor at the cut of a few long
texts must remove what a plain text area of the same browser, holding the whole text, removes.

The run is seeded and bounded by a count of operations, so that every run of one commit does the
same work. PUSHTALLY_PAGE_AREA_OPERATIONS asks for another count, to explore, with a random seed
unless PUSHTALLY_PAGE_AREA_SEED gives one. A failure names the seed and lists the operations
since the text was last replaced.

Usage: exact_area_model_test.py PAGE_FOLDER [chromium|firefox] [SEED...]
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


def is_partial(text, cut=SHOWN_LIMIT):
    return len(text) > cut


def shown_part(text, cut=SHOWN_LIMIT):
    return shown(text[:cut]) if is_partial(text, cut) else shown(text)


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
        # The units of the text that the area shows before its note: the first SHOWN_LIMIT, or
        # as far as the cursor that an edit left in the rest short of its end.
        self.cut = SHOWN_LIMIT

    def part(self):
        return shown_part(self.text, self.cut)

    def is_partial(self):
        return is_partial(self.text, self.cut)

    def edited(self):
        """After an edit, the area shows the text as far as the cursor where it stands hidden."""
        caret = self.end
        self.cut = caret if SHOWN_LIMIT < caret < len(self.text) else SHOWN_LIMIT

    def kept_at(self, shown_index):
        """The place in the text of a place in the area: one in the note is the end of the text."""
        if shown_index > len(self.part()):
            return len(self.text)
        return kept_index(self.text, shown_index)

    def select_shown(self, start, end):
        """The selection of shown[start, end): one that takes in the note goes on to the end."""
        self.start, self.end = self.kept_at(start), self.kept_at(end)

    def shown_at(self, at, value_length):
        """Where the area draws a place in the text: the end of a text shown in part at the end
        of the area, any other hidden place at the cut."""
        part = self.part()
        if self.is_partial() and at == len(self.text):
            return value_length
        if at >= kept_index(self.text, len(part)):
            return len(part)
        return len(shown(self.text[:at]))

    def set_text(self, text, start, end):
        """The text after an edit, the selection start..end in it: one step that undo takes
        back, when the text changed."""
        if text != self.text:
            self.undo.append(self.text)
            self.redo = []
        self.text = text
        self.start, self.end = start, end
        self.edited()

    def replace(self, text):
        """Replaces the selection with the text, the cursor after it."""
        self.undo.append(self.text)
        self.redo = []
        self.text = self.text[:self.start] + text + self.text[self.end:]
        self.start = self.end = self.start + len(text)
        self.edited()

    def drop(self, at, text, dragged):
        """Text dropped at a place, selected after; the dragged range, if it came from the
        text, moves there, and dropped onto itself nothing changes, not even the selection.
        False when nothing changed."""
        if dragged is None:
            self.set_text(self.text[:at] + text + self.text[at:], at, at + len(text))
            return True
        start, end = dragged
        if start <= at <= end:
            return False
        moved = self.text[start:end]
        rest = self.text[:start] + self.text[end:]
        if at > end:
            at -= len(moved)
        self.set_text(rest[:at] + moved + rest[at:], at, at + len(moved))
        return True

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
                self.cut = SHOWN_LIMIT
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
        self.composition = None  # (text before, from, to) of a composition under way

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
        """The area against the model. After an edit the area's selection must stand where the
        model's is drawn; the model then takes it as the area shows it."""
        text, value, start, end = self.state()
        model = self.model
        if text != model.text:
            self.fail("the kept text is not the model's: " + first_difference(model.text, text))
        if self.composition:
            # The browser shows the composed text where it is typed: the shown part and the
            # note are brought up to date when the composition ends.
            self.shown_selection = (start, end)
            return
        part = model.part()
        if not value.startswith(part):
            self.fail("the area does not show the text: " + first_difference(part, value))
        if model.is_partial():
            note = "[... {:,} more characters".format(len(model.text) - model.cut)
            if not value[len(part):].startswith("\n\n" + note):
                self.fail("no note of the hidden rest after the shown part: %r"
                          % value[len(part):len(part) + 80])
        elif value != part:
            self.fail("the area shows more than the text: %r" % value[len(part):len(part) + 80])
        expected = (model.shown_at(model.start, len(value)), model.shown_at(model.end, len(value)))
        if is_edit and (start, end) != expected:
            self.fail("the selection stands at %d..%d, not at %d..%d after the edit"
                      % (start, end, expected[0], expected[1]))
        if not is_edit and (start, end) != self.shown_selection:
            self.fail("the selection moved from %d..%d to %d..%d"
                      % (self.shown_selection + (start, end)))
        self.shown_selection = (start, end)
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
        part = self.model.part()
        kind = self.random.random()
        if kind < 0.2 or not part:
            return self.random.choice([0, len(part)])
        if kind < 0.5 and "\n" in part:
            breaks = [i for i in range(max(0, len(part) - 200), len(part)) if part[i] == "\n"] \
                if self.model.is_partial() and self.random.random() < 0.5 \
                else [i for i, c in enumerate(part[:2000]) if c == "\n"]
            if breaks:
                return min(len(part), self.random.choice(breaks) + self.random.choice([0, 1]))
        if kind < 0.7 and self.model.is_partial():
            return max(0, len(part) - self.random.randint(0, 5))
        return self.random.randint(0, len(part))

    def select(self):
        length = len(self.model.part())
        start = self.shown_position()
        end = start if self.random.random() < 0.4 else self.shown_position()
        start, end = min(start, end), max(start, end)
        kind = self.random.random()
        if self.model.is_partial() and kind < 0.3:
            # Into the note, which stands for the hidden rest.
            end = length + self.random.randint(1, 30)
        elif self.model.is_partial() and kind < 0.5:
            # Up to the cut, which takes nothing hidden.
            start, end = min(start, length - 1), length
        self.log.append("select %d..%d" % (start, end))
        start, end = self.run_js("""
            const area = document.getElementById(arguments[0]);
            area.setSelectionRange(arguments[1], arguments[2]);
            return [area.selectionStart, area.selectionEnd];""", AREA, start, end)
        self.shown_selection = (start, end)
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
        text, _, start, end = self.state()
        if not self.model.go_through_history(text, is_undo):
            self.fail("%s gave a text the model did not have before: %s"
                      % ("undo" if is_undo else "redo", first_difference(self.model.text, text)))
        # The selection comes back as the area had it; with nothing to go back to, nothing moves.
        if has_step:
            self.shown_selection = (start, end)
        self.check(False)

    def point_in_area(self, x_fraction, y_fraction):
        """A point inside the area's box, away from its edges, and the place in the text that
        the browser finds under it."""
        return self.run_js("""
            const area = document.getElementById(arguments[0]);
            const box = area.getBoundingClientRect();
            // Whole pixels, as a drop's event gives them.
            const x = Math.round(box.left + 4 + arguments[1] * (area.clientWidth - 8));
            const y = Math.round(box.top + 4 + arguments[2] * (area.clientHeight - 8));
            const place = document.caretPositionFromPoint(x, y);
            return [x, y, place && place.offsetNode === area ? place.offset : -1];""",
                           AREA, x_fraction, y_fraction)

    def point_of_selection(self):
        """A point over the selected text, scrolled into sight, found by laying out the area's
        text again in a box of its own; None when the selection has no letter there."""
        return self.run_js("""
            const area = document.getElementById(arguments[0]);
            const start = area.selectionStart, end = area.selectionEnd;
            let at = start;
            while (at < end && area.value[at] === '\\n')
                ++at;
            if (at >= end)
                return null;
            const style = getComputedStyle(area);
            const copy = document.createElement('div');
            for (const name of ['font', 'letterSpacing', 'wordSpacing', 'tabSize', 'lineHeight',
                                'paddingLeft', 'paddingRight', 'overflowWrap', 'wordBreak'])
                copy.style[name] = style[name];
            copy.style.whiteSpace = area.wrap === 'off' ? 'pre' : 'pre-wrap';
            copy.style.width = area.clientWidth + 'px';
            copy.style.boxSizing = 'border-box';
            copy.style.position = 'absolute';
            copy.style.left = copy.style.top = '0';
            copy.style.visibility = 'hidden';
            copy.textContent = area.value;
            document.body.append(copy);
            const range = document.createRange();
            range.setStart(copy.firstChild, at);
            range.setEnd(copy.firstChild, at + 1);
            const letter = range.getBoundingClientRect();
            const outer = copy.getBoundingClientRect();
            copy.remove();
            const top = letter.top - outer.top + parseFloat(style.paddingTop);
            area.scrollTop = Math.max(0, top - area.clientHeight / 2);
            area.scrollLeft = Math.max(0, letter.left - outer.left - area.clientWidth / 2);
            const box = area.getBoundingClientRect();
            const border = parseFloat(style.borderTopWidth);
            const x = Math.round(box.left + border + letter.left - outer.left - area.scrollLeft
                                 + letter.width / 2);
            const y = Math.round(box.top + border + top - area.scrollTop + letter.height / 2);
            const place = document.caretPositionFromPoint(x, y);
            if (!place || place.offsetNode !== area || place.offset < start || place.offset > end)
                return null;
            return [x, y];""", AREA)

    def drag(self):
        """The selection dragged to a point in the area and dropped there."""
        model = self.model
        press = self.point_of_selection()
        if press is None:
            return self.drop_from_outside()
        x, y, place = self.point_in_area(self.random.uniform(0.1, 0.9),
                                          self.random.uniform(0.1, 0.9))
        if place < 0:
            return self.drop_from_outside()
        self.log.append("drag %d..%d to %d" % (self.shown_selection + (place,)))
        dragged = (model.start, model.end)
        if self.browser_name == "chromium":
            steps = 12
            self.mouse("mousePressed", press[0], press[1])
            for step in range(1, steps + 1):
                self.mouse("mouseMoved", press[0] + (x - press[0]) * step / steps,
                           press[1] + (y - press[1]) * step / steps)
            self.mouse("mouseReleased", x, y)
        else:
            self.run_js("""
                const area = document.getElementById(arguments[0]);
                const data = new DataTransfer();
                const send = (type, x, y) => area.dispatchEvent(new DragEvent(type, {
                    dataTransfer: data, clientX: x, clientY: y, bubbles: true, cancelable: true}));
                send('dragstart', arguments[1], arguments[2]);
                send('drop', arguments[3], arguments[4]);
                send('dragend', arguments[3], arguments[4]);""", AREA, *press, x, y)
        self.check(model.drop(model.kept_at(place), "", dragged))

    def mouse(self, kind, x, y):
        self.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1,
            "buttons": 0 if kind == "mouseReleased" else 1})

    def drop_from_outside(self):
        text = self.generated_text(self.random.choice([1, 4, 30]))
        x, y, place = self.point_in_area(self.random.uniform(0.1, 0.9),
                                          self.random.uniform(0.1, 0.9))
        if place < 0:
            return
        self.log.append("drop %s at %d" % (described(text), place))
        if self.browser_name == "chromium":
            data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
            for kind in ["dragEnter", "dragOver", "drop"]:
                self.browser.execute_cdp_cmd("Input.dispatchDragEvent",
                                             {"type": kind, "x": x, "y": y, "data": data})
        else:
            self.run_js("""
                const data = new DataTransfer();
                data.setData('text/plain', arguments[1]);
                document.getElementById(arguments[0]).dispatchEvent(new DragEvent('drop', {
                    dataTransfer: data, clientX: arguments[2], clientY: arguments[3],
                    bubbles: true, cancelable: true}));""", AREA, text, x, y)
        self.model.drop(self.model.kept_at(place), text, None)
        self.check(True)

    def compose(self):
        """An input method's composition: started, changed a few times, then committed or
        cancelled, each step checked."""
        model = self.model
        self.composition = (model.text, model.start, model.end)
        texts = ["".join(self.random.choice(LETTERS) for _ in range(length))
                 for length in range(1, self.random.randint(2, 4))]
        for text in texts:
            self.log.append("compose %r" % text)
            self.composing(text, "update")
            before, start, end = self.composition
            model.text = before[:start] + text + before[end:]
            self.check(False)
        final = self.random.choice(["", texts[-1], texts[-1] + "u"])
        self.log.append("commit %r" % final if final else "cancel the composition")
        self.composing(final, "commit" if final else "cancel")
        before, start, end = self.composition
        self.composition = None
        model.text = before
        model.set_text(before[:start] + final + before[end:], start + len(final),
                       start + len(final))
        self.check(True)

    def composing(self, text, step):
        if self.browser_name == "chromium":
            if step == "commit":
                self.browser.execute_cdp_cmd("Input.insertText", {"text": text})
            else:
                self.browser.execute_cdp_cmd("Input.imeSetComposition", {
                    "text": text, "selectionStart": len(text), "selectionEnd": len(text)})
            return
        # The processor's events reach the page's process after the call returns: wait for
        # the input event that an update gives, or for the end of the composition.
        seen = self.run_js("return window.areaCompositionEvents || 0")
        self.browser._in_chrome("""
            const window = Services.wm.getMostRecentWindow('navigator:browser');
            if (!window.pushtallyInput) {
                window.pushtallyInput = Cc['@mozilla.org/text-input-processor;1']
                    .createInstance(Ci.nsITextInputProcessor);
            }
            const input = window.pushtallyInput;
            if (!input.beginInputTransactionForTests(window))
                throw new Error('no input transaction');
            if (arguments[1] === 'commit') {
                input.commitCompositionWith(arguments[0]);
            } else if (arguments[1] === 'cancel') {
                input.cancelComposition();
            } else {
                input.setPendingCompositionString(arguments[0]);
                input.appendClauseToPendingComposition(arguments[0].length,
                                                       input.ATTR_RAW_CLAUSE);
                input.setCaretInPendingComposition(arguments[0].length);
                input.flushPendingComposition();
            }""", text, step)
        deadline = time.monotonic() + 10
        while self.run_js("return window.areaCompositionEvents || 0") == seen:
            if time.monotonic() > deadline:
                self.fail("the composition's %s did not reach the page within 10 s" % step)
            time.sleep(0.01)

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
        elif choice < 0.74:
            self.paste(self.generated_text(self.random.choice([0, 1, 2, 5, 30, 3000])))
        elif choice < 0.79:
            self.copy(True)
        elif choice < 0.81:
            self.copy(False)
        elif choice < 0.84:
            self.drag()
        elif choice < 0.86:
            self.drop_from_outside()
        elif choice < 0.9:
            self.compose()
        elif choice < 0.96:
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


def open_page(browser, address):
    """Opens the page afresh; why it did not start, or None."""
    browser.get(address)
    deadline = time.monotonic() + 20
    while not browser.execute_script("return document.body.dataset.ready === 'true'"):
        if time.monotonic() > deadline:
            return "the page did not start within 20 s"
        time.sleep(0.02)
    return None


# Word deletions at the cut of a long text, each a text around the cut ("|") and the keys: the
# area must remove what a browser's plain text area holding the whole text removes.
WORD_DELETIONS = [
    ("lurd LURD lu|rd LURD", Keys.BACKSPACE), ("lurd LURD lu|rd LURD", Keys.DELETE),
    ("lurd   |   LURD", Keys.BACKSPACE), ("lurd   |   LURD", Keys.DELETE),
    ("lurd\r\n|LURD\r\nlurd", Keys.BACKSPACE), ("lurd\r\n|LURD\r\nlurd", Keys.DELETE),
    ("ll #$. |" + "l" * 150000, Keys.DELETE), ("l" * 150000 + "|r", Keys.BACKSPACE),
]


def check_word_deletions(browser, address):
    """Ctrl+Backspace and Ctrl+Delete with the cursor at the cut of a long text, against a plain
    text area of the browser's that holds the whole text; a failure's report, or None."""
    failure = open_page(browser, address)
    if failure:
        return failure
    for around, key in WORD_DELETIONS:
        before, after = around.split("|")
        text = "x" * (SHOWN_LIMIT - len(before)) + before + after + " " + "u" * 1000
        cut = len(shown(text[:SHOWN_LIMIT]))
        browser.execute_script("""
            const plain = document.createElement('textarea');
            // Unwrapped: Firefox stops a word deletion where a long word wraps.
            plain.wrap = 'off';
            plain.style.cssText = 'position: fixed; left: 0; top: 0; width: 20em; height: 4em;';
            document.body.append(plain);
            plain.value = arguments[0];
            plain.focus();
            plain.setSelectionRange(arguments[1], arguments[1]);
            return plain;""", shown(text), cut).send_keys(Keys.CONTROL, key)
        plain_value, plain_caret = browser.execute_script("""
            const plain = document.body.lastElementChild;
            plain.remove();
            return [plain.value, plain.selectionStart];""")
        removed = len(shown(text)) - len(plain_value)
        expected = text[:kept_index(text, plain_caret)] \
            + text[kept_index(text, plain_caret + removed):]
        browser.execute_script("""
            const area = window.pushtally.areas.get(arguments[0]);
            area.setText(arguments[1], -1);
            const element = document.getElementById(arguments[0]);
            element.focus();
            element.setSelectionRange(arguments[2], arguments[2]);
            return element;""", AREA, text, cut).send_keys(Keys.CONTROL, key)
        kept = browser.execute_script("return window.pushtally.areas.get(arguments[0]).text()",
                                      AREA)
        if kept != expected:
            return ("Ctrl+%s at the cut of %r removed not what a plain text area removes: %s"
                    % ("Backspace" if key == Keys.BACKSPACE else "Delete", around[:40],
                       first_difference(expected, kept)))
    return None


def run_seed(browser, address, name, seed, operations):
    """One seeded run on a freshly opened page; a failure's report, or None."""
    failure = open_page(browser, address)
    if failure:
        return failure
    # What a composition in Firefox waits for.
    browser.execute_script("""
        const area = document.getElementById(arguments[0]);
        const count = (event) => {
            if (event.type === 'compositionend' || event.isComposing)
                window.areaCompositionEvents = (window.areaCompositionEvents || 0) + 1;
        };
        area.addEventListener('input', count);
        area.addEventListener('compositionend', count);""", AREA)
    tester = AreaTester(browser, name, seed)
    tester.new_text()
    for number in range(operations):
        try:
            tester.operation()
        except AssertionError as error:
            return ("FAILED at operation %d of seed %d (PUSHTALLY_PAGE_AREA_SEED=%d "
                    "PUSHTALLY_PAGE_AREA_OPERATIONS=%d):\n%s"
                    % (number + 1, seed, seed, operations, error))
    try:
        tester.undo_everything()
    except AssertionError as error:
        return "FAILED at the end of seed %d: %s" % (seed, error)
    return None


def main():
    page, name = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "chromium"
    seeds = [int(seed) for seed in sys.argv[3:]] or [1]
    operations = BOUNDED_OPERATIONS
    if os.environ.get("PUSHTALLY_PAGE_AREA_OPERATIONS"):
        operations = int(os.environ["PUSHTALLY_PAGE_AREA_OPERATIONS"])
        seeds = [random.SystemRandom().getrandbits(64)]
    if os.environ.get("PUSHTALLY_PAGE_AREA_SEED"):
        seeds = [int(os.environ["PUSHTALLY_PAGE_AREA_SEED"])]

    server = browsers.start_server(page)
    try:
        with browsers.started(name, "area") as browser:
            failure = check_word_deletions(browser, browsers.page_address(server))
            if failure:
                print(failure)
                return 1
            print("word deletions at the cut in %s: as a plain text area's" % name)
            for seed in seeds:
                began = time.monotonic()
                failure = run_seed(browser, browsers.page_address(server), name, seed,
                                   operations)
                if failure:
                    print(failure)
                    return 1
                print("%d operations of seed %d in %s: the area kept the model's text (%.0f s)"
                      % (operations, seed, name, time.monotonic() - began))
            return 0
    finally:
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
