'use strict';
// Runs a program of the build that shows a web page (the updater, or a benchmark's bare
// window) in a home folder of its own, with a runtime folder of its own and the web
// engine's remote debugging port, and drives its page over that port.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const CDP = require('chrome-remote-interface');

const fakeBin = path.resolve(__dirname, '../../fixtures/fake-bin');

// The time now in ms since the epoch, with a fraction.
const nowMs = () => performance.timeOrigin + performance.now();

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// How long the web engine may take to start and bind the page's channel objects: on a
// machine whose cores are busy with other work that is the slowest step of a run, and
// only a program that never gets there waits this long.
const START_MS = 90000;

async function waitFor(check, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The updater's log files under a home folder, in order, as one text.
function logText(home) {
  const folder = path.join(home, '.local/share/korvane/korvane antivirus/Logs');
  if (!fs.existsSync(folder)) return '';
  return fs.readdirSync(folder).sort().map((name) => fs.readFileSync(path.join(folder, name), 'utf8')).join('');
}

class Program {
  // Starts `file` with `args` on the X display `display`, its environment `env` beside
  // the home, the runtime folder, the display and the debugging port. A given `home` is
  // used as it is and kept at the end unless `keepHome` is false; by default the program
  // has a new home folder of its own. `startedAt` is the time just before the start.
  static async start({ file, args = [], env = {}, display, home, keepHome = Boolean(home) }) {
    const programHome = home || fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-home-'));
    const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-runtime-'));
    fs.chmodSync(runtime, 0o700);
    const port = await freePort();
    const startedAt = nowMs();
    const child = spawn(file, args, {
      cwd: programHome,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: {
        PATH: `${fakeBin}:/usr/bin:/bin`,
        HOME: programHome,
        XDG_RUNTIME_DIR: runtime,
        DISPLAY: display,
        QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
        ...env,
      },
    });
    const program = new this(child, { file, home: programHome, runtime, port, display, startedAt });
    program.keepHome = keepHome;
    return program;
  }

  constructor(child, { file, home, runtime, port, display, startedAt }) {
    Object.assign(this, { child, file, home, runtime, port, display, startedAt });
    this.stdout = '';
    this.stderr = '';
    child.stdout.on('data', (chunk) => { this.stdout += chunk; });
    child.stderr.on('data', (chunk) => { this.stderr += chunk; });
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  }

  // Throws when the program has ended.
  alive() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) {
      throw new Error(`${path.basename(this.file)} ended early:\n${this.stderr}`);
    }
  }

  // Connects to the page once the page has the channel object `objectName`.
  async connect(objectName) {
    this.client = await waitFor(async () => {
      this.alive();
      try {
        return await CDP({
          host: '127.0.0.1', port: this.port, local: true,
          target: (targets) => targets.find((t) => t.type === 'page'),
        });
      } catch {
        return null;
      }
    }, 'the remote debugging port', START_MS);
    await this.client.Runtime.enable();
    await waitFor(() => this.evaluate(`typeof window.${objectName} === "object" && window.${objectName} !== null`),
      'the channel objects', START_MS).catch(async (error) => {
      const page = await this.evaluate('JSON.stringify({ url: location.href, ready: document.readyState, qt: typeof qt })')
        .catch((e) => String(e));
      throw new Error(`${error.message}; the page: ${page}\nthe log:\n${logText(this.home).split('\n').slice(-40).join('\n')}`
        + `\nstandard error:\n${this.stderr.slice(-4000)}`);
    });
  }

  // Evaluates an expression in the page (promises are awaited) and returns its value.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    return result.value;
  }

  waitFor(expression, what = expression, timeoutMs) {
    return waitFor(() => this.evaluate(expression), what, timeoutMs);
  }

  // A real mouse click at a point of the page.
  async clickAt({ x, y }) {
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.client.Input.dispatchMouseEvent({ type, x, y, button: 'left', clickCount: 1 });
    }
  }

  // The program's exit, once it has ended by itself within `timeoutMs`.
  ends(timeoutMs, what = 'the program did not end') {
    let timer;
    return Promise.race([this.exited, new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(what)), timeoutMs);
    })]).finally(() => clearTimeout(timer));
  }

  async stop() {
    if (this.client) await this.client.close().catch(() => {});
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGKILL');
    await this.exited;
    if (!this.keepHome) fs.rmSync(this.home, { recursive: true, force: true });
    fs.rmSync(this.runtime, { recursive: true, force: true });
  }
}

module.exports = { Program, waitFor, logText, nowMs };
