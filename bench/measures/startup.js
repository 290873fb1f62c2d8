'use strict';
// Start-up: the updater to its window shown with the first scenario screen in it, beside
// the bare window to its page loaded; the time of each phase and the peak memory.
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const {
  simulation, nowMs, waitFor, tempFolder, stats, peakRssMiB, startProgram, logRecords, recordTime, waitForRecord,
  interleaved,
} = require('./common');
const { row } = require('../report');

const screenTimeoutMs = 15000;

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

// The first scenario screen: the page's first SetView call as the kernel journals it,
// or the first screen element of the welcome view, whichever comes first.
const screenWatch = `(() => {
  const mark = () => {
    if (!window.__benchScreen && document.querySelector('.view-welcome .screen')) {
      window.__benchScreen = performance.timeOrigin + performance.now();
    }
    return !!window.__benchScreen;
  };
  if (!mark()) {
    const observer = new MutationObserver(() => { if (mark()) observer.disconnect(); });
    observer.observe(document.documentElement, { childList: true, subtree: true });
  }
  return true;
})()`;

async function startupUpdater(settings, display) {
  const home = tempFolder('korvane-journal-');
  const journal = openJournal(home);
  const program = await startProgram(path.join(settings.bin, 'korvaneupdater'), {
    KORVANE_LOG_LEVEL: 'Info',
    KORVANE_SIM: `${simulation},journal=${journal.file}`,
  }, display);
  try {
    const loaded = await waitForRecord(program, 'load finished', 'load finished');
    await program.connect('updater_kernel');
    await program.evaluate(screenWatch);
    const setView = () => journal.lines.find(([, line]) => line.startsWith('call SetView'));
    let screen;
    try {
      await waitFor(async () => setView() || program.evaluate('!!window.__benchScreen'), 'a scenario screen',
        screenTimeoutMs);
      const inPage = await program.evaluate('window.__benchScreen || 0');
      const times = [setView() && setView()[0], inPage || undefined].filter(Boolean);
      screen = Math.min(...times);
    } catch {
      screen = undefined; // a page without the wizard shows no scenario screen
    }
    // The window shows when the page asks, or a while after load finished.
    await waitForRecord(program, 'show window', 'the window shown', screenTimeoutMs);
    const rss = peakRssMiB(program.child.pid);
    const records = logRecords(program.home);
    const shown = recordTime(records, 'show window');
    const t0 = program.startedAt;
    return {
      loaded: loaded - t0,
      screen: screen === undefined ? undefined : screen - t0,
      shown: shown === undefined ? undefined : shown - t0,
      rss,
      phases: [
        recordTime(records, 'version=') - t0,
        recordTime(records, 'construct main window') - t0,
        recordTime(records, 'load view') - t0,
        screen === undefined ? undefined : screen - t0,
        shown === undefined || screen === undefined ? undefined : Math.max(shown, screen) - t0,
      ],
    };
  } finally {
    await program.stop();
    journal.close();
  }
}

async function startupBare(settings, display) {
  const program = await startProgram(path.join(settings.bin, 'korvane_bench_bare_window'), {}, display);
  try {
    const mark = (phase) => {
      const m = new RegExp(`^${phase} (\\d+)$`, 'm').exec(program.stdout);
      return m ? Number(m[1]) / 1000 : undefined;
    };
    const loaded = await waitFor(() => { program.alive(); return mark('loaded'); }, 'load finished');
    await program.connect('bench');
    const rss = peakRssMiB(program.child.pid);
    const t0 = program.startedAt;
    return {
      loaded: loaded - t0,
      rss,
      phases: [mark('main') - t0, mark('application') - t0, mark('load') - t0, loaded - t0],
    };
  } finally {
    await program.stop();
  }
}

// The warm-ups and the runs, the updater and the bare window taking turns.
async function measureStartup(settings, display) {
  const [updater, bare] = await interleaved(settings, settings.runs, () => startupUpdater(settings, display),
    () => startupBare(settings, display));
  return { updater, bare };
}

const phaseNames = ['process start → first log record / main', '→ application and profile', '→ window built, page load asked',
  '→ first scenario screen (bare: load finished)', '→ window shown with it (bare: at load finished)'];

// The median time of each of the first n phases over the runs.
function medianPhases(list, n) {
  return Array.from({ length: n }, (_, i) => {
    const s = stats(list.map((p) => p[i]));
    return s ? s.median : undefined;
  });
}

function plotPhases(updaterPhases, barePhases, file) {
  const steps = (list, n) => {
    const points = medianPhases(list, n);
    return points.map((p, i) => (p === undefined ? 0 : Math.max(0, p - (i ? points[i - 1] || 0 : 0))));
  };
  const data = path.join(tempFolder('korvane-plot-'), 'phases.dat');
  fs.writeFileSync(data, [
    `Updater ${steps(updaterPhases, 5).join(' ')}`,
    `"Bare window" ${steps(barePhases, 4).join(' ')} 0`,
  ].join('\n') + '\n');
  const script = [
    'set terminal pngcairo size 960,420 font "sans,10"',
    `set output "${file}"`,
    'set title "Start-up phases under Xvfb (medians, ms from process start)"',
    'set style data histograms',
    'set style histogram rowstacked',
    'set style fill solid 0.85 border -1',
    'set boxwidth 0.6',
    'set key outside right top vertical',
    'set ylabel "ms"',
    'set grid ytics',
    `plot "${data}" using 2:xtic(1) title "${phaseNames[0]}", ${phaseNames.slice(1).map((name, i) => `"" using ${i + 3} title "${name}"`).join(', ')}`,
  ].join('\n');
  const result = spawnSync('gnuplot', [], { input: script, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`gnuplot failed:\n${result.stderr}`);
}

// The person's first sight: the window shown with the first scenario screen in it, the
// later of the two; a window shown before its screen showed the loading animation first.
function firstSight(r) {
  return r.screen === undefined || r.shown === undefined ? undefined : Math.max(r.screen, r.shown);
}

function startupRows({ updater: updaterStart, bare: bareStart }) {
  const screenReached = updaterStart.every((r) => r.screen !== undefined);
  const early = updaterStart.filter((r) => r.screen !== undefined && r.shown !== undefined && r.shown < r.screen);
  return [
    row('Start-up to window shown with its first scenario screen', 'ms', updaterStart.map(firstSight),
      bareStart.map((r) => r.loaded), '≤ 1.3 × baseline', (s, b, ratio) => ratio <= 1.3 && !early.length,
      `baseline: bare load finished; ${early.length ? `shown before its screen in ${early.length} of `
        + `${updaterStart.length} runs` : 'never shown before its screen'}`),
    row('Start-up to page load finished', 'ms', updaterStart.map((r) => r.loaded), bareStart.map((r) => r.loaded),
      'earlier goal: ≤ 1.15 × baseline', () => undefined),
    row('Start-up to first scenario screen', 'ms', updaterStart.map((r) => r.screen),
      bareStart.map((r) => r.loaded), 'baseline: bare load finished', () => undefined,
      screenReached ? '' : 'not reached: the page shows no scenario screen'),
    row('Start-up peak memory, main process', 'MiB', updaterStart.map((r) => r.rss), bareStart.map((r) => r.rss),
      '≤ 1.1 × baseline', (s, b, ratio) => ratio <= 1.1),
  ];
}

module.exports = { measureStartup, startupRows, phaseNames, medianPhases, plotPhases };
