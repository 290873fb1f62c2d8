'use strict';
// The silent run: `korvaneupdater --silent` beside a bare program that only loads the
// kernel library and runs the detected scenario; wall time and peak memory of each.
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { simulation, tempFolder, interleaved } = require('./common');
const { row } = require('../report');

function measured(settings, command, args) {
  const home = tempFolder('korvane-silent-');
  const result = spawnSync(path.join(settings.bin, 'korvane_bench_measure'), [command, ...args], {
    cwd: home,
    env: { PATH: '/usr/bin:/bin', HOME: home, TZ: 'UTC', LANG: 'C.UTF-8', KORVANE_SIM: simulation },
    encoding: 'utf8',
  });
  const m = /wall_us=(\d+) max_rss_kib=(\d+) status=(\d+)/.exec(result.stderr);
  if (!m) throw new Error(`no measure from ${command}:\n${result.stderr}`);
  if (Number(m[3]) !== 0) throw new Error(`${command} ended with status ${m[3]}:\n${result.stderr}`);
  return { wall: Number(m[1]) / 1000, rss: Number(m[2]) / 1024 };
}

const silentUpdater = (settings) => measured(settings, path.join(settings.bin, 'korvaneupdater'), ['--silent']);
const silentBare = (settings) => measured(settings, path.join(settings.bin, 'korvane_bench_bare_kernel'),
  [path.join(settings.bin, 'KorvaneUpdaterKernel.so')]);

// Three runs more than the start-up's.
async function measureSilent(settings) {
  const [updater, bare] = await interleaved(settings, settings.runs + 3, () => silentUpdater(settings),
    () => silentBare(settings));
  return { updater, bare };
}

function silentRows({ updater: updaterSilent, bare: bareSilent }) {
  return [
    row('Silent run wall time', 'ms', updaterSilent.map((r) => r.wall), bareSilent.map((r) => r.wall),
      '≤ baseline + 30 ms', (s, b) => s.median - b.median <= 30),
    row('Silent run peak memory', 'MiB', updaterSilent.map((r) => r.rss), bareSilent.map((r) => r.rss),
      '≤ 20 MB', (s) => s.max * 2 ** 20 <= 20e6),
  ];
}

module.exports = { measureSilent, silentRows };
