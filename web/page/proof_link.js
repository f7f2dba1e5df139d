// A proof as a link: the page's address carries a level, a solution and the rule in force in its
// fragment, which a browser never sends to a server. "Copy link" puts such an address on the
// clipboard; opening one fills the areas with the texts exactly as they were (every CR LF and
// lone CR kept) and sets the rule, and the analysis waits for "Analyse" as after a paste.
//
// The fragment is "v1=" and then, in base64url, the JSON object {level, solution, LuRdOption}
// compressed with the browser's own raw deflate. A later format takes a new version, so that an
// old page says it cannot read the link rather than misreading it. "&at=N" after it is a point
// of the solution: opening such a link runs the analysis and goes to that point.
//
// A page opened from a file makes links to that file, which open only on the same computer; a
// build given the page's address on the web writes it into the page, as its canonical link, and
// the page's links from a file go there instead.
'use strict';

const proofLinkVersion = 'v1';
// Compressed bytes a link may carry: some 87,000 characters of address, which browsers, mail and
// chat programs still take whole.
const proofLinkLimit = 64 * 1024;
// What a link may unpack to: far more than any real level and solution, far less than a small
// link crafted to unpack to gigabytes.
const proofLinkUnpackedLimit = 256 * 1024 * 1024;
// How long "Copy link" shows its answer in place of its caption: long enough to be read.
const proofLinkAnswerMilliseconds = 2000;
const proofLinkLocalNote = 'It opens only on this computer, where the page\'s file is.';

// A link that cannot be made or read, with the message that says why.
class ProofLinkError extends Error {}

class ProofLink {
    // The page's own button, placed and drawn as the controls of the control table are: in the
    // right column between "Useful Level Data" and "About Pushtally", where nothing else stands.
    static control(layout) {
        const open = layout.controls.find((control) => control.name === 'cmdOpen');
        const useful = layout.controls.find((control) => control.name === 'Frame2');
        return {
            ...open,
            name: 'cmdCopyLink',
            left: useful.left,
            top: useful.top + useful.height + 16,
            width: useful.width,
            caption: 'Copy link',
            toolTip: 'Copy a link to the level, the solution and the LuRd rule in force: opening '
                     + 'it fills the page with them, ready for "Analyse". Nothing is sent to a '
                     + 'server.',
        };
    }

    // The address of this page with the texts, the rule and any point in its fragment.
    static async address(level, solution, isFree, at = null) {
        const json = JSON.stringify({level, solution, LuRdOption: isFree ? 0 : 1});
        const packed = await ProofLink.pass(new TextEncoder().encode(json),
                                            new CompressionStream('deflate-raw'), Infinity);
        if (packed.length > proofLinkLimit) {
            throw new ProofLinkError(
                'The level and the solution are too long for a link: compressed, they take '
                + Math.ceil(packed.length / 1024).toLocaleString('en') + ' KB, and a link holds '
                + 'at most 64 KB. Share the files instead.');
        }
        return ProofLink.pageAddress() + '#' + proofLinkVersion + '='
               + ProofLink.toBase64Url(packed) + (at === null ? '' : '&at=' + at);
    }

    // The address of the page that links open: its own, or from a file the one the build gave.
    static pageAddress() {
        const published = document.querySelector('link[rel="canonical"]');
        if (location.protocol === 'file:' && published)
            return published.href;
        return location.href.replace(/#.*$/s, '');
    }

    // Whether a link opens only on this computer: made from a file, with no address on the web.
    static isLocal() {
        return ProofLink.pageAddress().startsWith('file:');
    }

    // The texts, the rule and the point (or null) of a fragment ("#v1=...&at=N"), or null for an
    // address without one.
    static async read(fragment) {
        if (fragment.replace(/^#/, '') === '')
            return null;
        const found = /^#?(v\d+)=([^&]*)(?:&at=(\d+))?$/s.exec(fragment);
        if (!found) {
            throw new ProofLinkError('This address does not hold a link to a level and a '
                                     + 'solution.');
        }
        if (found[1] !== proofLinkVersion) {
            throw new ProofLinkError('This link was made by another version of Pushtally ('
                                     + found[1] + '), whose links this page cannot read.');
        }
        try {
            const packed = ProofLink.fromBase64Url(found[2]);
            const json = await ProofLink.pass(packed, new DecompressionStream('deflate-raw'),
                                              proofLinkUnpackedLimit);
            const proof = JSON.parse(new TextDecoder('utf-8', {fatal: true}).decode(json));
            if (typeof proof.level !== 'string' || typeof proof.solution !== 'string'
                || (proof.LuRdOption !== 0 && proof.LuRdOption !== 1))
                throw new Error('not a proof');
            return {level: proof.level, solution: proof.solution, isFree: proof.LuRdOption === 0,
                    at: found[3] === undefined ? null : Number(found[3])};
        } catch (error) {
            if (error instanceof ProofLinkError)
                throw error;
            throw new ProofLinkError('This link to a level and a solution is damaged or cut '
                                     + 'short, and cannot be read.');
        }
    }

    // The bytes through a compression or decompression stream, refused past `limit` bytes.
    static async pass(bytes, transform, limit) {
        const reader = new Blob([bytes]).stream().pipeThrough(transform).getReader();
        const chunks = [];
        let length = 0;
        for (;;) {
            const {done, value} = await reader.read();
            if (done)
                break;
            length += value.length;
            if (length > limit) {
                reader.cancel();
                throw new ProofLinkError('This link unpacks to more than '
                                         + limit / 1024 / 1024 + ' MB, more than a level and a '
                                         + 'solution take.');
            }
            chunks.push(value);
        }
        const joined = new Uint8Array(length);
        let at = 0;
        for (const chunk of chunks) {
            joined.set(chunk, at);
            at += chunk.length;
        }
        return joined;
    }

    static toBase64Url(bytes) {
        let binary = '';
        for (let start = 0; start < bytes.length; start += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
        return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    static fromBase64Url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text))
            throw new Error('not base64url');
        const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
        return Uint8Array.from(binary, (character) => character.charCodeAt(0));
    }

    // The strict rule is the one the label shows at start, in the control table's caption.
    static isFreeRule(page) {
        const label = page.layout.controls.find((control) => control.name === 'lblLuRdOption');
        return page.elements.get('lblLuRdOption').textContent !== label.caption;
    }

    // "Copy link": the address on the clipboard, or, where the browser refuses the clipboard, in
    // a box to copy by hand.
    static async copy(page) {
        // During a run the solution's area shows the letters done apart from those to come.
        if (!page.isIdle()) {
            ProofLink.answer(page, 'After the run',
                             'No link during a run: the solution\'s area holds only the letters '
                             + 'done so far. Copy the link when the run ends.');
            return;
        }
        let address;
        try {
            const browser = page.moveBrowser;
            const solution = browser.point === null ? page.areas.get('txtSolution').text()
                                                    : browser.runSolution;
            address = await ProofLink.address(page.areas.get('txtGivenMap').text(), solution,
                                              ProofLink.isFreeRule(page), browser.point);
        } catch (error) {
            if (!(error instanceof ProofLinkError))
                throw error;
            await showMessage('Copy link', error.message);
            return;
        }
        try {
            await navigator.clipboard.writeText(address);
        } catch {
            await ProofLink.showByHand(address);
            return;
        }
        ProofLink.answer(page, 'Link copied', 'Link copied');
        // Said in a box, which everyone sees and screen readers read, as it is not what one
        // expects of a link.
        if (ProofLink.isLocal())
            await showMessage('Copy link', 'Link copied. ' + proofLinkLocalNote);
    }

    // Says what a press of "Copy link" did: in the button's place for a moment, and to screen
    // readers in the status line.
    static answer(page, shown, news) {
        const button = page.elements.get('cmdCopyLink');
        clearTimeout(ProofLink.answerTimer);
        button.textContent = shown;
        ProofLink.answerTimer = setTimeout(() => {
            button.textContent = page.layout.controls.find(
                (control) => control.name === 'cmdCopyLink').caption;
        }, proofLinkAnswerMilliseconds);
        page.announce(news);
    }

    // The link of the page's address, if it carries one, into the areas and the rule; a link
    // that cannot be read leaves the page as it is and says why. A link opened during a run,
    // which the texts it judges must not change under, is kept for its end (openKept). Gives
    // whether the link filled the areas.
    static async open(page) {
        if (!page.isIdle())
            return ProofLink.keep(page);
        let proof;
        try {
            proof = await ProofLink.read(location.hash);
        } catch (error) {
            if (!(error instanceof ProofLinkError))
                throw error;
            showMessage('Open link', error.message + ' The areas are left as they were.');
            return false;
        }
        if (!proof)
            return false;
        // A run that started while the link was read.
        if (!page.isIdle())
            return ProofLink.keep(page);
        page.areas.get('txtGivenMap').replaceAll(proof.level);
        page.areas.get('txtSolution').replaceAll(proof.solution);
        if (proof.isFree !== ProofLink.isFreeRule(page))
            page.call('pushtally_switch_rule');
        if (proof.at !== null)
            page.analyseToPoint(proof.at);
        return true;
    }

    static keep(page) {
        ProofLink.isKept = true;
        page.announce('The link opened fills the areas when the run ends.');
        return false;
    }

    // At the end of a run, the link opened during it, the last one if there were several: the
    // address the browser shows. Gives whether it filled the areas.
    static openKept(page) {
        if (!ProofLink.isKept)
            return false;
        ProofLink.isKept = false;
        return ProofLink.open(page);
    }

    // A message with the address selected in a read-only field, for a copy by hand.
    static showByHand(address) {
        const field = document.createElement('input');
        field.type = 'text';
        field.id = 'txtLink';
        field.readOnly = true;
        field.value = address;
        field.style.width = '100%';
        field.style.boxSizing = 'border-box';
        field.setAttribute('aria-label', 'Link');
        const closed = ModalBox.show('Copy link', 'The browser keeps the clipboard from the page. '
                                     + 'Copy the link below (Ctrl+C) and share it'
                                     + (ProofLink.isLocal() ? '. ' + proofLinkLocalNote : ':'),
                                     ['OK'], 'OK', field);
        field.focus();
        field.select();
        return closed;
    }
}

ProofLink.answerTimer = 0;
ProofLink.isKept = false;
