// Chooses a puzzle of a collection and one of its solutions or saved games, as the window's
// chooser does: the puzzles with their title, size and number of sections, and the sections of
// the current one. Boards of other games and sections that cannot be checked are listed, greyed,
// but cannot be chosen. A filter box keeps the puzzles whose title holds what is typed or whose
// number starts with it; typing in the list of puzzles goes to the next title that starts with
// it. The listing and the reasons come from the module (files/file_opening.h).
'use strict';

class CollectionChooser {
    // Resolves with {puzzle, section} (section -1 for none), or null when cancelled.
    static choose(listing, fileName) {
        return new Promise((resolve) => new CollectionChooser(listing, fileName, resolve));
    }

    constructor(listing, fileName, resolve) {
        this.listing = listing;
        this.resolve = resolve;
        this.typed = '';
        this.typedAt = 0;

        this.cover = document.createElement('div');
        this.cover.className = 'modal-cover';
        const box = document.createElement('div');
        box.className = 'modal-box chooser';
        box.id = 'dlgCollection';
        box.setAttribute('role', 'dialog');
        const title = ModalBox.makeTitle(box, listing.title ? listing.title + ' - ' + fileName
                                                            : fileName);
        const caption = document.createElement('label');
        caption.textContent = 'Puzzles:';
        this.filter = document.createElement('input');
        this.filter.id = 'txtFilter';
        this.filter.placeholder = 'Title or number';
        caption.htmlFor = this.filter.id;
        this.puzzles = CollectionChooser.makeList('lstPuzzles', 'Puzzles',
                                                  ['#', 'Puzzle', 'Size', 'Sections']);
        const sectionsCaption = document.createElement('div');
        sectionsCaption.textContent = 'Solutions and saved games:';
        this.sections = CollectionChooser.makeList('lstSections', 'Solutions and saved games',
                                                   ['#', 'Section', 'Moves']);
        const buttons = document.createElement('div');
        buttons.className = 'modal-buttons';
        this.openButton = document.createElement('button');
        this.openButton.id = 'btnChooserOpen';
        this.openButton.textContent = 'Open';
        const cancel = document.createElement('button');
        cancel.id = 'btnChooserCancel';
        cancel.textContent = 'Cancel';
        buttons.append(this.openButton, cancel);
        box.append(title, caption, this.filter, this.puzzles.frame, sectionsCaption,
                   this.sections.frame, buttons);
        this.cover.append(box);

        listing.puzzles.forEach((puzzle, index) => {
            const block = puzzle.block ? ' (' + puzzle.block + ')' : '';
            const row = this.puzzles.add([String(index + 1),
                                          (puzzle.title || '(no title)') + block, puzzle.size,
                                          String(puzzle.sections.length)], !puzzle.block);
            row.dataset.title = puzzle.title;
        });

        this.openButton.addEventListener('click', () => this.finish(true));
        cancel.addEventListener('click', () => this.finish(false));
        this.filter.addEventListener('input', () => this.filterPuzzles());
        this.filter.addEventListener('keydown', (event) => this.filterKey(event));
        this.puzzles.onCurrent = () => this.showSections();
        this.sections.onCurrent = () => this.updateOpenButton();
        for (const list of [this.puzzles, this.sections])
            list.onActivate = () => { if (!this.openButton.disabled) this.finish(true); };
        this.puzzles.table.addEventListener('keydown', (event) => this.typeAhead(event));
        box.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') {
                event.preventDefault();
                this.finish(false);
            } else if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
                event.preventDefault();
                if (!this.openButton.disabled)
                    this.finish(true);
            }
        });

        ModalBox.open(this.cover, box);
        this.filterPuzzles();
        this.filter.focus();
    }

    // A list with a header, rows that can be current, and the arrow keys to move through them:
    // a grid that takes the focus as a whole, its current row the one selected and the active
    // one, which screen readers read as the arrow keys move it. `id` names the rows' body.
    static makeList(id, name, headers) {
        const frame = document.createElement('div');
        frame.className = 'chooser-list';
        const table = document.createElement('table');
        table.setAttribute('role', 'grid');
        table.setAttribute('aria-label', name);
        table.tabIndex = 0;
        const head = table.createTHead().insertRow();
        headers.forEach((header) => {
            const cell = document.createElement('th');
            cell.textContent = header;
            head.append(cell);
        });
        const body = table.createTBody();
        body.id = id;
        frame.append(table);
        const list = {frame, table, body, current: null, onCurrent: null, onActivate: null};
        list.rows = () => Array.from(body.rows);
        list.isChoosable = (row) => row && !row.hidden && !row.classList.contains('disabled');
        const showCurrent = (row, isCurrent) => {
            row.classList.toggle('current', isCurrent);
            row.setAttribute('aria-selected', String(isCurrent));
        };
        list.setCurrent = (row) => {
            if (list.current)
                showCurrent(list.current, false);
            list.current = row;
            if (row) {
                showCurrent(row, true);
                table.setAttribute('aria-activedescendant', row.id);
                row.scrollIntoView({block: 'nearest'});
            } else {
                table.removeAttribute('aria-activedescendant');
            }
            if (list.onCurrent)
                list.onCurrent();
        };
        list.clear = () => {
            body.replaceChildren();
            list.current = null;
            table.removeAttribute('aria-activedescendant');
        };
        list.add = (cells, isChoosable) => {
            const row = body.insertRow();
            row.id = id + 'Row' + row.sectionRowIndex;
            showCurrent(row, false);
            cells.forEach((text) => { row.insertCell().textContent = text; });
            if (!isChoosable) {
                row.classList.add('disabled');
                row.setAttribute('aria-disabled', 'true');
            }
            row.addEventListener('click', () => { if (list.isChoosable(row)) list.setCurrent(row); });
            row.addEventListener('dblclick', () => {
                if (list.isChoosable(row) && list.onActivate)
                    list.onActivate();
            });
            return row;
        };
        list.step = (by) => {
            const choosable = list.rows().filter(list.isChoosable);
            if (choosable.length === 0)
                return;
            const at = choosable.indexOf(list.current);
            const next = at < 0 ? 0 : Math.max(0, Math.min(choosable.length - 1, at + by));
            list.setCurrent(choosable[next]);
        };
        table.addEventListener('keydown', (event) => {
            const steps = {ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10};
            if (event.key in steps) {
                event.preventDefault();
                list.step(steps[event.key]);
            }
        });
        return list;
    }

    filterPuzzles() {
        const wanted = this.filter.value.trim();
        const lower = wanted.toLowerCase();
        for (const row of this.puzzles.rows()) {
            row.hidden = !(row.cells[0].textContent.startsWith(wanted)
                           || row.dataset.title.toLowerCase().includes(lower));
        }
        // A new current puzzle shows its sections; the section chosen of one that stays, stays.
        if (!this.puzzles.isChoosable(this.puzzles.current))
            this.puzzles.setCurrent(this.puzzles.rows().find(this.puzzles.isChoosable) || null);
        this.updateOpenButton();
    }

    // The arrow and page keys in the filter box move through the puzzles it leaves.
    filterKey(event) {
        const steps = {ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10};
        if (event.key in steps) {
            event.preventDefault();
            this.puzzles.step(steps[event.key]);
        }
    }

    // Letters typed in quick succession make one prefix; the same first letter again goes on to
    // the next title with it.
    typeAhead(event) {
        if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey)
            return;
        const now = Date.now();
        if (now - this.typedAt > 400)
            this.typed = '';
        this.typedAt = now;
        const isRepeat = this.typed.length === 1 && this.typed === event.key;
        if (!isRepeat)
            this.typed += event.key;
        const rows = this.puzzles.rows();
        const current = Math.max(0, rows.indexOf(this.puzzles.current));
        const first = this.typed.length > 1 ? current : current + 1;
        const prefix = this.typed.toLowerCase();
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[(first + i) % rows.length];
            if (this.puzzles.isChoosable(row) && row.dataset.title.toLowerCase().startsWith(prefix)) {
                this.puzzles.setCurrent(row);
                break;
            }
        }
        event.preventDefault();
    }

    showSections() {
        this.sections.clear();
        const row = this.puzzles.current;
        if (row) {
            const puzzle = this.listing.puzzles[row.sectionRowIndex];
            puzzle.sections.forEach((section, index) => {
                this.sections.add([String(index + 1), section.title || '(no title)', section.note],
                                  section.choosable);
            });
            const first = this.sections.rows().find(this.sections.isChoosable);
            if (first)
                this.sections.setCurrent(first);
        }
        this.updateOpenButton();
    }

    // A puzzle opens with one of its sections, or alone when none of them can be checked.
    updateOpenButton() {
        const hasChoosableSection = this.sections.rows().some(this.sections.isChoosable);
        this.openButton.disabled = !(this.puzzles.isChoosable(this.puzzles.current)
                                     && (!hasChoosableSection
                                         || this.sections.isChoosable(this.sections.current)));
    }

    finish(isOpened) {
        ModalBox.close();
        this.resolve(isOpened ? {puzzle: this.puzzles.current.sectionRowIndex,
                                 section: this.sections.current
                                              ? this.sections.current.sectionRowIndex : -1}
                              : null);
    }
}
