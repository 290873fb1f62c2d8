'use strict';
// Every order of the wizard's inputs to a depth, through the page's own transition function:
// no call after Close(), one Start per run (and one per warning's "Retry"), no Interrupt
// after the run's end, no SetScenario while a detection is awaited, the screen of the run's
// outcome, no question about a state that has ended, only the table's screen names, and a
// way to close the window from every state.
//
// KORVANE_EXPLORER_DEPTH=N explores deeper (6 by default). KORVANE_EXPLORER_FAULTS puts old
// faults back into the transition function, comma-separated: answer-twice,
// close-question-outlives, kernel-running, step-question-carried, warning-before-start,
// warning-retried-twice; the test then fails with the shortest sequence that shows each.
const test = require('node:test');
const assert = require('node:assert/strict');
const { explorer } = require('./support/explorer');

const depth = Number(process.env.KORVANE_EXPLORER_DEPTH || 6);
const faults = (process.env.KORVANE_EXPLORER_FAULTS || '').split(',').map((f) => f.trim()).filter(Boolean);

for (const passive of [false, true]) {
  test(`the ${passive ? 'passive' : 'windowed'} wizard, every sequence of inputs to depth ${depth}`, (t) => {
    const started = Date.now();
    const result = explorer({ passive, faults }).run(depth);
    t.diagnostic(`depth ${result.depth}: ${result.states} states, ${result.sequences} sequences explored `
      + `in ${Math.round((Date.now() - started) / 1000)} s${faults.length ? `, faults put back: ${faults.join(', ')}` : ''}`);
    for (const { what, trail } of result.violations) {
      t.diagnostic(`violation: ${what}; shortest sequence: ${trail.join(' > ')}`);
    }
    assert.deepEqual(result.violations.map(({ what, trail }) => `${what}: ${trail.join(' > ')}`), []);
  });
}
