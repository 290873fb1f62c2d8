'use strict';
// What an assistive technology on Linux stands on, for one X display: a session bus of
// its own, the accessibility bus and its registry (Debian's at-spi2-core), and a client
// that reads a program's tree through them (atspi-client.py, Debian's pyatspi).
//
// Qt finds the accessibility bus through the display's root window property AT_SPI_BUS,
// read once when its bridge starts: the bus launcher writes it, and the display must not
// reset when the launcher's connection closes (startDisplay's -noreset keeps it).
const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { waitFor } = require('./program');

function spawnNamed(file, args, env) {
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  child.said = '';
  child.stdout.on('data', (chunk) => { child.said += chunk; });
  child.stderr.on('data', (chunk) => { child.said += chunk; });
  child.ended = new Promise((resolve) => child.on('exit', resolve));
  return child;
}

function stopChild(child) {
  if (child.exitCode === null && child.signalCode === null) child.kill();
  return child.ended;
}

function quietly(file, args, env) {
  try {
    return execFileSync(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'], timeout: 5000 }).toString();
  } catch {
    return null;
  }
}

// Starts the session bus, the accessibility bus and its registry for `display`; returns
// the environment a program and a client need, and stop().
async function startAccessibilityBus(display) {
  const children = [];
  const stop = async () => { for (const child of children.reverse()) await stopChild(child); };
  try {
    const base = { PATH: '/usr/bin:/bin', DISPLAY: display, GSETTINGS_BACKEND: 'memory' };
    const bus = spawnNamed('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], base);
    children.push(bus);
    const session = await waitFor(() => (bus.exitCode === null ? /^(\S+)\n/.exec(bus.said) : Promise.reject(
      new Error(`dbus-daemon ended: ${bus.said}`))), 'the session bus', 15000);
    const env = { ...base, DBUS_SESSION_BUS_ADDRESS: session[1] };

    const launcher = spawnNamed('/usr/libexec/at-spi-bus-launcher',
      ['--launch-immediately', '--a11y=1', '--screen-reader=1'], env);
    children.push(launcher);
    const reply = await waitFor(() => {
      if (launcher.exitCode !== null) throw new Error(`at-spi-bus-launcher ended: ${launcher.said}`);
      return quietly('dbus-send', ['--session', '--print-reply=literal', '--dest=org.a11y.Bus', '/org/a11y/bus',
        'org.a11y.Bus.GetAddress'], env);
    }, 'the accessibility bus', 15000);
    const address = reply.trim();
    const a11y = { ...env, AT_SPI_BUS_ADDRESS: address };

    const registry = spawnNamed('/usr/libexec/at-spi2-registryd', [], a11y);
    children.push(registry);
    await waitFor(() => {
      if (registry.exitCode !== null) throw new Error(`at-spi2-registryd ended: ${registry.said}`);
      const owned = quietly('dbus-send', [`--bus=${address}`, '--print-reply=literal', '--dest=org.freedesktop.DBus',
        '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', 'string:org.a11y.atspi.Registry'], env);
      return owned && /true/.test(owned);
    }, 'the accessibility registry', 15000);

    // Qt reads the address from the display; the launcher writes it, but set it if not.
    if (!(quietly('xprop', ['-root', 'AT_SPI_BUS'], env) || '').includes(address)) {
      execFileSync('xprop', ['-root', '-f', 'AT_SPI_BUS', '8s', '-set', 'AT_SPI_BUS', address], { env });
    }
    return { env: { DBUS_SESSION_BUS_ADDRESS: session[1] }, address, clientEnv: a11y, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

// A screen reader's client for the program with process id `pid`: its tree and the
// events heard since the last look.
class AtspiClient {
  static async start(bus, pid) {
    const child = spawn('/usr/bin/python3', [path.join(__dirname, 'atspi-client.py'), String(pid)], {
      env: bus.clientEnv, stdio: ['pipe', 'pipe', 'pipe'],
    });
    const client = new AtspiClient(child);
    await client.next();
    return client;
  }

  constructor(child) {
    this.child = child;
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr += chunk; });
    this.lines = [];
    this.waiting = [];
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      const waiter = this.waiting.shift();
      if (waiter) waiter(line); else this.lines.push(line);
    });
    this.ended = new Promise((resolve) => child.on('exit', resolve));
  }

  next() {
    const line = this.lines.length ? Promise.resolve(this.lines.shift())
      : new Promise((resolve) => this.waiting.push(resolve));
    return Promise.race([line, this.ended.then(() => { throw new Error(`the client ended:\n${this.stderr}`); })])
      .then((text) => {
        const reply = JSON.parse(text);
        if (reply.error) throw new Error(`the client: ${reply.error}`);
        return reply;
      });
  }

  async ask(command) {
    this.child.stdin.write(`${command}\n`);
    return this.next();
  }

  async tree() {
    return (await this.ask('tree')).tree;
  }

  // The object that gained the focus last: { count, role, name, ancestors }.
  async focus() {
    return (await this.ask('focus')).focus;
  }

  async events() {
    return (await this.ask('events')).events;
  }

  stop() {
    this.child.stdin.end();
    setTimeout(() => { if (this.child.exitCode === null) this.child.kill(); }, 2000).unref();
    return this.ended;
  }
}

module.exports = { startAccessibilityBus, AtspiClient };
