'use strict';
// The Google Benchmark programs: logging against raw Boost.Log, and one link against
// reading its option files.
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { row } = require('../report');

function googleBenchmark(settings, program) {
  const args = settings.smoke
    ? ['--benchmark_min_time=0', '--benchmark_repetitions=1']
    // The program's statement and its raw baseline take turns, repetition by repetition.
    : ['--benchmark_min_time=1', `--benchmark_repetitions=${settings.runs}`, '--benchmark_enable_random_interleaving=true'];
  const result = spawnSync(path.join(settings.bin, program), [...args, '--benchmark_format=json'], {
    encoding: 'utf8', maxBuffer: 64 << 20,
  });
  if (result.status !== 0) throw new Error(`${program} failed:\n${result.stderr}`);
  const byName = {};
  for (const b of JSON.parse(result.stdout).benchmarks) {
    if (b.run_type !== 'iteration') continue;
    if (b.error_occurred) throw new Error(`${program} ${b.name}: ${b.error_message}`);
    const name = (b.run_name || b.name).replace(/\/real_time$/, '');
    (byName[name] = byName[name] || []).push(b);
  }
  return byName;
}

function measureMicro(settings) {
  return { logging: googleBenchmark(settings, 'korvane_bench_logging'), links: googleBenchmark(settings, 'korvane_bench_links') };
}

function microRows({ logging, links }) {
  const ns = (list) => list.map((b) => b.real_time);
  const perSecond = (list) => list.map((b) => b.items_per_second);
  const us = (list) => list.map((b) => b.real_time / 1000);
  return [
    row('Log statement filtered out', 'ns', ns(logging.LogStatementFilteredOut),
      ns(logging.RawBoostLogFilteredOut), '≤ 5 ns', (s) => s.median <= 5),
    row('Log records written at an enabled level', 'records/s', perSecond(logging.LogStatementWritten),
      perSecond(logging.RawBoostLogWritten), '≥ 0.8 × raw Boost.Log', (s, b, ratio) => ratio >= 0.8),
    row('One link, all option files present', 'µs', us(links.BuildLink), us(links.ReadLinkFiles),
      'baseline: reading the same files', () => undefined),
  ];
}

module.exports = { measureMicro, microRows };
