// A value label in a fixed place, right-aligned, drawn as the window draws it. Its place is
// widened, where its font needs it, into the free room at the right of its frame and then
// towards its caption, so that it holds every count up to 32,767. A larger value, such as the
// unused moves of a solution of millions of letters, is drawn in a font one step smaller when
// that shows every digit, and is otherwise cut on the left ("…967234") in the label's own font,
// the whole value in its tooltip and, while the label has the focus, in its drawing. The
// element's text is always the whole value, for screen readers and copies; only the drawing is
// cut, by the browser.
//
// Widths are measured on a canvas in the label's font, which lays nothing out: a replay shows
// its counts every frame, and reading an element's width would make the browser lay out the
// whole page each time.
'use strict';

// A value drawn smaller than this share of the label's font is no longer read at a glance.
const countSmallestShare = 0.8;
// The widest count that the label's place must hold.
const countWidest = '32767';

class CountLabel {
    // `fontAt(points)`: the label's font at that size as a CSS font; `points`: its own size.
    constructor(element, fontAt, points) {
        this.element = element;
        this.font = fontAt(points);
        this.smallerFont = fontAt(points * countSmallestShare);
        this.room = 0;
        this.isCut = false;
        this.note = '';
    }

    static textWidth(text, font) {
        const context = CountLabel.context;
        context.font = font;
        // The browser lays text out on whole pixels at the label's edge.
        return Math.ceil(context.measureText(text).width);
    }

    // The label's left and width, from those of its place, within its frame, whose inner width
    // is `frameWidth`.
    place(left, width, frameWidth) {
        const needed = CountLabel.textWidth(countWidest, this.font) + 2;
        const rightmost = frameWidth - 3;
        let right = left + width;
        if (width < needed)
            right = Math.max(right, Math.min(rightmost, left + needed));
        if (right - left < needed)
            left = right - needed;
        this.room = right - left;
        return {left, width: this.room};
    }

    show(value) {
        const element = this.element;
        const isWhole = CountLabel.textWidth(value, this.font) <= this.room;
        const isSmaller = !isWhole && CountLabel.textWidth(value, this.smallerFont) <= this.room;
        if (isSmaller) {
            // Inline, so that the smaller digits stand on the line of the caption beside them.
            const smaller = document.createElement('span');
            smaller.style.fontSize = countSmallestShare + 'em';
            smaller.textContent = value;
            element.replaceChildren(smaller);
        } else {
            element.textContent = value;
        }
        this.isCut = !isWhole && !isSmaller;
        element.classList.toggle('elided', this.isCut);
        // A cut value takes the focus, from the keyboard or a touch, and then shows whole.
        if (this.isCut)
            element.tabIndex = 0;
        else
            element.removeAttribute('tabindex');
        this.showToolTip();
    }

    // A note on the value, such as where the level's first error is: in the tooltip, after the
    // whole value where that is cut. Browsers give screen readers the tooltip as the value's
    // description.
    setNote(note) {
        this.note = note;
        this.showToolTip();
    }

    showToolTip() {
        this.element.title = [this.isCut ? this.element.textContent : '', this.note]
            .filter((part) => part !== '').join('\n');
    }
}

CountLabel.context = document.createElement('canvas').getContext('2d');
