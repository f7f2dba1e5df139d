// The page: the window's controls built from the module's control table, their events bound to
// the logic in the module, and the display surface the module's view shows its fields through
// (Module.page).
'use strict';

// Units of text encoded between two yields when a long text goes to the module: some
// milliseconds.
const handedOverPiece = 1 << 20;
// A run on a long text takes new memory for about this many copies of it; with fewer written
// beforehand, the 10,000,000-letter analysis still holds the page for over a tenth of a second
// on a virtual machine.
const copiesOfALongText = 4;
const warmedPiece = 1 << 22; // bytes: about 15 ms on a virtual machine at their first write
// A screen touched with a finger, as a phone's or a tablet's, whatever its width.
const touchScreen = window.matchMedia('(pointer: coarse)');
const calmMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

class PushtallyPage {
    constructor(module) {
        this.module = module;
        this.layout = JSON.parse(module.UTF8ToString(module.ccall('pushtally_controls', 'number')));
        this.fieldNumbers = new Map(this.layout.fields.map((name, number) => [name, number]));
        this.elements = new Map(); // control name -> element
        this.areas = new Map();    // control name -> ExactArea
        this.counts = new Map();   // control name -> CountLabel
        this.shown = new Map();    // value label's name -> the text the view last showed in it
        this.isRunning = false;
        this.editCount = 0;
        this.yields = [];
        this.channel = new MessageChannel();
        this.channel.port1.onmessage = () => this.yields.shift()();
        this.layout.controls.push(ProofLink.control(this.layout));

        this.build();
        this.moveBrowser = new MoveBrowser(this);
        // Above the text board where the controls stand one under another, and before it in the
        // order of the keyboard; beside the window where that is wide (page.css).
        this.window.insertBefore(this.moveBrowser.element, this.elements.get('Label9'));
        module.page = this;
        module.ccall('pushtally_start', null);
        this.bindEvents();
        this.fitToScreen();
        window.addEventListener('resize', () => this.fitToScreen());
        touchScreen.addEventListener('change', () => this.fitToScreen());
        this.elements.get(this.layout.tabOrder[0]).focus();
    }

    static fontCss(font) {
        const families = font.families.map((family) => '"' + family + '"');
        families.push(font.fixedPitch ? 'monospace' : 'sans-serif');
        return (font.bold ? 'bold ' : '') + font.points + 'pt ' + families.join(', ');
    }

    makeControl(control) {
        let element;
        switch (control.kind) {
        case 'frame': {
            element = document.createElement('div');
            const caption = document.createElement('span');
            caption.className = 'frame-caption';
            caption.textContent = control.caption;
            element.append(caption);
            break;
        }
        case 'label':
            element = document.createElement('div');
            element.textContent = control.caption;
            break;
        case 'switchLabel':
            // A button named by the rule it shows, which the keyboard reaches and presses.
            element = document.createElement('div');
            element.textContent = control.caption;
            element.setAttribute('role', 'button');
            element.tabIndex = 0;
            break;
        case 'textArea':
        case 'wrappedArea':
            element = document.createElement('textarea');
            element.spellcheck = false;
            element.setAttribute('autocomplete', 'off');
            element.wrap = control.kind === 'wrappedArea' ? 'soft' : 'off';
            this.areas.set(control.name, new ExactArea(element, () => this.edited(control.name)));
            break;
        case 'textBox':
            element = document.createElement('input');
            element.type = 'text';
            element.value = control.caption;
            if (control.threeCharacters)
                element.maxLength = 3;
            break;
        case 'button':
            element = document.createElement('button');
            element.textContent = control.caption;
            break;
        }
        element.id = control.name;
        element.className = 'control ' + control.kind;
        let {left, width} = control;
        if (control.kind === 'label' && control.rightAligned) {
            const frame = this.layout.controls.find((candidate) => candidate.name === control.parent);
            const fontAt = (points) => PushtallyPage.fontCss({...control.font, points});
            const count = new CountLabel(element, fontAt, control.font.points);
            ({left, width} = count.place(left, width, frame.width - 2));
            this.counts.set(control.name, count);
        }
        // The place holds in the window's layout only; the font in both.
        this.styleRules.push('.wide #' + control.name + ' { left: ' + left + 'px; top: ' + control.top
                             + 'px; width: ' + width + 'px; height: ' + control.height + 'px; }');
        if (control.font)
            this.styleRules.push('#' + control.name + ' { font: ' + PushtallyPage.fontCss(control.font)
                                 + '; }');
        if (control.rightAligned)
            element.classList.add('right');
        if (control.bordered)
            element.classList.add('bordered');
        if (control.toolTip)
            element.title = control.toolTip;
        if (control.startsHidden)
            element.hidden = true;
        return element;
    }

    build() {
        this.window = document.getElementById('pushtally');
        this.styleRules = ['.wide #pushtally { width: ' + this.layout.width + 'px; height: '
                           + this.layout.height + 'px; }'];
        for (const control of this.layout.controls)
            this.elements.set(control.name, this.makeControl(control));
        const places = document.createElement('style');
        places.textContent = this.styleRules.join('\n');
        document.head.append(places);
        for (const name of this.readingOrder()) {
            const control = this.layout.controls.find((candidate) => candidate.name === name);
            const parent = control.parent ? this.elements.get(control.parent) : this.window;
            parent.append(this.elements.get(name));
        }
        // The areas and the box are named by their captions. A value is named by its captions
        // and itself ("Moves: 8"), which screen readers read as one, whatever the order of the
        // lines ("Pushing", the value, "Sessions:"); the captions are left out of their reading.
        for (const [name, labels] of Object.entries(this.layout.captions)) {
            const element = this.elements.get(name);
            if (element.matches('textarea, input')) {
                element.setAttribute('aria-labelledby', labels.join(' '));
                continue;
            }
            element.setAttribute('role', 'definition');
            element.setAttribute('aria-labelledby', [...labels, name].join(' '));
            for (const label of labels)
                this.elements.get(label).setAttribute('aria-hidden', 'true');
        }
        // What a run found, told to screen readers once it ends; not drawn, as the window has
        // no status bar.
        this.status = document.createElement('div');
        this.status.id = 'runStatus';
        this.status.className = 'unseen';
        this.status.setAttribute('role', 'status');
        this.window.append(this.status);
    }

    // The controls in the order a screen reader reads them and Tab goes through them: those that
    // take the focus in the window's tab order, each after the caption that names it, then those
    // of the page alone, then the frames and the rest, each frame's labels line by line.
    readingOrder() {
        const pageOnly = this.layout.controls.filter((control) => control.pageOnly);
        const order = [];
        for (const name of [...this.layout.tabOrder, ...pageOnly.map((control) => control.name)]) {
            order.push(...(this.layout.captions[name] || []));
            order.push(name);
        }
        const rest = this.layout.controls.map((control) => control.name);
        return [...new Set([...order, ...rest])];
    }

    // The window's layout, in CSS pixels, where the screen is as wide as the window and pointed
    // at with a mouse; on a narrower one, and on any touch screen (a phone held sideways is
    // wider than the window), the controls one under another at the screen's width, large
    // enough to read and to touch.
    fitToScreen() {
        const isWide = window.innerWidth >= this.layout.width + 2 && !touchScreen.matches;
        document.body.classList.toggle('wide', isWide);
        document.body.classList.toggle('narrow', !isWide);
    }

    // Calls an entry point that takes numbers, straight rather than through ccall: a ccall made
    // while a replay waits for the browser takes the run's promise over, and the run would
    // never be seen to end.
    call(name, numbers = []) {
        return this.module['_' + name](...numbers);
    }

    field(name) {
        return this.fieldNumbers.get(name);
    }

    bindEvents() {
        const on = (name, handler) => this.elements.get(name).addEventListener('click', handler);
        on('lblLuRdOption', () => this.call('pushtally_switch_rule'));
        this.elements.get('lblLuRdOption').addEventListener('keydown', (event) => {
            if ((event.key === ' ' || event.key === 'Enter') && !event.repeat) {
                event.preventDefault();
                this.call('pushtally_switch_rule');
            }
        });
        on('cmdSlowDown', () => this.call('pushtally_reset'));
        on('btnAnalyse', () => this.analyse());
        this.elements.get('txtSlowDown').addEventListener('input', () => this.edited('txtSlowDown'));
        // A phone's on-screen keyboard takes the lower part of the screen as it opens, over the
        // control being typed in: that control is brought back into sight.
        if (window.visualViewport) {
            window.visualViewport.addEventListener('resize', () => {
                const typedIn = document.activeElement;
                if (typedIn && typedIn.matches('#pushtally textarea, #pushtally input'))
                    typedIn.scrollIntoView({block: 'nearest'});
            });
        }

        this.fileInput = document.createElement('input');
        this.fileInput.type = 'file';
        this.fileInput.accept = '.sok,.xsb,.txt,.lurd,.sol';
        this.fileInput.hidden = true;
        this.fileInput.addEventListener('change', () => {
            if (this.fileInput.files.length > 0)
                this.openFile(this.fileInput.files[0]);
            this.fileInput.value = '';
        });
        document.body.append(this.fileInput);
        on('cmdOpen', () => this.chooseFile());
        on('cmdCopyLink', () => ProofLink.copy(this));
        // A link pasted into the address bar of the open page changes only its fragment.
        window.addEventListener('hashchange', () => ProofLink.open(this));
        document.addEventListener('keydown', (event) => {
            if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'o') {
                event.preventDefault();
                this.chooseFile();
            }
        });
        // A file dragged over a text area would otherwise be taken by the area as a text.
        document.addEventListener('dragover', (event) => {
            if (event.dataTransfer.types.includes('Files')) {
                event.preventDefault();
                event.dataTransfer.dropEffect = 'copy';
            }
        }, true);
        document.addEventListener('drop', (event) => {
            if (event.dataTransfer.files.length === 0)
                return;
            event.preventDefault();
            event.stopPropagation();
            this.openFile(event.dataTransfer.files[0]);
        }, true);
    }

    async analyse() {
        if (this.isRunning) {
            // The run under way ignores it, as the window's does; one still to start, while the
            // texts go over, takes no second click.
            if (this.call('pushtally_is_idle') === 0)
                this.call('pushtally_analyse');
            return;
        }
        this.isRunning = true;
        // Emptied first, so that a run that finds what the last one found is announced too.
        this.announce('');
        try {
            await this.handOverEditedTexts();
            await this.module.ccall('pushtally_analyse', null, [], [], {async: true});
        } finally {
            this.isRunning = false;
        }
        this.moveBrowser.start();
        let news = this.module.UTF8ToString(this.call('pushtally_run_summary'));
        this.bringVerdictIntoSight();
        if (await ProofLink.openKept(this))
            news += '. The link opened during the run fills the areas now.';
        this.announce(news);
    }

    // Where the verdict of a run is out of sight, as on a phone, where the results stand far
    // below "Analyse", its frame is scrolled to the top of the screen: the solution's, or the
    // level's when the level is not valid.
    bringVerdictIntoSight() {
        const isLevelWrong = this.shown.get('lblValidMap') === 'NO';
        const verdict = this.elements.get(isLevelWrong ? 'lblValidMap' : 'lblValidSolution');
        const box = verdict.getBoundingClientRect();
        if (box.top >= 0 && box.bottom <= window.innerHeight)
            return;
        this.elements.get(isLevelWrong ? 'frmMapControl' : 'Frame1').scrollIntoView(
            {block: 'start', behavior: calmMotion.matches ? 'auto' : 'smooth'});
    }

    // Runs the analysis, then goes to the point of the solution, as a link to a point asks.
    async analyseToPoint(point) {
        await this.analyse();
        this.moveBrowser.goTo(point);
    }

    // A short news for screen readers, in the status line.
    announce(news) {
        this.status.textContent = news;
    }

    edited(name) {
        ++this.editCount;
        this.call('pushtally_edited', [this.field(name)]);
    }

    // Gives the module the texts edited since it last took them, a piece at a time between
    // yields: encoding megabytes in one go would hold the page for a tenth of a second. A text
    // edited again meanwhile is left for the run to take when it reads it.
    async handOverEditedTexts() {
        let heldUnits = 0;
        for (const [name, area] of this.areas) {
            if (this.call('pushtally_is_held', [this.field(name)]) !== 0)
                heldUnits += area.text().length;
        }
        if (heldUnits > handedOverPiece)
            await this.warmMemory(copiesOfALongText * heldUnits);
        for (const [name, area] of this.areas) {
            const field = this.field(name);
            if (this.call('pushtally_is_held', [field]) === 0)
                continue;
            const text = area.text();
            const editCount = this.editCount;
            const writer = new this.module.HeapTextWriter(text.length);
            for (let from = 0; from < text.length;) {
                let to = Math.min(text.length, from + handedOverPiece);
                // The two units of a character beyond U+FFFF stay in one piece.
                const last = text.charCodeAt(to - 1);
                if (to < text.length && last >= 0xD800 && last < 0xDC00)
                    --to;
                writer.append(text.slice(from, to));
                from = to;
                // The module's copies of a long text take a task of their own, too.
                if (text.length > handedOverPiece)
                    await this.yieldToBrowser();
            }
            const pointer = writer.finish();
            if (this.editCount === editCount)
                this.call('pushtally_take_text', [field, pointer, writer.size]);
            this.module._free(pointer);
        }
    }

    // Has the module's memory written, a piece at a time between yields, before a run copies
    // megabytes into it in one task: see Module.MemoryWarmer.
    async warmMemory(bytes) {
        const warmer = new this.module.MemoryWarmer(bytes);
        while (warmer.warmPiece(warmedPiece))
            await this.yieldToBrowser();
        warmer.finish();
    }

    isIdle() {
        return !this.isRunning && this.call('pushtally_is_idle') === 1;
    }

    chooseFile() {
        if (this.isIdle() && ModalBox.trap.length === 0)
            this.fileInput.click();
    }

    // A plain level or solution goes into its area as it stands; any other file shows its
    // puzzles first. The texts go in as a paste does: one step that undo takes back.
    async openFile(file) {
        // Opening while a replay holds the texts would change them under the running analysis.
        if (!this.isIdle() || ModalBox.trap.length > 0)
            return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        let opened = JSON.parse(this.module.UTF8ToString(
            this.module.callWithBytes('pushtally_open', 'number', [bytes])));
        if (opened.collection) {
            const choice = await CollectionChooser.choose(opened.collection, file.name);
            if (!choice)
                return;
            opened = JSON.parse(this.module.UTF8ToString(this.module.ccall(
                'pushtally_choose', 'number', ['number', 'number'], [choice.puzzle, choice.section])));
        } else if (!('level' in opened) && !('solution' in opened)) {
            await showMessage('Open', this.module.ccall('pushtally_refusal', 'string', ['string'],
                                                        [file.name]));
            return;
        }
        if ('level' in opened)
            this.areas.get('txtGivenMap').replaceAll(opened.level);
        if ('solution' in opened)
            this.areas.get('txtSolution').replaceAll(opened.solution);
    }

    // The display surface, for the module's view.

    showText(field, text, focus) {
        const name = this.layout.fields[field];
        const element = this.elements.get(name);
        if (this.areas.has(name)) {
            this.areas.get(name).setText(text, focus);
        } else if (element.tagName === 'INPUT') {
            element.value = text;
        } else {
            this.shown.set(name, text);
            if (this.counts.has(name))
                this.counts.get(name).show(text);
            else
                element.textContent = text;
        }
    }

    // The control's text with its units from sharedStart to sharedEnd before its end replaced.
    showChange(field, sharedStart, sharedEnd, replacement, focus) {
        const name = this.layout.fields[field];
        if (this.areas.has(name)) {
            this.areas.get(name).setChangedText(sharedStart, sharedEnd, replacement, focus);
            return;
        }
        // A box holds the text it was last given: the user has not typed in it since.
        const old = this.elements.get(name).value;
        this.showText(field, old.slice(0, sharedStart) + replacement
                      + old.slice(old.length - sharedEnd), focus);
    }

    showNote(field, note) {
        this.counts.get(this.layout.fields[field]).setNote(note);
    }

    // The squares of the animated board, as the module read them from the board shown now.
    showTiles(rows, columns, tiles) {
        this.moveBrowser.picture.show(rows, columns, tiles,
                                      this.areas.get('txtSolutionControl').text());
    }

    browsingEnded() {
        this.moveBrowser.ended();
    }

    showReset(visible) {
        this.elements.get('cmdSlowDown').hidden = !visible;
    }

    areaText(field) {
        const name = this.layout.fields[field];
        return this.areas.has(name) ? this.areas.get(name).text() : this.elements.get(name).value;
    }

    ask(message, title) {
        return askYesNo(message, title);
    }

    // Lets the browser paint and handle what is pending, without the clamping of timers.
    yieldToBrowser() {
        return new Promise((resolve) => {
            this.yields.push(resolve);
            this.channel.port2.postMessage(0);
        });
    }

    // Lets the browser paint a frame of what the page shows now, then handle what is pending. A
    // task between two others need not get a frame of its own; a message sent from an animation
    // frame's callback is handled after that frame is painted. A page out of sight paints no
    // frames, and waits for none.
    yieldAfterFrame() {
        if (document.hidden)
            return this.yieldToBrowser();
        return new Promise((resolve) => {
            let isDone = false;
            const goOn = () => {
                if (isDone)
                    return;
                isDone = true;
                document.removeEventListener('visibilitychange', goOn);
                this.yieldToBrowser().then(resolve);
            };
            document.addEventListener('visibilitychange', goOn);
            requestAnimationFrame(goOn);
        });
    }
}

createPushtallyModule().then(async (module) => {
    window.pushtally = new PushtallyPage(module);
    await ProofLink.open(window.pushtally);
    document.body.dataset.ready = 'true';
    // Served over http(s), a service worker keeps the page's files, so that the page opens and
    // analyses with no network after a first visit; from the file system there is none, and the
    // page loads as it stands.
    if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator) {
        navigator.serviceWorker.register('service_worker.js').catch((error) => {
            console.warn('Pushtally will not open offline:', error);
        });
    }
});
