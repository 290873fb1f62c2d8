'use strict';
// The wizard's own "Cancel" on the progress view of an Install run: a real mouse click,
// timed from the input event to the first frame that shows the question's title. The
// bench ticks the licence box and starts the run itself (no offer). `flood`: the run
// raises its progress events as fast as it can; a flooded page answers the debugging
// connection only once the flood is over, so the click goes, unseen, to where a calm run
// showed the button (`at`), as soon as the program's log shows the page's Start call (the
// flood counts as going on when events still arrive between the click and the question).
// Otherwise the run goes at its normal pace, nothing floods, and the click waits for the
// button (the baseline).
// One click a run: the question covers the button.
const path = require('node:path');
const { waitFor, startProgram, waitForRecord, interleaved } = require('./common');
const { row } = require('../report');

const questionWatch = `(() => {
  const q = window.__question = { clicked: 0, shown: 0, events: 0, eventsAtClick: 0, eventsAtShown: 0 };
  updater_kernel.ProgressPositionChangedSignal.connect(() => { q.events += 1; });
  document.addEventListener('click', (event) => {
    if (!q.clicked && event.target.closest('.view-progress .cancel')) {
      q.clicked = event.timeStamp;
      q.eventsAtClick = q.events;
    }
  }, true);
  const observer = new MutationObserver(() => {
    const title = document.querySelector('.ngdialog:not(.ngdialog-closing) .dialog-title');
    if (q.clicked && title && title.textContent.trim() === 'Cancel') {
      observer.disconnect();
      requestAnimationFrame(() => {
        q.shown = performance.now();
        q.eventsAtShown = q.events;
      });
    }
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  return true;
})()`;

// The centre of a visible element, or null.
const centre = (selector) => `(() => {
  const element = document.querySelector(${JSON.stringify(selector)});
  const box = element && element.getBoundingClientRect();
  return box && box.width > 0 && !element.disabled ? { x: box.left + box.width / 2, y: box.top + box.height / 2 } : null;
})()`;

async function questionRun(settings, flood, display, at) {
  const simulation = flood
    ? `scenario=Install,offer=0,step_ms=0,progress_events=${settings.relayEvents},progress_rate=0`
    : 'scenario=Install,offer=0,step_ms=1000';
  const program = await startProgram(path.join(settings.bin, 'korvaneupdater'),
    { KORVANE_SIM: simulation, KORVANE_LOG_LEVEL: 'Debug' }, display);
  const where = (selector) => waitFor(async () => {
    program.alive();
    return program.evaluate(centre(selector));
  }, selector, 60000);
  try {
    await program.connect('updater_kernel');
    await program.evaluate(questionWatch);
    // The page is ready for clicks once it has asked for its window, its first screen drawn.
    await waitForRecord(program, 'show window', 'the window shown', 60000);
    await program.clickAt(await where('input.agreement + .box'));
    await waitFor(() => program.evaluate("document.querySelector('input.agreement').checked"), 'the licence ticked', 60000);
    await program.clickAt(await where('.button-main'));
    let cancel = at;
    if (flood) {
      await waitForRecord(program, 'exec Start', 'the Start call', 60000);
    } else {
      cancel = await where('.view-progress .cancel');
    }
    await program.clickAt(cancel);
    const shown = await waitFor(async () => {
      program.alive();
      return program.evaluate('window.__question.shown > 0 || location.hash === "#/detectComplete"');
    }, 'the question', 120000).then(() => program.evaluate('window.__question'));
    return {
      ms: shown.shown > 0 ? shown.shown - shown.clicked : undefined,
      flooding: shown.eventsAtShown > shown.eventsAtClick,
      at: cancel,
    };
  } finally {
    await program.stop();
  }
}

// Calm runs first (the first one also finds the button), then the flooded ones.
async function measureQuestion(settings, display) {
  const count = settings.smoke ? 1 : 5;
  const calm = [await questionRun(settings, false, display)];
  const [flooded, more] = await interleaved(settings, count, () => questionRun(settings, true, display, calm[0].at),
    () => questionRun(settings, false, display));
  return { count, flooded, calm: calm.concat(more) };
}

function questionRow({ flooded, calm }) {
  const during = flooded.filter((r) => r.flooding && r.ms !== undefined).length;
  return row('Click on "Cancel" to the question shown, events flooding', 'ms', flooded.map((r) => r.ms),
    calm.map((r) => r.ms), '< 200 ms', (s) => s.max < 200,
    `baseline: no events; question shown with events still arriving after the click in ${during} of ${flooded.length} runs`);
}

module.exports = { measureQuestion, questionRow };
