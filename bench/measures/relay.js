'use strict';
// The relay: progress events from the kernel's thread into the page, and the round trip
// of a click through the channel while they flow; the bare window's queued signals from
// a worker thread are the baseline.
const path = require('node:path');
const { simulation, sleep, waitFor, startProgram, interleaved } = require('./common');
const { row } = require('../report');

const sides = {
  updater: {
    file: 'korvaneupdater',
    object: 'updater_kernel',
    signal: 'ProgressPositionChangedSignal',
    env: (count, perSecond) => ({
      KORVANE_SIM: `${simulation},progress_events=${count},progress_rate=${perSecond}`,
    }),
    start: () => 'updater_kernel.Start()',
    stop: 'updater_kernel.Interrupt()',
    call: 'updater_kernel.GetView',
  },
  bare: {
    file: 'korvane_bench_bare_window',
    object: 'bench',
    signal: 'ProgressSignal',
    env: () => ({}),
    start: (count, perSecond) => `bench.Flood(${count}, ${perSecond})`,
    stop: 'bench.Stop()',
    call: 'bench.Ping',
  },
};

// The positions 0, 1, 2, ... as the page gets them: the bare window gets every one, the
// updater's relay may leave out positions that a later one made stale, never the last.
const counter = (side) => `(() => {
  const r = window.__relay = { n: 0, last: -1, inOrder: true, start: 0, end: 0 };
  ${side.object}.${side.signal}.connect((value) => {
    if (value <= r.last) r.inOrder = false;
    r.last = value;
    r.n += 1;
    r.end = performance.now();
  });
  return true;
})()`;

async function relayRun(settings, kind, display) {
  const side = sides[kind];
  const { relayEvents } = settings;
  const program = await startProgram(path.join(settings.bin, side.file), side.env(relayEvents, 0), display);
  try {
    await program.connect(side.object);
    await program.evaluate(counter(side));
    await program.evaluate(`window.__relay.start = performance.now(); ${side.start(relayEvents, 0)}; true`);
    await waitFor(async () => {
      program.alive();
      const r = await program.evaluate('window.__relay');
      return r.last >= relayEvents - 1 && r.end > 0;
    }, `${relayEvents} events`, 120000);
    await sleep(100); // nothing more may come
    const r = await program.evaluate('window.__relay');
    return { rate: relayEvents / ((r.end - r.start) / 1000), complete: r.last === relayEvents - 1 && r.inOrder };
  } finally {
    await program.stop();
  }
}

const clickButton = (side) => `(() => {
  const button = document.createElement('button');
  button.style.cssText = 'position:fixed;left:0;top:0;width:80px;height:40px;z-index:2147483647';
  document.body.appendChild(button);
  window.__clicks = [];
  button.addEventListener('click', (event) => {
    const at = event.timeStamp;
    ${side.call}(() => window.__clicks.push(performance.now() - at));
  });
  return true;
})()`;

// Clicks every 100 ms while the events flow, each timed from the input event to the
// answer of a call through the channel.
async function clickRun(settings, kind, perSecond, display) {
  const side = sides[kind];
  const { clicksPerRun } = settings;
  const count = perSecond > 0 ? perSecond * 600 : settings.relayEvents;
  const program = await startProgram(path.join(settings.bin, side.file), side.env(count, perSecond), display);
  try {
    await program.connect(side.object);
    await program.evaluate(clickButton(side));
    await program.evaluate(`${side.start(count, perSecond)}; true`);
    await sleep(100);
    const sent = [];
    for (let i = 0; i < clicksPerRun; i += 1) {
      for (const type of ['mousePressed', 'mouseReleased']) {
        sent.push(program.client.Input.dispatchMouseEvent({ type, x: 40, y: 20, button: 'left', clickCount: 1 }));
      }
      await sleep(100);
    }
    await Promise.all(sent);
    await waitFor(async () => {
      program.alive();
      return (await program.evaluate('window.__clicks.length')) >= clicksPerRun;
    }, 'the click answers', 120000);
    const clicks = await program.evaluate('window.__clicks');
    await program.evaluate(`${side.stop}; true`);
    return clicks;
  } finally {
    await program.stop();
  }
}

// The relay's runs: at least three, about half the start-up's.
async function measureRelay(settings, display) {
  const runs = settings.smoke ? 1 : Math.max(3, Math.ceil(settings.runs / 2));
  const [updater, bare] = await interleaved(settings, runs, () => relayRun(settings, 'updater', display),
    () => relayRun(settings, 'bare', display));
  return { runs, updater, bare };
}

// The clicks while 1000 events a second flow, then while they flood.
async function measureClicks(settings, display) {
  const runs = settings.smoke ? 1 : 3;
  const [updaterSlow, bareSlow] = await interleaved(settings, runs, () => clickRun(settings, 'updater', 1000, display),
    () => clickRun(settings, 'bare', 1000, display));
  const [updaterFlood, bareFlood] = await interleaved(settings, runs, () => clickRun(settings, 'updater', 0, display),
    () => clickRun(settings, 'bare', 0, display));
  return { runs, updaterSlow, bareSlow, updaterFlood, bareFlood };
}

function relayRows(settings, relay, clicks) {
  const relayComplete = relay.updater.every((r) => r.complete) && relay.bare.every((r) => r.complete);
  return [
    row(`Relay, ${settings.relayEvents} progress events into the page`, 'events/s', relay.updater.map((r) => r.rate),
      relay.bare.map((r) => r.rate), '≥ 0.9 × baseline, last value, in order', (s, b, ratio) => ratio >= 0.9 && relayComplete,
      relayComplete ? 'the last value arrived, all in order' : 'LAST VALUE LOST OR OUT OF ORDER'),
    row('Click round trip, 1000 events/s flowing', 'ms', clicks.updaterSlow.flat(), clicks.bareSlow.flat(), '< 100 ms',
      (s) => s.max < 100),
    row('Click round trip, events flooding', 'ms', clicks.updaterFlood.flat(), clicks.bareFlood.flat(), '–',
      () => undefined),
  ];
}

module.exports = { measureRelay, measureClicks, relayRows };
