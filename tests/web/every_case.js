// The loop both Node.js runs of the conformance suite share: the page's WebAssembly module
// loaded, every case of the suite checked by the caller's function, each failing case named.
//
// The caller's script is run as: node SCRIPT.js MODULE.js CASES.jsonl

'use strict';

const fs = require('fs');

// `caseDifference(module, testCase)` gives why a case fails, or null; `summary(cases)` what the
// last line adds about the cases run. A missing case file skips the run (exit status 77).
function runEveryCase(caseDifference, summary = () => '') {
    const run = async () => {
        const [modulePath, casesPath] = process.argv.slice(2);
        if (!fs.existsSync(casesPath)) {
            console.log(`no conformance cases at ${casesPath}: skipped`);
            process.exitCode = 77;
            return;
        }
        const module = await require(fs.realpathSync(modulePath))();
        const cases = fs.readFileSync(casesPath, 'utf8').split('\n').filter((line) => line !== '')
            .map((line) => JSON.parse(line));
        let failed = 0;
        for (const testCase of cases) {
            const difference = caseDifference(module, testCase);
            if (difference) {
                ++failed;
                console.log(`FAILED ${testCase.name}: ${difference}`);
            }
        }
        console.log(`${cases.length - failed} passed, ${failed} failed${summary(cases)}`);
        process.exitCode = failed === 0 && cases.length > 0 ? 0 : 1;
    };
    run().catch((error) => {
        console.error(error);
        process.exitCode = 1;
    });
}

module.exports = { runEveryCase };
