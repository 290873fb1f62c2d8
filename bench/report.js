'use strict';
// The run's table, every figure beside its baseline, and docs/benchmarks.md: the table
// with the machine, the counts of runs and how each figure is taken.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const { root, simulation, stats } = require('./measures/common');

function row(figure, unit, values, baseline, goal, check, note = '') {
  const s = stats(values);
  const base = stats(baseline);
  const ratio = s && base ? s.median / base.median : undefined;
  return { figure, unit, s, base, ratio, goal, met: s && base ? check(s, base, ratio) : undefined, note };
}

function format(value, unit) {
  if (value === undefined || value === null || !Number.isFinite(value)) return '–';
  const digits = Math.abs(value) >= 100 ? 0 : Math.abs(value) >= 10 ? 1 : 2;
  const text = value.toLocaleString('en-US', { maximumFractionDigits: digits, minimumFractionDigits: digits });
  return unit ? `${text} ${unit}` : text;
}

function table(rows) {
  const lines = [
    '| figure | median | min | max | baseline median | ratio | goal | met |',
    '|---|---|---|---|---|---|---|---|',
  ];
  for (const r of rows) {
    const met = r.met === undefined ? '–' : r.met ? 'yes' : '**no**';
    lines.push(`| ${r.figure} | ${format(r.s && r.s.median, r.unit)} | ${format(r.s && r.s.min, r.unit)} | `
      + `${format(r.s && r.s.max, r.unit)} | ${format(r.base && r.base.median, r.unit)} | `
      + `${r.ratio === undefined ? '–' : r.ratio.toFixed(2)} | ${r.goal} | ${met}${r.note ? ` (${r.note})` : ''} |`);
  }
  return lines.join('\n');
}

function machine() {
  const cpu = (/model name\s*:\s*(.*)/.exec(fs.readFileSync('/proc/cpuinfo', 'utf8')) || [])[1] || os.arch();
  const git = (args) => execFileSync('git', ['-C', root, ...args], { encoding: 'utf8' }).trim();
  const dirty = git(['status', '--porcelain']) !== '';
  return {
    host: os.hostname(),
    cpu: `${cpu}, ${os.cpus().length} cores`,
    memory: `${(os.totalmem() / 2 ** 30).toFixed(1)} GiB`,
    system: `${os.type()} ${os.release()}`,
    load: os.loadavg().map((l) => l.toFixed(2)).join(' '),
    date: new Date().toISOString().replace(/\.\d+Z$/, 'Z'),
    commit: `${git(['rev-parse', '--short', 'HEAD'])}${dirty ? ' with uncommitted changes' : ''}`,
  };
}

function findings(file) {
  if (!fs.existsSync(file)) return '';
  const text = fs.readFileSync(file, 'utf8');
  const at = text.indexOf('\n## Findings');
  return at < 0 ? '' : text.slice(at + 1).trimEnd();
}

// Writes the page of the benchmarks with the table `text`, keeping its findings.
function writeBenchmarks(file, { settings, m, relayRuns, clickRuns, questionCount, text, steps }) {
  const { runs, clicksPerRun, relayEvents } = settings;
  const kept = findings(file);
  fs.writeFileSync(file, `# Benchmarks

Written by \`scripts/bench.sh\` (Release build in \`build-release/\`); the figures below are one
real run. Machine: ${m.host}, ${m.cpu}, ${m.memory}, ${m.system}; load average at the end
${m.load}. Date: ${m.date}. Commit: ${m.commit}.

Our machines are shared and busy, so every figure stands beside a bare baseline measured in
the same run, and the two take turns run by run after one warm-up of each. Start-up:
${runs} runs of each; silent run: ${runs + 3}; relay: ${relayRuns}; clicks: ${clickRuns} runs of
${clicksPerRun} clicks, and ${questionCount} of one click on the wizard's "Cancel"; logging and links:
${runs} repetitions of at least 1 s, the two in an order drawn at random.

${text}

## How each figure is taken

- **Start-up** (Xvfb, one server for the whole run and no window manager, simulated kernel
  \`${simulation}\`, a fresh home each run, so the language is detected as on a first
  start): from just before the process is spawned to what the person first sees: the
  782 x 618 window viewable, as the X server reports it (\`bench/window_watch\` listens to
  the server's map events from before the spawn and stamps the one that makes the window's
  map state IsViewable), with the first scenario screen drawn in it, the later of the two.
  The first scenario screen is drawn when the page has built it in the person's language and
  asks for the window (its \`first screen drawn\` mark), or, for a page that never asks, its
  first \`SetView\` call as the kernel's journal (a named pipe) stamps it; a window viewable
  before it showed the loading animation first, which the table reports. Baseline:
  \`bench/bare_window\`, the least a web window with a channel can be: a frameless
  782 x 618 window whose web view loads one page from a Qt resource and binds one object
  over the web channel, with the render path and high-DPI scaling the updater must use, and
  nothing else (no profile or page settings); it shows itself at load finished. Nothing
  talks to either page while it starts: the debugging connection is opened only once the
  window is viewable, to read the page's steps (its navigation timing and its own
  \`performance.mark\` steps, once its framework has started), and peak memory (\`VmHWM\`
  of the main process) is read then. The updater's page draws its first screen from its
  templates before the framework starts, and loads the framework behind it once the window
  is asked for: the updater's last three steps come after the window shows. The steps'
  medians, from the process start:

\`\`\`
${steps}
\`\`\`

- **Silent run**: \`korvaneupdater --silent\`, wall time and peak resident memory from
  \`bench/silent/MeasureRun\` (\`wait4\`). Baseline: \`bench/silent/BareKernelRun\`, which only
  loads the kernel library and runs the detected scenario through its interfaces.
- **Relay**: the updater with the simulated kernel's \`progress_events=${relayEvents}\`: the page
  calls \`Start\` and the kernel's run raises ${relayEvents} \`ProgressPositionChanged\` events
  (0, 1, 2, ...) from its own thread, as fast as it can. The page counts them
  and checks their order; the rate is events over the time from the page's \`Start\` call to the
  last arrival. Baseline: the bare window, the same number of queued signals from a worker
  thread. Clicks: a real mouse click (DevTools input) on a button put into the page, timed from
  the input event to the answer of a call through the channel (\`updater_kernel.GetView\`, the
  bare \`bench.Ping\`), ten clicks 100 ms apart while events flow at 1000/s
  (\`progress_rate=1000\`), and while they flood. The wizard's own "Cancel": the updater with
  \`scenario=Install,offer=0,progress_events=${relayEvents},progress_rate=0\`: the licence box and
  "Start Install" clicked, then, as soon as the program's log shows the page's \`Start\` call, one
  real mouse click where a calm run showed the progress view's "Cancel" (a flooded page answers
  the debugging connection only after the flood), timed from the input event to the first frame that shows the question's title;
  baseline: the same click during a normal run (\`step_ms=1000\`), when no events flood.
- **Logging** (\`bench/micro/LogBenchmark.cpp\`): the program's statement against
  \`BOOST_LOG_SEV\` with the same sink, rotation, collector limits, format, locale and attributes
  installed by hand, writing the same line.
- **Links** (\`bench/micro/LinkBenchmark.cpp\`): \`GetUlr(70)\` with the saved language, partner
  file, tracking file, installation identifier and first-run marker present; the baseline reads
  the same files as often.

![Start-up phases](startup-phases.png)
${kept ? `\n${kept}\n` : ''}`);
}

module.exports = { row, table, format, machine, writeBenchmarks };
