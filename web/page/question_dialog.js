// Modal boxes over the page: the correction question, which can only be answered Yes or No,
// and a message with an OK button. While one is shown the page paints but takes no input: the
// box covers it, and the keyboard stays in the box.
'use strict';

class ModalBox {
    // `buttons`: their captions, the first the default, which has the focus at first.
    // Resolves with the caption of the button pressed; Escape presses `escapeButton`, or
    // nothing when there is none.
    static show(title, message, buttons, escapeButton) {
        return new Promise((resolve) => {
            const cover = document.createElement('div');
            cover.className = 'modal-cover';
            const box = document.createElement('div');
            box.className = 'modal-box';
            box.setAttribute('role', 'alertdialog');
            box.setAttribute('aria-modal', 'true');
            const titleBar = document.createElement('div');
            titleBar.className = 'modal-title';
            titleBar.textContent = title;
            const text = document.createElement('div');
            text.className = 'modal-message';
            text.textContent = message;
            const row = document.createElement('div');
            row.className = 'modal-buttons';
            box.append(titleBar, text, row);
            cover.append(box);

            const answer = (caption) => {
                cover.remove();
                ModalBox.trap.pop();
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
            ModalBox.trap.push(box);
            document.body.append(cover);
            elements[0].focus();
        });
    }
}

// The boxes shown, the last on top: the keyboard's focus cannot leave it.
ModalBox.trap = [];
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
