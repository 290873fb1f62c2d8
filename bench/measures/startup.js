'use strict';
// Start-up: the updater to its window shown with the first scenario screen in it, beside
// the bare window to its page loaded; the time of each phase and the peak memory.
const { execFileSync, spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const {
  root, simulation, nowMs, tempFolder, stats, peakRssMiB, startProgram, logRecords, recordTime, waitForRecord,
  interleaved,
} = require('./common');
const { row } = require('../report');
const { Program } = require(path.join(root, 'tests/e2e/support/program.js'));

// Generous: on a machine busy with other work a start can take many seconds.
const screenTimeoutMs = 60000;

// The kernel's journal as a named pipe: each line is stamped when it arrives.
function openJournal(folder) {
  const file = path.join(folder, 'journal');
  execFileSync('mkfifo', [file]);
  // Read and write, so that opening never blocks and the kernel never sees a pipe
  // without a reader.
  const fd = fs.openSync(file, fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
  const socket = new net.Socket({ fd, readable: true, writable: false });
  const journal = { file, lines: [], close: () => socket.destroy() };
  let rest = '';
  socket.on('data', (chunk) => {
    const at = nowMs();
    const parts = (rest + chunk).split('\n');
    rest = parts.pop();
    for (const line of parts) journal.lines.push([at, line]);
  });
  socket.on('error', () => {});
  return journal;
}

// Waits, on the display, for the X server to report the 782 x 618 window viewable (its map
// event, stamped by bench/window_watch): started before the program, so no map is missed.
async function watchViewable(settings, display) {
  const child = spawn(path.join(settings.bin, 'korvane_bench_wait_viewable'), ['782', '618'], {
    env: { DISPLAY: display }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stderr.on('data', (chunk) => { err += chunk; });
  const line = (pattern) => new Promise((resolve, reject) => {
    const look = () => {
      const m = pattern.exec(out);
      if (m) resolve(m);
    };
    child.stdout.on('data', (chunk) => { out += chunk; look(); });
    child.on('exit', (code) => reject(new Error(`the window watch ended with ${code}: ${err}`)));
    look();
  });
  const ready = line(/^ready$/m);
  const viewable = line(/^viewable (\d+) /m).then((m) => Number(m[1]) / 1000);
  viewable.catch(() => {});
  await ready;
  return {
    viewable: (timeoutMs) => Promise.race([viewable, new Promise((resolve) => setTimeout(resolve, timeoutMs))]),
    stop: () => { if (child.exitCode === null) child.kill(); },
  };
}

// The page's start-up steps as times since the epoch: its navigation's own marks and the
// steps it marks itself (performance.mark).
const pageSteps = `(() => {
  const at = (t) => performance.timeOrigin + t;
  const steps = {};
  const navigation = performance.getEntriesByType('navigation')[0];
  if (navigation) {
    steps['page answered'] = at(navigation.responseEnd);
    steps['scripts and templates run'] = at(navigation.domInteractive);
    steps['load event'] = at(navigation.loadEventStart);
  }
  for (const mark of performance.getEntriesByType('mark')) {
    if (!(mark.name in steps)) steps[mark.name] = at(mark.startTime);
  }
  return steps;
})()`;

async function startupUpdater(settings, display) {
  const home = tempFolder('korvane-journal-');
  const journal = openJournal(home);
  const watch = await watchViewable(settings, display);
  const program = await startProgram(path.join(settings.bin, 'korvaneupdater'), {
    KORVANE_LOG_LEVEL: 'Info',
    KORVANE_SIM: `${simulation},journal=${journal.file}`,
  }, display);
  try {
    const viewable = await watch.viewable(screenTimeoutMs);
    if (viewable === undefined) throw new Error(`the window was not viewable within ${screenTimeoutMs} ms`);
    // Read only now, so that the debugging connection takes nothing from the start-up.
    await program.connect('updater_kernel');
    // The framework starts after the window shows: its steps are read once it has started.
    await program.waitFor("performance.getEntriesByName('framework started').length > 0", 'the framework started');
    const steps = await program.evaluate(pageSteps);
    await waitForRecord(program, 'load finished', 'load finished');
    const rss = peakRssMiB(program.child.pid);
    const records = logRecords(program.home);
    const journalled = (prefix) => (journal.lines.find(([, line]) => line.startsWith(prefix)) || [])[0];
    const t0 = program.startedAt;
    const since = (time) => (time === undefined ? undefined : time - t0);
    // The first scenario screen: the page's own mark when it asks for the window, else its
    // first SetView (a page that never asks is shown by the program after a while).
    const screen = steps['first screen drawn'] || journalled('call SetView');
    return {
      viewable: since(viewable),
      screen: since(screen),
      loaded: since(recordTime(records, 'load finished')),
      rss,
      phases: {
        main: since(recordTime(records, 'version=')),
        application: since(recordTime(records, 'construct main window')),
        'load asked': since(recordTime(records, 'load view')),
        'page answered': since(steps['page answered']),
        'scripts and templates run': since(steps['scripts and templates run']),
        'channel bound': since(steps['channel bound']),
        'kernel detected': since(journalled('event ScenarioDetected')),
        'catalog in place': since(steps['catalog in place']),
        'first screen drawn': since(screen),
        'window asked': since(recordTime(records, 'show window')),
        viewable: since(viewable),
        'framework loaded': since(steps['framework scripts run']),
        'framework started': since(steps['framework started']),
        'framework screen': since(steps['framework took the first screen over']),
      },
    };
  } finally {
    watch.stop();
    await program.stop();
    journal.close();
  }
}

async function startupBare(settings, display, args = []) {
  const watch = await watchViewable(settings, display);
  const program = await Program.start({
    file: path.join(settings.bin, 'korvane_bench_bare_window'), args, display, env: { TZ: 'UTC', LANG: 'C.UTF-8' },
  });
  try {
    const viewable = await watch.viewable(screenTimeoutMs);
    if (viewable === undefined) throw new Error(`the bare window was not viewable within ${screenTimeoutMs} ms`);
    const mark = (phase) => {
      const m = new RegExp(`^${phase} (\\d+)$`, 'm').exec(program.stdout);
      return m ? Number(m[1]) / 1000 : undefined;
    };
    await program.connect('bench');
    const steps = await program.evaluate(pageSteps);
    const rss = peakRssMiB(program.child.pid);
    const t0 = program.startedAt;
    const since = (time) => (time === undefined ? undefined : time - t0);
    return {
      viewable: since(viewable),
      loaded: since(mark('loaded')),
      rss,
      phases: {
        main: since(mark('main')),
        application: since(mark('application')),
        'load asked': since(mark('load')),
        'page answered': since(steps['page answered']),
        'scripts and templates run': since(steps['scripts and templates run']),
        'channel bound': since(steps['channel bound']),
        'load finished': since(mark('loaded')),
        viewable: since(viewable),
      },
    };
  } finally {
    watch.stop();
    await program.stop();
  }
}

// The warm-ups and the runs, the updater, the bare window and the bare window with the
// updater's profile and page settings (the earlier baseline) taking turns.
async function measureStartup(settings, display) {
  const [[updater, bare], [, withSettings]] = await interleaved(settings, settings.runs,
    async () => [await startupUpdater(settings, display), await startupBare(settings, display)],
    () => startupBare(settings, display, ['--updater-settings'])).then(([pairs, others]) => [
    [pairs.map((p) => p[0]), pairs.map((p) => p[1])], [null, others]]);
  return { updater, bare, withSettings };
}

// The steps of each start, in the order they come, as times from the process start.
const phaseNames = {
  updater: ['main', 'application', 'load asked', 'page answered', 'scripts and templates run', 'channel bound',
    'kernel detected', 'catalog in place', 'first screen drawn', 'window asked', 'viewable', 'framework loaded',
    'framework started', 'framework screen'],
  bare: ['main', 'application', 'load asked', 'page answered', 'scripts and templates run', 'channel bound',
    'load finished', 'viewable'],
};
const phaseTitles = {
  main: 'process start → main (updater: first log record)',
  application: '→ application and profile',
  'load asked': '→ window built, page load asked',
  'page answered': '→ start page read',
  'scripts and templates run': '→ scripts and templates run (updater: those before the framework)',
  'channel bound': '→ channel bound',
  'framework loaded': '→ the framework\'s scripts run (after the window shows)',
  'framework started': '→ framework started',
  'framework screen': '→ the framework\'s first screen takes the drawn one\'s place',
  'kernel detected': '→ kernel detected the scenario',
  'catalog in place': '→ catalog in place',
  'first screen drawn': '→ first scenario screen drawn',
  'load finished': '→ load finished',
  'window asked': '→ the program shows the window (its "show window" record)',
  viewable: '→ window viewable (X server)',
};

// The median time of each step over the runs.
function medianPhases(list, names) {
  return names.map((name) => {
    const s = stats(list.map((phases) => phases[name]));
    return s ? s.median : undefined;
  });
}

// Each step's share: from the latest step before it to its own median time.
function phaseSteps(list, names) {
  const points = medianPhases(list, names);
  let before = 0;
  return points.map((point) => {
    if (point === undefined) return undefined;
    const step = Math.max(0, point - before);
    before = Math.max(before, point);
    return step;
  });
}

function phaseText(startup) {
  const side = (label, list, names) => `${label}:\n${names.map((name, i) => {
    const point = medianPhases(list, names)[i];
    const step = phaseSteps(list, names)[i];
    return `  ${phaseTitles[name].padEnd(50)} ${point === undefined ? '–' : point.toFixed(0).padStart(5)} ms`
      + `${step === undefined ? '' : `  (+${step.toFixed(0)})`}`;
  }).join('\n')}`;
  return [
    side('updater', startup.updater.map((r) => r.phases), phaseNames.updater),
    side('bare window', startup.bare.map((r) => r.phases), phaseNames.bare),
  ].join('\n');
}

// One colour a step.
const colours = ['#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f', '#edc948', '#b07aa1', '#ff9da7', '#9c755f',
  '#bab0ac', '#1f3b73', '#8cd17d', '#d37295', '#499894'];

// One bar per program, each step a segment of its own colour, left to right in time.
function plotPhases(startup, file) {
  const all = [...new Set([...phaseNames.updater, ...phaseNames.bare])];
  const sides = [
    { label: 'Updater', y: 1, list: startup.updater.map((r) => r.phases), names: phaseNames.updater },
    { label: 'Bare window', y: 0, list: startup.bare.map((r) => r.phases), names: phaseNames.bare },
  ];
  const blocks = all.map((name) => sides.map((side) => {
    const i = side.names.indexOf(name);
    if (i < 0) return '';
    const points = medianPhases(side.list, side.names);
    const end = points[i];
    if (end === undefined) return '';
    const start = Math.max(0, ...points.slice(0, i).filter((p) => p !== undefined));
    return `${side.y} ${start.toFixed(1)} ${Math.max(start, end).toFixed(1)}`;
  }).filter(Boolean).join('\n') || '0 0 0');
  const data = path.join(tempFolder('korvane-plot-'), 'phases.dat');
  fs.writeFileSync(data, `${blocks.join('\n\n\n')}\n`);
  const script = [
    'set terminal pngcairo size 1100,420 font "sans,10"',
    `set output "${file}"`,
    'set title "Start-up steps under Xvfb (medians, ms from process start)"',
    'set key outside right top vertical',
    'set xlabel "ms"',
    'set ytics ("Bare window" 0, "Updater" 1)',
    'set yrange [-0.6:1.6]',
    'set grid xtics',
    'set style fill solid 0.85 border -1',
    `plot ${all.map((name, i) => `"${data}" index ${i} using (($2+$3)/2):1:2:3:($1-0.3):($1+0.3) `
      + `with boxxyerror lc rgb "${colours[i % colours.length]}" title "${phaseTitles[name].replace(/"/g, '\\"')}"`).join(', ')}`,
  ].join('\n');
  const result = spawnSync('gnuplot', [], { input: script, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`gnuplot failed:\n${result.stderr}`);
}

// The person's first sight: the window viewable with the first scenario screen in it, the
// later of the two; a window viewable before its screen showed the loading animation first.
function firstSight(r) {
  return r.screen === undefined || r.viewable === undefined ? undefined : Math.max(r.screen, r.viewable);
}

function startupRows({ updater: updaterStart, bare: bareStart, withSettings }) {
  const screenReached = updaterStart.every((r) => r.screen !== undefined);
  const early = updaterStart.filter((r) => r.screen !== undefined && r.viewable < r.screen);
  const bareViewable = bareStart.map((r) => r.viewable);
  return [
    row('Start-up to window viewable with its first scenario screen', 'ms', updaterStart.map(firstSight),
      bareViewable, '≤ 1.15 × baseline', (s, b, ratio) => ratio <= 1.15 && !early.length,
      `baseline: bare window viewable; ${early.length ? `viewable before its screen in ${early.length} of `
        + `${updaterStart.length} runs` : 'never viewable before its screen'}`),
    row('Start-up to first scenario screen drawn', 'ms', updaterStart.map((r) => r.screen), bareViewable,
      'baseline: bare window viewable', () => undefined,
      screenReached ? '' : 'not reached: the page shows no scenario screen'),
    row('Start-up to page load finished', 'ms', updaterStart.map((r) => r.loaded), bareStart.map((r) => r.loaded),
      'baseline: bare load finished', () => undefined),
    row('Start-up peak memory, main process', 'MiB', updaterStart.map((r) => r.rss), bareStart.map((r) => r.rss),
      '≤ 1.1 × baseline', (s, b, ratio) => ratio <= 1.1),
    row('Bare window with the updater\'s profile and page settings (the earlier baseline), viewable', 'ms',
      withSettings.map((r) => r.viewable), bareViewable, 'baseline: bare window viewable', () => undefined),
  ];
}

module.exports = { measureStartup, startupRows, phaseText, plotPhases };
