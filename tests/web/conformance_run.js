// Every case of the conformance suite through the page's WebAssembly module under Node.js: the
// module runs the checker's analysis and JSON report on the two texts, byte for byte, and every
// field of the report and the exit status must be the ones an independent model of the rules
// gives, as the checker's own conformance test requires natively.
//
// Usage: node conformance_run.js MODULE.js CASES.jsonl

'use strict';

const { runEveryCase } = require('./every_case');

// A text the window leaves blank may be written "" or null; to a reader they are the same.
function isBlank(value) {
    return value === null || value === '';
}

function sameValue(expected, actual) {
    if (isBlank(expected) || isBlank(actual))
        return isBlank(expected) && isBlank(actual);
    return JSON.stringify(expected) === JSON.stringify(actual);
}

// The path of the first field where the report differs from what is expected, with both values;
// null when every expected field matches. Keys beyond the expected ones are not compared.
function firstDifference(expected, actual, path) {
    if (expected !== null && typeof expected === 'object' && !Array.isArray(expected)) {
        for (const key of Object.keys(expected)) {
            const fieldPath = path ? path + '.' + key : key;
            if (actual === null || typeof actual !== 'object' || !(key in actual))
                return fieldPath + ' is missing';
            const difference = firstDifference(expected[key], actual[key], fieldPath);
            if (difference)
                return difference;
        }
        return null;
    }
    if (Array.isArray(expected)) {
        if (!Array.isArray(actual) || actual.length !== expected.length)
            return `${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`;
        for (let i = 0; i < expected.length; ++i) {
            const difference = firstDifference(expected[i], actual[i], `${path}[${i}]`);
            if (difference)
                return difference;
        }
        return null;
    }
    if (sameValue(expected, actual))
        return null;
    return `${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`;
}

// Each character of a solution is corrected once at most, so a run that asks more questions goes
// round at one letter and would ask for ever.
function questionLimit(testCase) {
    return [...testCase.solution].length;
}

function caseDifference(module, testCase) {
    // Yes to every question, as many as the case may ask: the module's run cannot be stopped from
    // here, and the No that the next question gets ends a run that would go on for ever.
    const limit = questionLimit(testCase);
    const answers = testCase.answers === 'ALL' ? 'y'.repeat(limit) : testCase.answers;
    const status = module.callWithBytes('pushtally_check', 'number',
                                        [testCase.level, testCase.solution],
                                        [testCase.free ? 1 : 0, answers]);
    const text = module.UTF8ToString(module.ccall('pushtally_report', 'number', [], []));
    let report;
    try {
        report = JSON.parse(text);
    } catch (error) {
        return 'the report is not one JSON object: ' + text.slice(0, 200);
    }
    if (report.questions.length > limit) {
        return `asked ${report.questions.length} questions of a solution of ${limit} characters,`
               + ' and would go on asking for ever';
    }
    const difference = firstDifference(testCase.expect, report, '');
    if (difference)
        return difference;
    const valid = testCase.expect.level.valid === true && testCase.expect.solution.valid === true;
    if (status !== (valid ? 0 : 1))
        return `exit status: expected ${valid ? 0 : 1}, got ${status}`;
    return null;
}

runEveryCase(caseDifference);
