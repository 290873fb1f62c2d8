'use strict';
// Runs the wizard's own transition function (html/angular/core/wizard-machine.js) through
// every sequence of inputs up to a depth, breadth first, from the page's start: the
// kernel's events with representative values (hostile ones among them), the window's
// close request, the user actions the state enables, the answers of the open dialog and
// the channel's answers. States met again are explored once. After every step it checks
// the invariants below, from what crossed the channel (kept beside the state, never read
// from the machine's own bookkeeping where the channel shows it), and reports the shortest
// sequence that breaks one.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const WizardMachine = require('../../../html/angular/core/wizard-machine.js');

const PAGE = path.join(__dirname, '../../../html/angular');

// The page's scenario numbers and the unattended run's scenarios, from the page's files.
function pageFacts() {
  const context = {};
  vm.runInNewContext(`${fs.readFileSync(path.join(PAGE, 'script/kernel_types/updater_kernel_types.js'), 'utf8')}
    this.S = ScenarioEnum; this.C = ComponentIdEnum;`, context);
  const passive = fs.readFileSync(path.join(PAGE, 'core/passive-run.js'), 'utf8');
  const list = /\.constant\('UNATTENDED_SCENARIOS', Object\.freeze\(\[([^\]]*)\]\)\)/.exec(passive)[1];
  const names = list.split(',').map((name) => name.trim().replace(/'/g, '')).filter(Boolean);
  return { S: context.S, C: context.C, unattended: names.map((name) => context.S[name]) };
}

// Channel answers whose value never steers the flow come at once, after the call that
// asked; the others are inputs of their own, in the channel's order.
const STEERING = {
  rebootRequired: [true, false],
  offerAvailable: [true, false],
  offerAvailablePassive: [true, false],
  incompatibles: [false, true],
};
const QUIET = { directory: 'C:\\Program Files\\korvane\\korvane antivirus', partner: 2, desktopIconNow: true,
  compatibleNow: false, folder: 'D:\\' };

function inputName(input) {
  const { type, ...rest } = input;
  const args = Object.entries(rest).filter(([k]) => k !== 'build').map(([, v]) => JSON.stringify(v));
  return args.length ? `${type}(${args.join(', ')})` : type;
}

// One scenario of each kind: what its detection row, its progress rows, the close-request
// rules and (in a passive run) the unattended run make of it, without the screen names it
// reports and the texts its questions show (a question counts by its dialog).
function detectionKinds(machine, S, { unattended, passive }) {
  const has = (table, key) => Object.prototype.hasOwnProperty.call(table, key);
  const dialog = (text) => WizardMachine.TEMPLATES[text];
  // What a close request does for each state of the run the rules tell apart.
  const runs = [[false, false, false], [false, false, true], [true, false, false], [true, false, true],
    [false, true, false], [false, true, true]];
  const kinds = new Map();
  for (const scenario of Object.values(S)) {
    const { view, version, ...row } = machine.rows[scenario];
    const progress = Object.keys(machine.progress).map((kind) =>
      (has(machine.progress[kind], scenario) ? dialog(machine.progress[kind][scenario].cancel) : null));
    const closes = runs.map(([failed, completed, started]) => {
      const { does } = machine.rules.find((rule) => (rule.scenarios === null || rule.scenarios.includes(scenario))
        && { failed, completed, started, always: true }[rule.run]);
      return typeof does === 'string' ? does : [dialog(does.ask), does.yes];
    });
    const kind = JSON.stringify([row, progress, closes, passive && unattended.includes(scenario)]);
    if (!kinds.has(kind)) kinds.set(kind, scenario);
  }
  return [...kinds.values()];
}

function explorer({ passive = false, faults = [] } = {}) {
  const { S, C, unattended } = pageFacts();
  const machine = WizardMachine.create({ S, C, passive, unattended, directory: '/opt/korvane/korvane antivirus', faults });
  // A detection of each kind of scenario, a number the page does not know and a value of the
  // wrong type. Scenarios that every table of the machine treats alike, but for the screen
  // names they report (which the checks compare with the table of names), are of one kind:
  // the first of them stands for the others.
  const DETECTIONS = [...detectionKinds(machine, S, { unattended, passive }), 99, '5'];
  const KERNEL = [{ type: 'started' }, { type: 'complete' }, { type: 'interrupted' },
    { type: 'error', text: '\u202Efailed' }, { type: 'diskSpace' }, { type: 'busy' },
    { type: 'floating', value: true }, { type: 'floating', value: false }, { type: 'component', value: C.AntimalwareEngine },
    { type: 'component', value: C.FirewallEngine }, { type: 'closeRequest' }];
  const USER = [
    { type: 'licence', value: true }, { type: 'licence', value: false }, { type: 'compatible', value: true },
    { type: 'compatible', value: false }, { type: 'desktopIcon', value: false }, { type: 'desktopIcon', value: true },
    { type: 'browse' }, { type: 'license' }, { type: 'next' },
    { type: 'closeUpdater' }, { type: 'cancelInstallation' }, { type: 'back' }, { type: 'choose', value: 'remove' },
    { type: 'choose', value: 'repair' }, { type: 'changeNext' }, { type: 'closeRebootScreen' }, { type: 'rebootNow' },
    { type: 'close' }, { type: 'offerChoose', value: true }, { type: 'offerChoose', value: false },
    { type: 'offerHomepage', value: false }, { type: 'offerHomepage', value: true }, { type: 'offerContinue' },
    { type: 'offerBack' }, { type: 'offerTerms' }, { type: 'offerPrivacy' },
    { type: 'protectionCancel' }, { type: 'protectionSkip' }, { type: 'protectionNext', defender: true, firewall: false },
    { type: 'progressCancel' }, { type: 'completeClose' }, { type: 'restart' }, { type: 'tellUs' }, { type: 'resultClose' },
  ];

  // What crossed the channel so far, for the invariants.
  const startShadow = Object.freeze({ closed: false, awaiting: false, starts: 0, warningsSinceStart: 0,
    runStarted: false, runEnded: false, kernelRunning: false, warningStarts: {} });

  // A state's key: its values in the machine's order (every state has the same fields).
  function stateKeyOf(state) {
    return JSON.stringify(Object.values(state).map((v) => (Array.isArray(v) ? v.map(Object.values) : v)));
  }

  // One step: the machine's transition, the quiet answers, and the invariants of what was
  // called. Returns the next node and the violations of its calls (those of the state
  // reached are checked once per state, by check()).
  function apply(node, input) {
    const violations = [];
    const shadow = { ...node.shadow, warningStarts: { ...node.shadow.warningStarts } };
    const pending = node.pending.slice();
    let state = node.state;
    const retry = input.type === 'reply' && input.yes
      && state.questions.some((q) => q.id === input.id && q.kind === 'warning');
    const queue = [input];
    while (queue.length) {
      const next = machine.step(state, queue.shift());
      state = next.state;
      for (const effect of next.effects) {
        const call = effect.call ? `${effect.call === 'kernel' ? '' : `${effect.call}.`}${effect.method}` : null;
        if (shadow.closed && call) violations.push(`${call} was called after Close()`);
        if (effect.open && effect.open.kind === 'warning') shadow.warningStarts[effect.open.id] = shadow.starts;
        if (!call) continue;
        if (call === 'SetScenario' && shadow.awaiting) violations.push('SetScenario was sent while a detection was awaited');
        if (call === 'SetScenario' || call === 'Init') shadow.awaiting = true;
        if (call === 'Start') {
          if (retry && shadow.warningsSinceStart === 0) violations.push('Start came from a "Retry" of no warning about the last Start');
          if (!retry && shadow.starts > 0) violations.push('Start was called a second time for one run');
          if (retry) shadow.warningsSinceStart -= 1;
          shadow.starts += 1;
          shadow.runStarted = true;
        }
        if (call === 'Interrupt' && shadow.runEnded) violations.push('Interrupt was called after the run had ended');
        if (call === 'SetView' && !WizardMachine.SCREEN_NAMES.includes(effect.args[0])) {
          violations.push(`SetView(${JSON.stringify(effect.args[0])}) is not a screen name of the table`);
        }
        if (call === 'windowHelpers.Close') shadow.closed = true;
        if (effect.answer) {
          if (Object.prototype.hasOwnProperty.call(STEERING, effect.answer)) pending.push({ name: effect.answer, build: effect.build });
          else queue.push({ type: 'answer', name: effect.answer, value: QUIET[effect.answer], build: effect.build });
        }
      }
    }
    // The kernel's side of the record.
    if (input.type === 'detected') shadow.awaiting = false;
    if ((input.type === 'diskSpace' || input.type === 'busy') && shadow.runStarted && !shadow.runEnded && shadow.starts > 0) {
      shadow.warningsSinceStart += 1;
      // A passive run asks nothing: the refused start ends its run.
      if (passive) {
        shadow.runEnded = true;
        shadow.kernelRunning = false;
      }
    }
    if (['complete', 'interrupted', 'error'].includes(input.type) && shadow.runStarted) {
      shadow.runEnded = true;
      shadow.kernelRunning = false;
    }
    if (input.type === 'started' && shadow.runStarted && !shadow.runEnded) shadow.kernelRunning = true;
    for (const id of Object.keys(shadow.warningStarts)) {
      if (!state.questions.some((q) => String(q.id) === id)) delete shadow.warningStarts[id];
    }
    return { node: { state, pending, shadow, stateKey: stateKeyOf(state) }, violations };
  }

  const ROUTE_OF = { complete: '/detectComplete', interrupted: '/detectInterrupted', error: '/detectErrors' };

  // The invariants of a state.
  function check({ state, shadow, stateKey }) {
    const found = [];
    const live = shadow.runStarted && !shadow.runEnded;
    if (state.outcome && ROUTE_OF[state.outcome] !== state.route && state.route !== null) {
      found.push(`the screen ${state.route} does not show the run's outcome (${state.outcome})`);
    }
    if (shadow.runEnded && state.outcome === null) found.push('the run ended, and the wizard shows no outcome');
    // The kernel runs from the StartedSignal of the page's run until that run's end.
    if (machine.kernelRunning(state) !== shadow.kernelRunning) {
      found.push(`the wizard counts the kernel as ${shadow.kernelRunning ? 'not ' : ''}running`);
    }
    for (const q of state.questions) {
      const about = `the question "${q.text}" (${q.kind})`;
      if (q.kind === 'close' && q.rule !== machine.ruleIndex(state)) {
        found.push(`${about} stays open, though the close request would now be decided otherwise`);
      } else if (q.kind === 'run' && !live) {
        found.push(`${about} stays open after its run ended`);
      } else if (q.kind === 'warning' && (!live || shadow.warningStarts[q.id] !== shadow.starts)) {
        found.push(`${about} stays open about a start that is over`);
      } else if (!['close', 'run', 'warning'].includes(q.kind) && q.step !== machine.stepOf(state)) {
        found.push(`${about} stays open after its step ${q.step} was left for ${machine.stepOf(state)}`);
      }
    }
    if (!closable(state, stateKey)) found.push('the window can no longer be closed');
    return found;
  }

  // The inputs of a node: kernel events, the close request, the enabled user actions, the
  // answers of every open dialog and the next steering channel answer.
  function inputs({ state, pending }) {
    const list = [];
    if (state.closed) return list;
    for (const value of DETECTIONS) list.push({ type: 'detected', value });
    list.push(...KERNEL);
    if (state.resultShown) list.push({ type: 'timer', name: 'passiveResult' });
    for (const action of USER) {
      if (!machine.can(state, action.type)) continue;
      if (action.type === 'licence' && state.licence === action.value) continue;
      if (action.type === 'choose' && state.change === action.value) continue;
      if (action.type === 'desktopIcon' && state.desktopIcon === action.value) continue;
      if (action.type === 'offerChoose' && state.offer === action.value) continue;
      if (action.type === 'offerHomepage' && state.homepage === action.value) continue;
      list.push(action);
    }
    // Every open box, not only the one on top: the wizard takes an answer to any of them.
    for (const q of state.questions) {
      list.push({ type: 'reply', id: q.id, yes: true }, { type: 'reply', id: q.id, yes: false });
      if (q.template === 'dialogConfirmReboot') list.push({ type: 'later', id: q.id });
    }
    if (pending.length) {
      for (const value of STEERING[pending[0].name]) {
        list.push({ type: 'answer', name: pending[0].name, value, build: pending[0].build });
      }
    }
    return list;
  }

  function key({ stateKey, pending, shadow }) {
    return stateKey + JSON.stringify(pending) + JSON.stringify(shadow);
  }

  // From every state there is a way to close the window: by the user's close requests,
  // buttons and answers, with the kernel doing what it was asked (ending a run, answering a
  // detection), within a few steps.
  const closableMemo = new Map();
  function closable(startState, memoKey) {
    if (closableMemo.has(memoKey)) return closableMemo.get(memoKey);
    let frontier = [{ state: startState }];
    const seen = new Set([memoKey]);
    let result = false;
    for (let depth = 0; depth < 6 && frontier.length && !result; depth += 1) {
      const next = [];
      for (const node of frontier) {
        const { state } = node;
        const moves = [{ type: 'closeRequest' }];
        const top = state.questions[state.questions.length - 1];
        if (top) moves.push({ type: 'reply', id: top.id, yes: true }, { type: 'later', id: top.id });
        for (const type of ['resultClose', 'completeClose', 'close', 'closeRebootScreen', 'closeUpdater',
          'cancelInstallation', 'protectionCancel', 'progressCancel']) {
          if (machine.can(state, type)) moves.push({ type });
        }
        if (state.awaiting === 'detection') moves.push({ type: 'detected', value: S.Unknown });
        if (machine.live(state)) moves.push({ type: 'interrupted' });
        if (state.resultShown) moves.push({ type: 'timer', name: 'passiveResult' });
        for (const move of moves) {
          const after = machine.step(state, move);
          if (after.state.closed) { result = true; break; }
          const k = stateKeyOf(after.state);
          if (!seen.has(k)) { seen.add(k); next.push({ state: after.state }); }
        }
        if (result) break;
      }
      frontier = next;
    }
    closableMemo.set(memoKey, result);
    return result;
  }

  // Breadth first to `depth`; stops at the first depth that shows a violation and returns
  // the shortest sequence for each kind of violation found there.
  function run(depth) {
    const boot = apply({ state: machine.initial, pending: [], shadow: startShadow, stateKey: '' },
      { type: 'route', path: '/detectWelcome' });
    const seen = new Set([key(boot.node)]);
    let frontier = [{ node: boot.node, trail: [] }];
    let states = 1;
    let sequences = 0;
    const violations = new Map();
    for (let level = 1; level <= depth && frontier.length && violations.size === 0; level += 1) {
      const next = [];
      for (const { node, trail } of frontier) {
        for (const input of inputs(node)) {
          sequences += 1;
          const { node: after, violations: found } = apply(node, input);
          const k = key(after);
          const known = seen.has(k);
          if (!known && !after.shadow.closed) found.push(...check(after));
          if (known && !found.length) continue;
          const path = trail.concat(inputName(input));
          for (const what of found) {
            if (!violations.has(what)) violations.set(what, path);
          }
          if (known) continue;
          seen.add(k);
          states += 1;
          if (!after.state.closed) next.push({ node: after, trail: path });
        }
      }
      frontier = next;
    }
    return { depth, states, sequences, violations: [...violations].map(([what, trail]) => ({ what, trail })) };
  }

  return { run };
}

module.exports = { explorer };
