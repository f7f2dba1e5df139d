// The board's panel: the picture of the animated board, a switch that shows or hides it, and the
// move browser. After an analysis of a playable level the browser goes to any point of the
// replayed solution, from letter 0 to the last the run replayed: there the module shows the
// board and splits the solution's area as an analysis of the letters up to the point would,
// and this panel shows that analysis's counts apart from the run's, whose report stays as it
// was.
//
// Keys, on the slider and on the picture: Left and Right a letter, Ctrl with them the previous
// and next push, Home and End the first and last point, Page Up and Page Down ten letters.
'use strict';

// The counts shown for a point, each named by the captions of the run's own.
const pointCountFields = ['lblMoves', 'lblPushes', 'lblInLine', 'lblChanges', 'lblSteps',
                          'lblBoxesOnGoal', 'lblCorrections'];
const pointPageLetters = 10;

class MoveBrowser {
    constructor(page) {
        this.page = page;
        this.point = null; // the point the person went to, none after a run until they move
        this.shown = null; // the module's JSON of the point the slider stands at
        this.runSolution = null; // the solution's area as the run left it, while browsing

        this.element = document.createElement('section');
        this.element.id = 'boardPanel';
        this.element.setAttribute('aria-label', 'Board picture and moves');

        this.pictureSwitch = document.createElement('button');
        this.pictureSwitch.id = 'btnPicture';
        this.pictureSwitch.type = 'button';
        this.pictureSwitch.textContent = 'Board picture';
        this.pictureSwitch.title = 'Show or hide the picture of the animated board.';
        this.pictureSwitch.setAttribute('aria-pressed', 'true');
        this.pictureSwitch.addEventListener('click', () => this.switchPicture());

        this.picture = new BoardPicture();

        this.browser = document.createElement('div');
        this.browser.id = 'moveBrowser';
        this.browser.hidden = true;
        const sliderLabel = document.createElement('label');
        sliderLabel.htmlFor = 'sldPoint';
        sliderLabel.textContent = 'Point in the solution';
        this.slider = document.createElement('input');
        this.slider.type = 'range';
        this.slider.id = 'sldPoint';
        this.slider.min = 0;
        this.slider.step = 1;
        this.slider.addEventListener('input', () => this.goTo(Number(this.slider.value)));
        // Read by screen readers as the slider's value.
        this.pointText = document.createElement('div');
        this.pointText.id = 'pointText';
        this.pointText.setAttribute('aria-hidden', 'true');
        const pushes = document.createElement('div');
        pushes.className = 'point-pushes';
        this.previousPushButton = this.makeButton('btnPreviousPush', 'Previous push',
                                                  'Go back to the letter of the push before '
                                                  + '(Ctrl+Left).', () => this.shown.previousPush);
        this.nextPushButton = this.makeButton('btnNextPush', 'Next push',
                                              'Go on to the letter of the next push '
                                              + '(Ctrl+Right).', () => this.shown.nextPush);
        pushes.append(this.previousPushButton, this.nextPushButton);
        this.counts = document.createElement('dl');
        this.counts.id = 'pointCounts';
        this.countValues = new Map();
        for (const name of pointCountFields) {
            const term = document.createElement('dt');
            term.textContent = page.layout.captions[name]
                .map((label) => page.elements.get(label).textContent).join(' ').replace(/:$/, '');
            const value = document.createElement('dd');
            value.id = 'point_' + name;
            this.counts.append(term, value);
            this.countValues.set(name, value);
        }
        const countsCaption = document.createElement('div');
        countsCaption.id = 'pointCountsCaption';
        countsCaption.textContent = 'At this point';
        this.counts.setAttribute('aria-labelledby', countsCaption.id);
        this.browser.append(sliderLabel, this.slider, this.pointText, pushes, countsCaption,
                            this.counts);

        for (const target of [this.slider, this.picture.element])
            target.addEventListener('keydown', (event) => this.pressed(event));
        this.element.append(this.pictureSwitch, this.picture.element, this.browser);
    }

    makeButton(id, caption, toolTip, target) {
        const button = document.createElement('button');
        button.id = id;
        button.type = 'button';
        button.textContent = caption;
        button.title = toolTip;
        button.addEventListener('click', () => this.goTo(target()));
        return button;
    }

    switchPicture() {
        const isShown = this.pictureSwitch.getAttribute('aria-pressed') !== 'true';
        this.pictureSwitch.setAttribute('aria-pressed', String(isShown));
        this.picture.element.classList.toggle('switched-off', !isShown);
    }

    // The browser over the run that has just ended, at its last point, or none for a run that
    // cannot be browsed.
    start() {
        const json = JSON.parse(this.page.module.UTF8ToString(
            this.page.call('pushtally_browse_start')));
        this.point = null;
        // The solution as the run left it, which a link carries while a point's split stands
        // in its place.
        this.runSolution = this.page.areas.get('txtSolution').text();
        if (!json)
            return;
        this.showPoint(json);
        this.browser.hidden = false;
        this.picture.element.tabIndex = 0;
    }

    // The module dropped the browser: the texts or the rule changed, or a run started.
    ended() {
        this.point = null;
        this.runSolution = null;
        this.shown = null;
        this.browser.hidden = true;
        this.picture.element.removeAttribute('tabindex');
    }

    isBrowsing() {
        return this.shown !== null;
    }

    goTo(point) {
        if (!this.isBrowsing() || !this.page.isIdle())
            return;
        this.point = Math.max(0, Math.min(point, this.shown.lastPoint));
        this.showPoint(JSON.parse(this.page.module.UTF8ToString(
            this.page.call('pushtally_browse_to', [this.point]))));
    }

    showPoint(json) {
        this.shown = json;
        this.slider.max = json.lastPoint;
        this.slider.value = json.point;
        this.slider.setAttribute('aria-valuetext', json.pointText);
        this.pointText.textContent = json.pointText;
        for (const [name, value] of this.countValues)
            value.textContent = json.fields[name];
    }

    pressed(event) {
        if (!this.isBrowsing() || event.altKey || event.shiftKey)
            return;
        const point = this.shown.point;
        const byPush = event.ctrlKey || event.metaKey;
        const targets = {
            ArrowLeft: byPush ? this.shown.previousPush : point - 1,
            ArrowDown: byPush ? this.shown.previousPush : point - 1,
            ArrowRight: byPush ? this.shown.nextPush : point + 1,
            ArrowUp: byPush ? this.shown.nextPush : point + 1,
            Home: 0,
            End: this.shown.lastPoint,
            PageUp: point + pointPageLetters,
            PageDown: point - pointPageLetters,
        };
        if (!(event.key in targets) || (byPush && !event.key.startsWith('Arrow')))
            return;
        event.preventDefault();
        this.goTo(targets[event.key]);
    }
}
