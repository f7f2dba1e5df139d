// The picture of the animated board: the squares the module reads from the board's text (one Tile
// of view/board_picture.h a square), each drawn with the page's own artwork as an SVG, which is
// sharp at any screen density and scales to the width it is given. A square is drawn again only
// when its tile changes, so a replay's picture costs little more than its text board.
//
// The artwork tells the pieces apart by shape as well as by colour, so that it reads in grey
// too: the pusher is round, a box is square with crossed planks, a goal is a ring on the floor,
// and a piece on a goal shows a light ring in its middle.
'use strict';

const svgSpace = 'http://www.w3.org/2000/svg';
// The tiles in the order of their numbers in view/board_picture.h.
const boardTileNames = ['outside', 'floor', 'wall', 'goal', 'box', 'boxOnGoal', 'pusher',
                        'pusherOnGoal', 'unknown'];

// Each tile's shapes in a square of 1 by 1, as SVG markup. Floor and wall reach a little past
// their square, so that no seam of the background shows between two of them.
const boardFloor = '<rect x="-0.01" y="-0.01" width="1.02" height="1.02" fill="#e9e4d8"/>';
const boardGoalRing = '<circle cx="0.5" cy="0.5" r="0.2" fill="none" stroke="#b0302a" '
                      + 'stroke-width="0.09"/>';
const boardOnGoalRing = '<circle cx="0.5" cy="0.5" r="0.13" fill="none" stroke="#ffffff" '
                        + 'stroke-width="0.08"/>';
const boardBox = (fill) => '<rect x="0.1" y="0.1" width="0.8" height="0.8" rx="0.08" fill="'
                           + fill + '" stroke="#4a2e0c" stroke-width="0.06"/>'
                           + '<path d="M0.2 0.2 L0.8 0.8 M0.8 0.2 L0.2 0.8" stroke="#4a2e0c" '
                           + 'stroke-width="0.05"/>';
const boardPusher = '<circle cx="0.5" cy="0.5" r="0.34" fill="#1d4f91" stroke="#0b2446" '
                    + 'stroke-width="0.05"/>';
const boardArtwork = {
    outside: '',
    floor: boardFloor,
    wall: '<rect x="-0.01" y="-0.01" width="1.02" height="1.02" fill="#5c4a3a"/>'
          + '<path d="M0 0.5 H1 M0.5 0 V0.5 M0.25 0.5 V1" stroke="#8a7561" stroke-width="0.06"/>',
    goal: boardFloor + boardGoalRing,
    box: boardFloor + boardBox('#d9913a'),
    boxOnGoal: boardFloor + boardBox('#3d8b3d') + boardOnGoalRing,
    pusher: boardFloor + boardPusher,
    pusherOnGoal: boardFloor + boardPusher + boardOnGoalRing,
    unknown: '<rect width="1" height="1" fill="#ffd400"/><text x="0.5" y="0.78" font-size="0.75" '
             + 'font-family="sans-serif" font-weight="bold" text-anchor="middle">?</text>',
};

class BoardPicture {
    constructor() {
        // An image to screen readers, named by the board's lines; the drawing inside is its look.
        this.element = document.createElement('div');
        this.element.id = 'boardPicture';
        this.element.setAttribute('role', 'img');
        this.svg = document.createElementNS(svgSpace, 'svg');
        this.svg.setAttribute('preserveAspectRatio', 'xMidYMin meet');
        this.element.append(this.svg);
        const symbols = boardTileNames.map((name) => '<symbol id="tile-' + name
                                           + '" viewBox="0 0 1 1" overflow="visible">'
                                           + boardArtwork[name] + '</symbol>');
        this.svg.innerHTML = '<defs>' + symbols.join('') + '</defs>';
        this.squares = document.createElementNS(svgSpace, 'g');
        this.svg.append(this.squares);
        this.rows = 0;
        this.columns = 0;
        this.drawn = new Uint8Array(0); // the tile each square shows
        this.element.hidden = true;
    }

    // The squares, row by row, and the board's text, which is the picture's text alternative:
    // its lines, each blank kept as a no-break space, which the name of an element keeps where
    // it would run blanks together.
    show(rows, columns, tiles, boardText) {
        if (rows !== this.rows || columns !== this.columns)
            this.layOut(rows, columns);
        const uses = this.squares.children;
        for (let i = 0; i < tiles.length; ++i) {
            if (tiles[i] !== this.drawn[i])
                uses[i].setAttribute('href', '#tile-' + (boardTileNames[tiles[i]] || 'unknown'));
        }
        this.drawn = tiles;
        this.element.hidden = rows === 0;
        const lines = boardText.replace(/(\r\n?|\n)+$/, '').split(/\r\n?|\n/);
        this.element.setAttribute('aria-label',
                                  lines.map((line) => line.replace(/ /g, '\u00a0')).join('\n'));
    }

    // A square for each place of a board of that size, each showing nothing yet.
    layOut(rows, columns) {
        this.rows = rows;
        this.columns = columns;
        this.svg.setAttribute('viewBox', '0 0 ' + Math.max(columns, 1) + ' ' + Math.max(rows, 1));
        const uses = [];
        for (let row = 0; row < rows; ++row) {
            for (let column = 0; column < columns; ++column) {
                const use = document.createElementNS(svgSpace, 'use');
                use.setAttribute('x', column);
                use.setAttribute('y', row);
                use.setAttribute('width', 1);
                use.setAttribute('height', 1);
                use.setAttribute('href', '#tile-outside');
                uses.push(use);
            }
        }
        this.squares.replaceChildren(...uses);
        this.drawn = new Uint8Array(rows * columns);
    }
}
