'use strict';
// Runs the real updater with the simulated kernel in a home folder of its own and
// drives its page over the web engine's remote debugging port.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Program, waitFor, logText } = require('./program');

const binDir = process.env.KORVANE_BIN_DIR || path.resolve(__dirname, '../../../build/bin');

class Updater extends Program {
  // `files` maps paths relative to the home folder to contents written before the start.
  // A given `home` is used as it is and kept at the end (its owner removes it); by default
  // each run has a new home folder of its own.
  static async start({ display, simulation = '', env = {}, args = [], files = {}, home: givenHome }) {
    const home = givenHome || fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-e2e-'));
    for (const [name, content] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(home, name)), { recursive: true });
      fs.writeFileSync(path.join(home, name), content);
    }
    const journal = path.join(home, 'journal.txt');
    const updater = await super.start({
      file: path.join(binDir, 'korvaneupdater'),
      args,
      display,
      home,
      keepHome: Boolean(givenHome),
      env: {
        KORVANE_LOG_LEVEL: 'Trace',
        KORVANE_SIM: [simulation, `journal=${journal}`].filter(Boolean).join(','),
        KORVANE_FAKE_OPEN_LOG: path.join(home, 'opened.txt'),
        KORVANE_FAKE_SYSTEMCTL_LOG: path.join(home, 'systemctl.txt'),
        ...env,
      },
    });
    await updater.connect('updater_kernel');
    return updater;
  }

  // Waits until the window is on the screen. The search is made again when it fails: it
  // asks about every window of the display, and one that goes meanwhile (another
  // program's) makes it fail.
  windowId(timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      try {
        return execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Korvane Antivirus Updater$'],
          { env: { ...process.env, DISPLAY: this.display }, stdio: ['ignore', 'pipe', 'pipe'], timeout: Math.max(1, deadline - Date.now()) })
          .toString().trim().split('\n')[0];
      } catch (error) {
        if (Date.now() >= deadline) throw error;
      }
    }
  }

  geometry() {
    const text = execFileSync('xdotool', ['getwindowgeometry', '--shell', this.windowId()],
      { env: { ...process.env, DISPLAY: this.display } }).toString();
    return Object.fromEntries(text.trim().split('\n').map((line) => line.split('=')).map(([k, v]) => [k, Number(v)]));
  }

  xdotool(...args) {
    execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: this.display } });
  }

  // A click where a person would click: in the middle of the element once it stays in
  // place and is what the mouse would hit there. A dialog that is still coming in moves,
  // and on a busy machine two looks at it can fall between the same two frames, so it is
  // also in place only once no finite animation of the element or a box around it runs.
  async click(selector) {
    const box = await waitFor(() => this.evaluate(`new Promise((resolve) => {
      const look = () => {
        const element = document.querySelector(${JSON.stringify(selector)});
        if (!element) return null;
        const moving = document.getAnimations().some((a) => a.playState === 'running'
          && a.effect && a.effect.target instanceof Element && a.effect.target.contains(element)
          && a.effect.getComputedTiming().endTime !== Infinity);
        const r = element.getBoundingClientRect();
        return { element, moving, x: r.left + r.width / 2, y: r.top + r.height / 2, key: [r.left, r.top, r.width, r.height].join() };
      };
      const first = look();
      // A page that draws no frames is never in place.
      setTimeout(() => resolve(null), 2000);
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const then = look();
        if (!first || !then || first.moving || then.moving || first.key !== then.key) return resolve(null);
        const hit = document.elementFromPoint(then.x, then.y);
        const reached = hit && (hit === then.element || then.element.contains(hit) || hit.contains(then.element));
        resolve(reached ? { x: then.x, y: then.y } : null);
      }));
    })`), `${selector} in place to be clicked`);
    await this.clickAt(box);
  }

  // The whole window as the X server shows it, caption included (ImageMagick's import).
  screenshot(file) {
    execFileSync('import', ['-window', this.windowId(), file], { env: { ...process.env, DISPLAY: this.display } });
  }

  journal() {
    const file = path.join(this.home, 'journal.txt');
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  }

  log() {
    return logText(this.home);
  }
}

module.exports = { Updater, waitFor };
