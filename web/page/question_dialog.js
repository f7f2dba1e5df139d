// Modal boxes over the page: the correction question, which can only be answered Yes or No,
// and a message with an OK button. While one is shown the page paints but takes no input: the
// box covers it, the page behind it is inert (out of reach of the mouse, the keyboard and screen
// readers), and the keyboard stays in the box. When it closes, the focus goes back where it was.
'use strict';

class ModalBox {
    // `buttons`: their captions, the first the default, which has the focus at first.
    // Resolves with the caption of the button pressed; Escape presses `escapeButton`, or
    // nothing when there is none. `extra`, when given, is an element shown under the message.
    static show(title, message, buttons, escapeButton, extra = null) {
        return new Promise((resolve) => {
            const cover = document.createElement('div');
            cover.className = 'modal-cover';
            const box = document.createElement('div');
            box.className = 'modal-box';
            box.setAttribute('role', 'alertdialog');
            const titleBar = ModalBox.makeTitle(box, title);
            const text = document.createElement('div');
            text.className = 'modal-message';
            text.id = titleBar.id + 'Message';
            text.textContent = message;
            box.setAttribute('aria-describedby', text.id);
            const row = document.createElement('div');
            row.className = 'modal-buttons';
            box.append(titleBar, text, ...(extra ? [extra] : []), row);
            cover.append(box);

            const answer = (caption) => {
                ModalBox.close();
                resolve(caption);
            };
            const elements = buttons.map((caption) => {
                const button = document.createElement('button');
                button.textContent = caption;
                button.id = 'btnModal' + caption;
                button.addEventListener('click', () => answer(caption));
                row.append(button);
                return button;
            });
            box.addEventListener('keydown', (event) => {
                if (event.key === 'Escape') {
                    event.preventDefault();
                    if (escapeButton)
                        answer(escapeButton);
                }
            });
            ModalBox.open(cover, box);
            elements[0].focus();
        });
    }

    // The box's title bar, which names the box for screen readers.
    static makeTitle(box, title) {
        const titleBar = document.createElement('div');
        titleBar.className = 'modal-title';
        titleBar.id = 'modalTitle' + ++ModalBox.titles;
        titleBar.textContent = title;
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-labelledby', titleBar.id);
        return titleBar;
    }

    // Shows the box in its cover over everything else, which goes inert until it closes.
    static open(cover, box) {
        ModalBox.covers.push({cover, focus: document.activeElement});
        ModalBox.trap.push(box);
        for (const element of document.body.children)
            element.inert = true;
        document.body.append(cover);
    }

    // Closes the top box: what was under it comes back in reach, the focus where it was.
    static close() {
        const {cover, focus} = ModalBox.covers.pop();
        ModalBox.trap.pop();
        cover.remove();
        const under = ModalBox.covers[ModalBox.covers.length - 1];
        for (const element of document.body.children)
            element.inert = under !== undefined && element !== under.cover;
        if (focus && focus.isConnected)
            focus.focus();
    }
}

// The boxes shown, the last on top: the keyboard's focus cannot leave it.
ModalBox.trap = [];
// For each box shown, its cover and the element that had the focus before it.
ModalBox.covers = [];
ModalBox.titles = 0;
document.addEventListener('focusin', (event) => {
    const top = ModalBox.trap[ModalBox.trap.length - 1];
    if (top && !top.contains(event.target)) {
        const first = top.querySelector('button, input, [tabindex]');
        if (first)
            first.focus();
    }
});
document.addEventListener('keydown', (event) => {
    const top = ModalBox.trap[ModalBox.trap.length - 1];
    if (!top)
        return;
    if (!top.contains(event.target)) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return;
    }
    if (event.key !== 'Tab')
        return;
    // Tab goes round the box's own controls.
    const focusable = Array.from(top.querySelectorAll('button:not([disabled]), input, [tabindex="0"]'))
        .filter((element) => element.offsetParent !== null);
    const at = focusable.indexOf(document.activeElement);
    const next = (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
    event.preventDefault();
    focusable[next].focus();
}, true);

// The correction question: Yes is the default, and there is no other way out.
function askYesNo(message, title) {
    return ModalBox.show(title, message, ['Yes', 'No'], null).then((caption) => caption === 'Yes');
}

function showMessage(title, message) {
    return ModalBox.show(title, message, ['OK'], 'OK');
}
