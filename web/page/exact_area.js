// A text area that keeps its text exactly as it was given, typed, pasted or opened.
//
// A browser's text area turns every CR LF and lone CR into LF in what it shows and in its value,
// so the text itself is kept here and the area shows it with LF alone. Every edit is read as the
// piece of the shown text that it replaced, and that piece is replaced in the kept text: where
// the shown text has an LF, the kept text may have CR LF or CR, and both stay as they were
// outside the edit. A paste inserts the clipboard's text as it stands, a copy or a cut takes the
// kept text, and undo and redo go back and forth through the kept texts, not the browser's.
//
// A browser lays out the whole of a text area's text, some microseconds a character, so a
// solution of megabytes would hold the page for seconds at every change. A text longer than
// shownLimit shows only its start, followed by a note; the edits, the copies and the analysis
// still take the kept text whole. The note stands for the rest of the text: a selection that
// takes in any of it reaches the end of the text, so that a deletion, a cut, a copy, typing or a
// paste over it act on the hidden rest too, as a plain editor holding the whole text would, and
// a cursor in it stands at the end of the text. A selection that ends at the cut, before the
// note, takes nothing hidden. An edit that leaves the cursor in the hidden rest short of the end
// shows the text as far as the cursor, which is drawn at the cut where it stands, so that typing
// at the cut goes on in order; one at the end is drawn at the note's end.
//
// Edits that the browser makes itself and cannot be stopped, an input method's composition
// above all, are followed as they come and the area shows the kept text again when they end.
// Drags and drops are done here in every text, short or long: a drag inside an area moves the
// text as one step that undo takes back, and a drop from elsewhere puts its text where it falls.
'use strict';

const shownLimit = 100000; // UTF-16 units, laid out in some tens of milliseconds

class ExactArea {
    // onEdit runs after every change that the user made.
    constructor(textarea, onEdit) {
        this.area = textarea;
        this.onEdit = onEdit;
        this.kept = '';
        this.shown = '';
        this.shownPart = '';
        this.isPartial = false;
        this.undoSteps = [];
        this.redoSteps = [];
        this.before = null;
        this.lastTyping = -1; // where a run of typing that undo takes back at once ends
        // The input method's text being composed: kept[from, to). null when none is.
        this.composition = null;

        textarea.addEventListener('beforeinput', (event) => this.beforeInput(event));
        textarea.addEventListener('input', (event) => this.afterInput(event));
        textarea.addEventListener('paste', (event) => this.paste(event));
        textarea.addEventListener('copy', (event) => this.copy(event, false));
        textarea.addEventListener('cut', (event) => this.copy(event, true));
        textarea.addEventListener('keydown', (event) => this.keyDown(event));
        textarea.addEventListener('compositionstart', () => this.compositionStart());
        textarea.addEventListener('compositionend', (event) => this.compositionEnd(event));
        textarea.addEventListener('dragstart', (event) => this.dragStart(event));
        textarea.addEventListener('dragend', () => {
            ExactArea.dragged = null;
        });
        textarea.addEventListener('drop', (event) => this.drop(event));
    }

    text() {
        return this.kept;
    }

    // The program's text: nothing to undo before it. `focus` is a position in the text (UTF-16
    // units) to keep in sight, or -1 to show the text from its top. `start`, where the caller
    // has it, is the text's first shownLimit units.
    setText(text, focus, start = text.slice(0, shownLimit)) {
        this.undoSteps = [];
        this.redoSteps = [];
        this.lastTyping = -1;
        this.show(text, start);
        if (focus >= 0 && text.length > 0) {
            // A fixed-pitch font puts a position about as far down as it stands in the text.
            const area = this.area;
            const fraction = Math.min(focus, this.shown.length) / this.shown.length;
            area.scrollTop = Math.max(0, area.scrollHeight * fraction - area.clientHeight / 2);
        } else {
            this.area.scrollTop = 0;
            this.area.scrollLeft = 0;
        }
    }

    // setText of the text with its units from sharedStart to sharedEnd before its end replaced.
    // The start that a long text shows is made of the pieces: cut from the joined text, it would
    // cost a copy of all of it, tens of milliseconds for megabytes.
    setChangedText(sharedStart, sharedEnd, replacement, focus) {
        const pieces = [this.kept.slice(0, sharedStart), replacement,
                        this.kept.slice(this.kept.length - sharedEnd)];
        let start = '';
        for (const piece of pieces)
            start += piece.slice(0, shownLimit - start.length);
        this.setText(pieces[0] + pieces[1] + pieces[2], focus, start);
    }

    // What a paste over the whole text does: one step that undo takes back.
    replaceAll(text) {
        this.edit(0, this.kept.length, text);
    }

    // Shows the text, its first shownLimit units where it is longer, or as far as `caret`, where
    // an edit leaves the cursor in the rest short of its end: the cursor is then drawn where it
    // stands, so that typing there goes on after what was typed.
    show(text, start = text.slice(0, shownLimit), caret = -1) {
        this.kept = text;
        const shownUnits = caret > shownLimit && caret < text.length ? caret : shownLimit;
        this.isPartial = text.length > shownUnits;
        if (this.isPartial) {
            this.shownPart = ExactArea.shownText(shownUnits > shownLimit ? text.slice(0, shownUnits)
                                                                          : start);
            this.shown = this.shownPart + '\n\n[... ' + (text.length - shownUnits).toLocaleString('en')
                         + ' more characters not shown: a copy, a cut and "Analyse" take the'
                         + ' whole text]';
        } else {
            this.shown = ExactArea.shownText(text);
            this.shownPart = this.shown;
        }
        this.area.value = this.shown;
    }

    static shownText(text) {
        return text.indexOf('\r') < 0 ? text : text.replace(/\r\n?/g, '\n');
    }

    // The position in the kept text of a position in the shown text: an LF shown may stand for
    // CR LF or CR kept, and a place in the note stands for the end of the text.
    keptIndex(shownIndex) {
        if (shownIndex > this.shownPart.length)
            return this.kept.length;
        if (this.kept.length === this.shown.length)
            return shownIndex;
        let kept = 0;
        for (let shown = 0; shown < shownIndex; ++shown) {
            if (this.kept.charCodeAt(kept) === 13 && this.kept.charCodeAt(kept + 1) === 10)
                ++kept;
            ++kept;
        }
        return kept;
    }

    // Replaces kept[from, to) with text as one step of the user's, and shows the result with the
    // cursor after the text.
    edit(from, to, text) {
        this.remember();
        this.show(this.kept.slice(0, from) + text + this.kept.slice(to), undefined,
                  from + text.length);
        this.placeCaret(from + text.length);
        this.onEdit();
    }

    // Where the area draws a position of the kept text: the end of a text shown in part at the
    // end of the note, any other hidden position at the cut, where it then stands.
    shownIndex(at) {
        if (this.isPartial && at === this.kept.length)
            return this.shown.length;
        if (at >= this.keptIndex(this.shownPart.length))
            return this.shownPart.length;
        return ExactArea.shownText(this.kept.slice(0, at)).length;
    }

    placeCaret(at) {
        this.select(at, at);
    }

    select(from, to) {
        this.area.setSelectionRange(this.shownIndex(from), this.shownIndex(to));
    }

    remember() {
        this.undoSteps.push({text: this.kept, start: this.area.selectionStart,
                             end: this.area.selectionEnd});
        this.redoSteps = [];
        this.lastTyping = -1;
    }

    beforeInput(event) {
        if (this.composition)
            return; // the composition's own events follow it
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
            event.preventDefault();
            this.goThroughHistory(event.inputType === 'historyUndo');
            return;
        }
        if (this.isPartial) {
            // The browser cannot edit a text it does not hold whole: the edit goes to the kept
            // text here, as one step that undo takes back.
            event.preventDefault();
            this.editPart(event);
            return;
        }
        this.before = {start: this.area.selectionStart, end: this.area.selectionEnd,
                       type: event.inputType};
    }

    keyDown(event) {
        if (!(event.ctrlKey || event.metaKey) || event.altKey)
            return;
        const key = event.key.toLowerCase();
        if (key === 'z' || key === 'y') {
            event.preventDefault();
            this.goThroughHistory(key === 'z' && !event.shiftKey);
        }
    }

    goThroughHistory(isUndo) {
        const from = isUndo ? this.undoSteps : this.redoSteps;
        const to = isUndo ? this.redoSteps : this.undoSteps;
        const step = from.pop();
        if (!step)
            return;
        to.push({text: this.kept, start: this.area.selectionStart, end: this.area.selectionEnd});
        this.lastTyping = -1;
        this.show(step.text);
        this.area.setSelectionRange(step.start, step.end);
        this.onEdit();
    }

    // Typing, a line break and deletions in a text shown in part. A deletion at the cursor takes
    // the character (or the line break, CR LF as one) before or after it.
    editPart(event) {
        const range = this.selectedRange();
        const type = event.inputType;
        let text = '';
        if (type === 'insertText' || type === 'insertReplacementText')
            text = event.data || '';
        else if (type === 'insertLineBreak' || type === 'insertParagraph')
            text = '\n';
        else if (!type.startsWith('delete'))
            return;
        if (type.startsWith('delete') && range.from === range.to) {
            const isBackward = type.endsWith('Backward');
            const granularity = ExactArea.granularities.find((unit) => type.includes(unit.name));
            const end = granularity ? this.boundary(range.from, isBackward, granularity.unit)
                        : isBackward ? this.characterBefore(range.from)
                                     : this.characterAfter(range.to);
            if (isBackward)
                range.from = end;
            else
                range.to = end;
            if (range.from === range.to)
                return;
        }
        this.edit(range.from, range.to, text);
    }

    // Where a word or a line that begins or ends at a position of the kept text ends or begins,
    // found as the browser finds it, hidden text and all: the browser moves a selection by that
    // unit in a copy of the text around the position, laid out out of sight. The copy is made
    // longer until the boundary is found inside it, or it holds the whole text.
    boundary(at, isBackward, unit) {
        const area = this.area;
        const selection = [area.selectionStart, area.selectionEnd, area.selectionDirection];
        if (!this.wordCopy) {
            this.wordCopy = document.createElement('div');
            this.wordCopy.setAttribute('aria-hidden', 'true');
            this.wordCopy.style.cssText = 'position: fixed; left: -100000px; top: 0; white-space: pre;';
            document.body.append(this.wordCopy);
        }
        this.wordCopy.style.font = getComputedStyle(area).font;
        let found = at;
        for (let reach = 1000;; reach *= 4) {
            let from = Math.max(0, at - reach);
            if (this.joinsLineBreak(from))
                --from;
            const to = Math.min(this.kept.length, at + reach);
            const piece = this.kept.slice(from, to);
            this.wordCopy.textContent = ExactArea.shownText(piece);
            const text = this.wordCopy.firstChild;
            const shownAt = ExactArea.shownText(piece.slice(0, at - from)).length;
            const chosen = window.getSelection();
            chosen.collapse(text, shownAt);
            chosen.modify('move', isBackward ? 'backward' : 'forward', unit);
            const shownEnd = chosen.focusNode === text ? chosen.focusOffset
                                                       : isBackward ? 0 : text.length;
            chosen.removeAllRanges();
            found = from + ExactArea.keptLength(piece, shownEnd);
            const isInside = isBackward ? found > from || from === 0
                                        : found < to || to === this.kept.length;
            if (isInside)
                break;
        }
        this.wordCopy.textContent = '';
        area.focus();
        area.setSelectionRange(...selection);
        return found;
    }

    // The units of kept text that make its first `shownLength` units shown.
    static keptLength(kept, shownLength) {
        let at = 0;
        for (let shown = 0; shown < shownLength; ++shown)
            at += kept.charCodeAt(at) === 13 && kept.charCodeAt(at + 1) === 10 ? 2 : 1;
        return at;
    }

    // Where the character (a CR LF is one) before or after a position of the kept text begins or
    // ends, hidden or not: Delete at the cut of a text shown in part takes the first one hidden.
    characterBefore(at) {
        if (at >= 2 && this.kept.charCodeAt(at - 2) === 13 && this.kept.charCodeAt(at - 1) === 10)
            return at - 2;
        return Math.max(0, at - 1);
    }

    characterAfter(at) {
        if (this.kept.charCodeAt(at) === 13 && this.kept.charCodeAt(at + 1) === 10)
            return at + 2;
        return Math.min(this.kept.length, at + 1);
    }

    // The browser has changed the shown text: which piece of it was replaced by what, found from
    // the selection before the edit and the cursor after it, and checked against both texts.
    afterInput(event) {
        if (this.composition) {
            this.composed(event.data || '');
            return;
        }
        if (this.area.value === this.shown)
            return; // such as the input that follows the end of a composition
        if (this.isPartial) {
            // An edit that could not be stopped before: the area shows the kept text again.
            const caret = this.area.selectionStart;
            this.show(this.kept);
            this.area.setSelectionRange(caret, caret);
            return;
        }
        const before = this.before || {start: 0, end: 0, type: ''};
        this.before = null;
        const old = this.shown;
        const now = this.area.value;
        const change = ExactArea.changeAt(old, now, before, this.area.selectionStart)
                       || ExactArea.anyChange(old, now);
        const from = this.keptIndex(change.from);
        const to = this.keptIndex(change.to);
        const inserted = now.slice(change.from, change.from + change.length);

        const isTyping = before.type === 'insertText' && change.to === change.from;
        if (!isTyping || change.from !== this.lastTyping)
            this.undoSteps.push({text: this.kept, start: before.start, end: before.end});
        this.redoSteps = [];
        this.lastTyping = isTyping ? change.from + change.length : -1;

        this.kept = this.kept.slice(0, from) + inserted + this.kept.slice(to);
        // The text has grown longer than the area shows whole, from now on cut; or the edit has
        // put a kept CR next to an LF, which then make one line break, not the two shown.
        if (this.kept.length > shownLimit || this.joinsLineBreak(from)) {
            this.show(this.kept, undefined, from + inserted.length);
            this.placeCaret(from + inserted.length);
        } else {
            this.shown = now;
            this.shownPart = now;
        }
        this.onEdit();
    }

    // The change that the selection before and the cursor after tell: shown[from, to) replaced by
    // `length` units of the new text; null when the texts disagree with it.
    static changeAt(old, now, before, caret) {
        const delta = now.length - old.length;
        const candidates = [];
        if (before.start !== before.end || delta >= 0)
            candidates.push({from: before.start, to: before.end});
        if (delta < 0) {
            const backwards = {from: before.start + delta, to: before.start};
            const forwards = {from: before.start, to: before.start - delta};
            // Where the text is alike on both sides of the cursor (two line breaks, one kept as
            // CR LF and one as LF), which was deleted is told by the deletion's direction.
            if (before.type.endsWith('Forward'))
                candidates.push(forwards, backwards);
            else
                candidates.push(backwards, forwards);
            candidates.push({from: caret, to: caret - delta}); // a word or a line
        }
        for (const candidate of candidates) {
            const length = candidate.to - candidate.from + delta;
            if (candidate.from < 0 || candidate.to > old.length || length < 0)
                continue;
            if (old.slice(0, candidate.from) === now.slice(0, candidate.from)
                && old.slice(candidate.to) === now.slice(candidate.from + length))
                return {from: candidate.from, to: candidate.to, length: length};
        }
        return null;
    }

    // The smallest change from one text to the other.
    static anyChange(old, now) {
        let prefix = 0;
        const shorter = Math.min(old.length, now.length);
        while (prefix < shorter && old.charCodeAt(prefix) === now.charCodeAt(prefix))
            ++prefix;
        let suffix = 0;
        while (suffix < shorter - prefix
               && old.charCodeAt(old.length - 1 - suffix) === now.charCodeAt(now.length - 1 - suffix))
            ++suffix;
        return {from: prefix, to: old.length - suffix, length: now.length - suffix - prefix};
    }

    joinsLineBreak(at) {
        return this.kept.charCodeAt(at - 1) === 13 && this.kept.charCodeAt(at) === 10;
    }

    // The selection in the kept text; one that takes in the note goes on to the end of the text.
    selectedRange() {
        return {from: this.keptIndex(this.area.selectionStart),
                to: this.keptIndex(this.area.selectionEnd)};
    }

    // An input method's composition replaces the selection with the text composed so far, again
    // at every change, until it is committed or cancelled; none of its events can be stopped.
    // The browser shows the composed text where it types it, and the kept text follows, so that
    // the area is not written to, which would end the composition. The whole of it is one step
    // that undo takes back.
    compositionStart() {
        const range = this.selectedRange();
        this.remember();
        this.composition = range;
    }

    composed(text) {
        const {from, to} = this.composition;
        this.kept = this.kept.slice(0, from) + text + this.kept.slice(to);
        this.composition.to = from + text.length;
        if (!this.isPartial)
            this.shown = this.shownPart = this.area.value;
        this.onEdit();
    }

    compositionEnd(event) {
        const from = this.composition.from;
        this.composed(event.data || '');
        this.composition = null;
        if (this.kept === this.undoSteps[this.undoSteps.length - 1].text)
            this.undoSteps.pop(); // cancelled, or committed as it was
        if (this.isPartial || this.kept.length > shownLimit
            || this.area.value !== ExactArea.shownText(this.kept)) {
            this.show(this.kept, undefined, from + (event.data || '').length);
            this.placeCaret(from + (event.data || '').length);
        }
    }

    // A drag takes the kept text of the selection, not the shown one; a drop is done here, in a
    // short text as in a long one, so that both act alike.
    dragStart(event) {
        const range = this.selectedRange();
        ExactArea.dragged = {area: this, from: range.from, to: range.to};
        event.dataTransfer.setData('text/plain', this.kept.slice(range.from, range.to));
    }

    // The dropped text goes where it falls and is selected. Dragged from this area, it moves
    // there: as one step, and not at all when dropped onto itself. Dragged from another area, it
    // leaves that one unless the drop copies.
    drop(event) {
        event.preventDefault();
        const dragged = ExactArea.dragged;
        ExactArea.dragged = null;
        const text = event.dataTransfer.getData('text/plain');
        let at = this.keptIndex(this.dropPlace(event));
        if (dragged && dragged.area === this) {
            if (at >= dragged.from && at <= dragged.to)
                return;
            const moved = this.kept.slice(dragged.from, dragged.to);
            const rest = this.kept.slice(0, dragged.from) + this.kept.slice(dragged.to);
            if (at > dragged.to)
                at -= moved.length;
            this.remember();
            this.show(rest.slice(0, at) + moved + rest.slice(at), undefined, at + moved.length);
            this.select(at, at + moved.length);
        } else {
            if (dragged && event.dataTransfer.dropEffect !== 'copy')
                dragged.area.edit(dragged.from, dragged.to, '');
            this.remember();
            this.show(this.kept.slice(0, at) + text + this.kept.slice(at), undefined,
                      at + text.length);
            this.select(at, at + text.length);
        }
        this.area.focus();
        this.onEdit();
    }

    // The place in the shown text under the drop.
    dropPlace(event) {
        const position = document.caretPositionFromPoint
                         ? document.caretPositionFromPoint(event.clientX, event.clientY) : null;
        return position && position.offsetNode === this.area ? position.offset
                                                             : this.area.selectionStart;
    }

    paste(event) {
        event.preventDefault();
        const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
        const range = this.selectedRange();
        this.edit(range.from, range.to, text);
    }

    copy(event, isCut) {
        const range = this.selectedRange();
        if (range.from === range.to)
            return;
        event.preventDefault();
        event.clipboardData.setData('text/plain', this.kept.slice(range.from, range.to));
        if (isCut)
            this.edit(range.from, range.to, '');
    }
}

// The deletions that take a word or a line, and the unit a selection moves by to find its end.
ExactArea.granularities = [{name: 'Word', unit: 'word'}, {name: 'Line', unit: 'lineboundary'}];

// The area a drag inside the page started from and the kept range it took, until it ends.
ExactArea.dragged = null;
