'use strict';
// Runs every benchmark against its bare baseline in the same run, on one Xvfb display:
// one warm-up of each program, then several runs with the updater and its baseline
// taking turns, so that the machine's load falls on both alike. Prints the table and,
// unless --smoke, writes docs/benchmarks.md and the start-up phases (gnuplot).
//
//   node bench/run.js [--build DIR] [--runs N] [--smoke | --startup-only | --clicks-only]
//
// --smoke: each measure once with tiny sizes and nothing written (the test suite's run).
// --startup-only: only the start-up figures and their phases, printed, nothing written
// (for working on the start-up).
// --clicks-only: only the click figures, printed, nothing written.
//
// Each measure is a module of measures/ (start-up, silent run, relay and clicks, the
// wizard's "Cancel", the Google Benchmark programs); report.js writes the table and the page.
const path = require('node:path');
const { root, settingsFrom, removeTemporary } = require('./measures/common');
const { startDisplay } = require(path.join(root, 'tests/e2e/support/display.js'));
const { measureStartup, startupRows, phaseText, plotPhases } = require('./measures/startup');
const { measureSilent, silentRows } = require('./measures/silent');
const { measureRelay, measureClicks, relayRows } = require('./measures/relay');
const { measureQuestion, questionRow } = require('./measures/question');
const { measureMicro, microRows } = require('./measures/micro');
const { table, machine, writeBenchmarks } = require('./report');

const settings = settingsFrom(process.argv.slice(2));

async function main() {
  const display = await startDisplay();
  try {
    const say = (text) => process.stderr.write(`${text}\n`);
    if (settings.clicksOnly) {
      say('clicks on the wizard\'s "Cancel" while flooding');
      const question = await measureQuestion(settings, display.display);
      process.stdout.write(`${table([questionRow(question)])}\n`);
      return;
    }
    say(`start-up: ${settings.warmUps} warm-up and ${settings.runs} runs of each`);
    const startup = await measureStartup(settings, display.display);
    if (settings.startupOnly) {
      process.stdout.write(`${table(startupRows(startup))}\n\nsteps (medians, ms from process start):\n`
        + `${phaseText(startup)}\n`);
      return;
    }
    say('silent run');
    const silent = await measureSilent(settings);
    say(`relay: ${settings.relayEvents} events`);
    const relay = await measureRelay(settings, display.display);
    say('clicks at 1000 events per second and while flooding');
    const clicks = await measureClicks(settings, display.display);
    say('clicks on the wizard\'s "Cancel" while flooding');
    const question = await measureQuestion(settings, display.display);
    say('logging and links');
    const micro = measureMicro(settings);

    const text = table([
      ...startupRows(startup),
      ...silentRows(silent),
      ...relayRows(settings, relay, clicks),
      questionRow(question),
      ...microRows(micro),
    ]);
    process.stdout.write(`${text}\n`);
    if (settings.smoke) return;

    // Taken before anything is written, so that the commit's state is the run's own.
    const m = machine();
    const docs = path.join(root, 'docs');
    const png = path.join(docs, 'startup-phases.png');
    plotPhases(startup, png);
    const file = path.join(docs, 'benchmarks.md');
    writeBenchmarks(file, {
      settings, m, relayRuns: relay.runs, clickRuns: clicks.runs, questionCount: question.count, text,
      steps: phaseText(startup),
    });
    say(`wrote ${path.relative(root, file)} and ${path.relative(root, png)}`);
  } finally {
    await display.stop();
    removeTemporary();
  }
}

main().catch((error) => {
  process.stderr.write(`${error.stack || error}\n`);
  process.exit(1);
});
