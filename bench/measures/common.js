'use strict';
// What the measures share: the run's settings, the programs they start, the updater's
// log records, temporary folders, and the runs of a program and its baseline in turns.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const { Program, waitFor, logText, nowMs } = require(path.join(root, 'tests/e2e/support/program.js'));

// The simulated kernel's run for the start-up, the silent run and the relay.
const simulation = 'scenario=Install,step_ms=0';

// The settings of a run from its arguments (see run.js).
function settingsFrom(args) {
  const options = { build: path.join(root, 'build-release'), runs: 7, smoke: false };
  for (let i = 0; i < args.length; i += 1) {
    const arg = args[i];
    if (arg === '--smoke') options.smoke = true;
    else if (arg === '--startup-only') options.startupOnly = true;
    else if (arg === '--clicks-only') options.clicksOnly = true;
    else if (arg === '--build') options.build = path.resolve(args[(i += 1)]);
    else if (arg === '--runs') options.runs = Number(args[(i += 1)]);
    else throw new Error(`unknown argument ${arg}`);
  }
  return {
    ...options,
    runs: options.smoke ? 1 : options.runs,
    warmUps: options.smoke ? 0 : 1,
    relayEvents: options.smoke ? 2000 : 100000,
    clicksPerRun: options.smoke ? 2 : 10,
    bin: path.join(options.build, 'bin'),
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const temporary = [];

function tempFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  temporary.push(folder);
  return folder;
}

function removeTemporary() {
  for (const folder of temporary.splice(0)) fs.rmSync(folder, { recursive: true, force: true });
}

function stats(values) {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const mid = Math.floor(sorted.length / 2);
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  return { median, min: sorted[0], max: sorted[sorted.length - 1], count: sorted.length };
}

function peakRssMiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024;
}

// A program of the build on the display, in a fresh home with the fake helpers, UTC and
// the C.UTF-8 locale.
function startProgram(file, env, display) {
  return Program.start({ file, display, env: { TZ: 'UTC', LANG: 'C.UTF-8', ...env } });
}

// The updater's log records: [time in ms since the epoch, message].
function logRecords(home) {
  const text = logText(home);
  const records = [];
  const pattern = /^\[\d+\]\[\w+\]\[(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\.(\d{6})\](?:\[[^\]]*\]){3}\[[^\]]*\]\[[^\]]*\]\[\d+\]: (.*?)\r?$/gm;
  for (let m = pattern.exec(text); m; m = pattern.exec(text)) {
    const [, y, mo, d, h, mi, s, us] = m;
    records.push([Date.UTC(+y, +mo - 1, +d, +h, +mi, +s) + Number(us) / 1000, m[8]]);
  }
  return records;
}

function recordTime(records, prefix) {
  const record = records.find(([, message]) => message.startsWith(prefix));
  return record ? record[0] : undefined;
}

// The updater's first log record that starts with `prefix`, once it is written.
function waitForRecord(program, prefix, what, timeoutMs) {
  return waitFor(() => {
    program.alive();
    return recordTime(logRecords(program.home), prefix);
  }, what, timeoutMs);
}

// The warm-ups, then `count` runs of each, the two taking turns.
async function interleaved(settings, count, first, second) {
  const a = [];
  const b = [];
  for (let i = 0; i < settings.warmUps; i += 1) {
    await first();
    await second();
  }
  for (let i = 0; i < count; i += 1) {
    a.push(await first());
    b.push(await second());
  }
  return [a, b];
}

module.exports = {
  root, simulation, settingsFrom, nowMs, sleep, waitFor, tempFolder, removeTemporary, stats, peakRssMiB,
  startProgram, logRecords, recordTime, waitForRecord, interleaved,
};
