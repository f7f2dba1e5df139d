// The page's move browser through its WebAssembly module under Node.js, on every case of the
// conformance suite: at each of a table of points (0, 1, a middle one, one just after the first
// correction, the last replayed letter) every field the browser gives is the one the checker's
// own report gives of the solution's first characters up to that point, with the same rule and
// answers.
//
// Usage: node point_run.js MODULE.js CASES.jsonl

'use strict';

const { runEveryCase } = require('./every_case');

// Each field of the browser's JSON and where the checker's report holds it.
const reportPlaces = {
    lblHeight: ['level', 'height'], lblWidth: ['level', 'width'], lblBoxes: ['level', 'boxes'],
    lblGoals: ['level', 'goals'], lblMann: ['level', 'sokobans'], lblErrors: ['level', 'errors'],
    lblValidMap: ['level', 'valid'],
    lblSolErrors: ['solution', 'errors'], lblCorrections: ['solution', 'corrections'],
    lblUnusedMoves: ['solution', 'unused_moves'], lblValidSolution: ['solution', 'valid'],
    lblBoxesOnGoal: ['solution', 'boxes_at_goal'], lblSolved: ['solution', 'map_solved'],
    lblMoves: ['solution', 'moves'], lblPushes: ['solution', 'pushes'],
    lblInLine: ['solution', 'linear_pushes'], lblChanges: ['solution', 'box_changes'],
    lblSteps: ['solution', 'pushing_sessions'], txtSolution: ['solution', 'text'],
    lblUsedHeight: ['useful_level', 'height'], lblUsedWidth: ['useful_level', 'width'],
    lblUsedBoxes: ['useful_level', 'boxes'], lblUsedGoals: ['useful_level', 'goals'],
    lblUsedMann: ['useful_level', 'sokobans'], lblUsedFields: ['useful_level', 'used_fields'],
    txtUsedMap: ['useful_level', 'map'], txtSolutionControl: ['board'],
};

// A report's value as the field shows it.
function shown(value) {
    if (value === null || value === undefined)
        return '';
    if (typeof value === 'boolean')
        return value ? 'YES' : 'NO';
    return String(value);
}

function json(module, pointer) {
    return JSON.parse(module.UTF8ToString(pointer));
}

// A case's answers as letters: "ALL" says yes to every question, at most one a character.
function answersOf(testCase) {
    return testCase.answers === 'ALL' ? 'y'.repeat([...testCase.solution].length)
                                      : testCase.answers;
}

// The first point at which the browser counts a correction, found by halving, as the count
// only grows along the solution; null for a run without one.
function firstCorrection(goTo, lastPoint) {
    const corrections = (point) => Number(goTo(point).fields.lblCorrections || 0);
    if (corrections(lastPoint) === 0)
        return null;
    let [low, high] = [0, lastPoint];
    while (low < high) {
        const middle = Math.floor((low + high) / 2);
        if (corrections(middle) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The first difference between the browser at each point of the case's table and the
// checker's report of the first characters, or null.
function caseDifference(module, testCase) {
    const answers = answersOf(testCase);
    const start = json(module, module.callWithBytes('pushtally_given_browser', 'number',
                                                    [testCase.level, testCase.solution],
                                                    [testCase.free ? 1 : 0, answers]));
    const goTo = (point) => json(module, module.ccall('pushtally_given_browser_to', 'number',
                                                      ['number'], [point]));
    const last = start.lastPoint;
    const corrected = firstCorrection(goTo, last);
    const points = new Set([0, 1, Math.floor(last / 2), last]);
    if (corrected !== null)
        points.add(Math.min(corrected + 1, last));
    const characters = [...testCase.solution];
    for (const wanted of points) {
        const point = Math.min(wanted, last);
        const browser = goTo(point);
        if (browser.point !== point)
            return `asked for ${point}, the browser stands at ${browser.point}`;
        module.callWithBytes('pushtally_check', 'number',
                             [testCase.level, characters.slice(0, point).join('')],
                             [testCase.free ? 1 : 0, answers]);
        const report = json(module, module.ccall('pushtally_report', 'number', [], []));
        for (const [field, place] of Object.entries(reportPlaces)) {
            const expected = shown(place.reduce((value, key) => value[key], report));
            if (browser.fields[field] !== expected) {
                return `at ${point} of ${last}, ${field}: the checker gives `
                       + `${JSON.stringify(expected)}, the browser `
                       + `${JSON.stringify(browser.fields[field])}`;
            }
        }
    }
    return null;
}

runEveryCase(caseDifference, (cases) => {
    const corrected = cases.filter((testCase) => testCase.expect.solution.corrections > 0);
    return ` (${corrected.length} with a correction)`;
});
