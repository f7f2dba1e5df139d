// The analysis of one pair through the page's WebAssembly module under Node.js, as the checker
// runs it (its JSON report included), timed over many runs: the whole run and its time per
// replayed step, to set beside pushtally_core_bench's native figures for the same input.
//
// Usage: node bench/module_bench.js MODULE.js LEVEL_FILE SOLUTION_FILE [RUNS]

'use strict';

const fs = require('fs');

async function main() {
    const [modulePath, levelPath, solutionPath, runsText] = process.argv.slice(2);
    const runs = Number(runsText || 200);
    const module = await require(fs.realpathSync(modulePath))();
    const level = fs.readFileSync(levelPath);
    const solution = fs.readFileSync(solutionPath);
    const analyse = () => {
        module.callWithBytes('pushtally_check', 'number', [level, solution], [0, '']);
        return JSON.parse(module.UTF8ToString(module.ccall('pushtally_report', 'number', [], [])));
    };
    // The first run is timed on its own: a browser runs a click's analysis in code compiled in
    // haste, before the optimised code is ready.
    const firstStart = process.hrtime.bigint();
    const report = analyse();
    const first = Number(process.hrtime.bigint() - firstStart) / 1e6;
    const steps = report.solution.moves;
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        analyse();
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    if (process.env.PUSHTALLY_BENCH_VERBOSE)
        console.log(times.map((t) => t.toFixed(2)).join(" "));
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    // On a shared machine a run is often held up by others: the fastest run is the one that
    // shows what the analysis costs.
    console.log(`steps ${steps}, solved ${report.solution.map_solved}: first run ` +
                `${first.toFixed(2)} ms, median ${median.toFixed(2)} ms ` +
                `(fastest ${times[0].toFixed(2)} ms) over ${runs} runs, ` +
                `${(median * 1e6 / steps).toFixed(0)} ns per step ` +
                `(fastest ${(times[0] * 1e6 / steps).toFixed(0)} ns)`);
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
