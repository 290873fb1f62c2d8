'use strict';
// The real window as a screen reader reads it: the program with the simulated kernel on a
// display with its own session bus, accessibility bus and registry, its tree read through
// AT-SPI by Debian's client library (support/accessibility.js), and driven by real key
// presses through the X server. Per screen of each run: every control has a name in the
// shown language, a control's role and the focusable state; a disabled control says so;
// the progress bars expose values that move; a dialog is a dialog named by its title and
// holds the focus; a result screen is announced as an event; the caption buttons are
// named in the shown language and reached. In English the Tab order goes round each screen with no trap.
// A failure names the language, the screen, the control and what a screen reader misses.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startDisplay } = require('./support/display');
const { startAccessibilityBus, AtspiClient } = require('./support/accessibility');
const { Updater, waitFor } = require('./support/updater');
const { assertJournal } = require('./support/steps');
const { table } = require('../../html/tools/catalogs');

let display;
let bus;
test.before(async () => {
  display = await startDisplay();
  bus = await startAccessibilityBus(display.display);
});
test.after(async () => {
  if (bus) await bus.stop();
  await display.stop();
});

// The roles of controls that take input, as AT-SPI names them (a text field is "entry",
// or "text" with the editable state, as the web engine gives it).
const controlRoles = new Set(['push button', 'toggle button', 'check box', 'radio button', 'entry', 'combo box',
  'link', 'spin button', 'slider', 'list box', 'menu item']);
const isControl = (n) => controlRoles.has(n.role) || (n.role === 'text' && n.states.includes('editable'));
// Roles that may take the focus without being a control: the page, a dialog, and a
// result screen's title, which takes it to be read out.
const focusHolders = new Set(['document web', 'dialog', 'alert', 'frame', 'filler', 'panel', 'heading']);

// A node's own key: its place in the tree, which a name alone does not give ("Close" is
// a caption button and a button of the page).
function flatten(tree) {
  const nodes = [];
  const walk = (node, key, parents) => {
    const item = { ...node, key, parents, has: (state) => node.states.includes(state) };
    nodes.push(item);
    (node.children || []).forEach((child, i) => walk(child, `${key}.${i}`, [...parents, item]));
  };
  walk(tree, '0', []);
  return nodes;
}

function label(node) {
  return `${node.role} "${node.name}"`;
}

class Language {
  constructor(code) {
    this.code = code;
    this.texts = table(code);
    // English texts the language translates otherwise: shown, they are untranslated.
    this.english = new Set(Object.entries(this.texts).filter(([from, to]) => from !== to).map(([from]) => from));
  }

  t(text) {
    return this.texts[text] || text;
  }
}

// One look at the tree: the page's document, its controls and the window's caption.
class View {
  constructor(tree, language, screen) {
    assert.ok(tree, `${language.code} ${screen}: the program is not in the accessibility tree`);
    this.nodes = flatten(tree);
    this.language = language;
    this.screen = screen;
    this.faults = [];
    this.document = this.nodes.find((n) => n.role === 'document web');
    this.page = this.document ? this.nodes.filter((n) => n.key.startsWith(`${this.document.key}.`)) : [];
    this.shown = this.page.filter((n) => n.has('showing'));
    this.caption = this.nodes.filter((n) => n.role === 'push button' && !n.parents.includes(this.document));
  }

  fault(control, what) {
    this.faults.push(`${this.language.code} ${this.screen}: ${control}: ${what}`);
  }

  find(predicate) {
    return this.shown.find(predicate);
  }

  named(text) {
    const name = this.language.t(text);
    return this.find((n) => isControl(n) && n.name.trim() === name);
  }

  // The focused node. The page keeps the focused state of its last control while the
  // keyboard is on a caption button, so a focused widget outside the page wins.
  focused() {
    const focused = this.nodes.filter((n) => n.has('focused'));
    const outside = focused.filter((n) => n !== this.document && !n.parents.includes(this.document)
      && !(this.document && this.document.parents.includes(n)));
    return outside[outside.length - 1] || focused[focused.length - 1];
  }

  // The checks every screen passes.
  checkScreen() {
    if (!this.document || !this.shown.some((n) => n.role !== 'document web' && n.name)) {
      this.fault('the page\'s document', 'empty: a screen reader finds none of the wizard in the window');
      return this;
    }
    for (const node of this.shown) {
      if (isControl(node)) {
        const name = node.name.trim();
        if (!name) this.fault(label(node), 'no name');
        else if (this.language.english.has(name)) this.fault(label(node), `named in English, not in "${this.language.code}"`);
        // A disabled control leaves the Tab order, as it should.
        if (node.has('enabled') && !node.has('focusable')) this.fault(label(node), 'not focusable');
      } else if (node.has('focusable') && !focusHolders.has(node.role)) {
        this.fault(label(node), 'takes the focus without a control\'s role');
      }
    }
    for (const name of ['Minimize', 'Close'].map((text) => this.language.t(text))) {
      const button = this.caption.find((n) => n.name === name);
      if (!button) this.fault(`the caption's "${name}"`, 'not in the tree as a named button');
      else if (!button.has('focusable')) this.fault(`the caption's "${name}"`, 'not focusable');
    }
    return this;
  }

  // A control of the page by its English text, with its role.
  control(text, roles, what = `"${text}"`) {
    const name = this.language.t(text);
    const node = this.find((n) => n.name.trim() === name && roles.includes(n.role));
    if (!node) {
      const near = this.shown.filter((n) => roles.includes(n.role)).map(label).join(', ');
      this.fault(what, `no ${roles.join(' or ')} named "${name}" (there are: ${near || 'none'})`);
    }
    return node;
  }

  assert() {
    assert.deepEqual(this.faults, [], this.faults.join('\n'));
  }
}

// The program in one language, its screen-reader client and its keyboard.
class Session {
  constructor(updater, client, language) {
    Object.assign(this, { updater, client, language });
    // Events read while looking for something else, kept for the next reader.
    this.backlog = [];
    updater.xdotool('windowfocus', '--sync', updater.windowId());
  }

  async view(screen) {
    return new View(await this.client.tree(), this.language, screen);
  }

  // Waits until the tree shows what `ready` finds in a view, and returns that view.
  async waitView(screen, ready, timeoutMs = 20000) {
    let last;
    try {
      return await waitFor(async () => {
        last = await this.view(screen);
        return ready(last) ? last : null;
      }, screen, timeoutMs);
    } catch (error) {
      if (last) last.checkScreen().assert();
      const focus = last && last.focused();
      throw new Error(`${this.language.code} ${screen}: never shown to the screen reader as awaited (${error.message});`
        + ` the focus on ${focus ? label(focus) : 'nothing'}; controls: ${last ? last.shown.filter(isControl)
          .map((n) => `${label(n)} [${n.states.filter((x) => /enabled|checked|focused/.test(x))}]`).join(', ') : ''}`);
    }
  }

  press(...keys) {
    this.updater.xdotool('key', '--delay', '30', ...keys);
  }

  // The node that has the focus as a screen reader follows it (the last object that said
  // it gained the focus), in a view of the tree.
  //
  // Coming back into the page from the caption, the web engine gives the keyboard to the
  // page's first control, the language selector, but reports only its document as
  // focused (docs/accessibility.md): the document then stands for the selector when the
  // page says the selector has the focus.
  async focusNow(screen) {
    const focus = await this.client.focus();
    const view = await this.view(screen);
    // The node that said so: the same role and name, in the page or outside it alike.
    const inPage = (focus.ancestors || []).includes('document web');
    const alike = view.nodes.filter((n) => n.role === focus.role && n.name === focus.name
      && (n === view.document || n.parents.includes(view.document)) === (inPage || n === view.document));
    // An object not in the tree as the event named it: the one the tree says is focused.
    let node = alike.find((n) => n.has('focused')) || alike[0] || view.focused();
    if (node && node.role === 'document web' && await this.updater.evaluate(
      "document.hasFocus() && document.activeElement.matches('.language-select')")) {
      node = view.shown.find((n) => n.role === 'combo box') || node;
    }
    return { focus, view, node };
  }

  // The focus after a key press: once a new object gained it and no other followed for a
  // moment (coming back from the caption, the page's document gains it just before the
  // control).
  async focusAfter(screen, count) {
    let last = count;
    await waitFor(async () => {
      const { count: now } = await this.client.focus();
      const settled = now !== count && now === last;
      last = now;
      if (!settled) await new Promise((resolve) => setTimeout(resolve, 200));
      return settled;
    }, 'the focus to move', 3000).catch(() => {});
    return this.focusNow(screen);
  }

  // Waits until the focus is on a node for which `predicate(node, view)` holds.
  async waitFocus(screen, predicate, what, timeoutMs = 10000) {
    let last;
    try {
      return await waitFor(async () => {
        last = await this.focusNow(screen);
        return last.node && predicate(last.node, last.view) ? last : null;
      }, what, timeoutMs);
    } catch {
      throw new Error(`${this.language.code} ${screen}: ${what}; the focus is on ${last && last.node ? label(last.node) : 'nothing'}`);
    }
  }

  // Tab until `predicate` holds for the focused node.
  async tabTo(screen, predicate, what) {
    let { focus, node } = await this.focusNow(screen);
    const met = [];
    for (let i = 0; i < 30; i += 1) {
      if (node && predicate({ ...node, name: node.name.trim() })) return node;
      met.push(node ? `${label(node)} [${node.states.filter((x) => /enabled|focused/.test(x))}]` : 'nothing');
      this.press('Tab');
      ({ focus, node } = await this.focusAfter(screen, focus.count));
    }
    throw new Error(`${this.language.code} ${screen}: Tab never reaches ${what}; it meets ${met.join(', ')}`);
  }

  // Tab from where the focus is until it comes back there: every control of the screen
  // and the caption buttons are met on the way, and the focus never sticks.
  async tabRound(screen, view) {
    let { focus, node: start } = await this.focusNow(screen);
    if (!start || !isControl(start)) {
      // The control that had the focus went with the screen before, or a result screen's
      // title has it, out of the Tab order: Tab brings it to the first control.
      this.press('Tab');
      ({ focus, node: start } = await this.focusAfter(screen, focus.count));
    }
    assert.ok(start, `${this.language.code} ${screen}: nothing takes the focus`);
    const met = [start];
    let node = start;
    for (let i = 0; i < 40; i += 1) {
      this.press('Tab');
      const next = await this.focusAfter(screen, focus.count);
      if (!next.node || next.focus.count === focus.count || next.node.key === node.key) {
        throw new Error(`${this.language.code} ${screen}: Tab stays on ${label(node)}: a keyboard trap`);
      }
      ({ focus, node } = next);
      if (node.key === start.key) {
        const keys = new Set(met.map((n) => n.key));
        const missed = [...view.shown, ...view.caption]
          .filter((n) => isControl(n) && n.has('focusable') && n.role !== 'menu item' && !keys.has(n.key));
        assert.deepEqual(missed.map(label), [], `${this.language.code} ${screen}: Tab never reaches these;`
          + ` it goes ${met.map(label).join(', ')}`);
        return met;
      }
      met.push(node);
    }
    throw new Error(`${this.language.code} ${screen}: Tab never comes back to ${label(start)}; met ${met.map(label).join(', ')}`);
  }

  // The events heard since the last call, those read meanwhile by another reader first.
  async events() {
    const events = this.backlog.concat(await this.client.events());
    this.backlog = [];
    return events;
  }

  // What each progress bar shows while the run goes, until `done`: the values read in the
  // tree, and how many value changes the screen reader heard of. On a busy machine a tree
  // read can take longer than the run; the events, queued as a screen reader hears them,
  // still tell of each change.
  async progressValues(done) {
    const bars = new Map();
    const bar = (name) => {
      if (!bars.has(name)) bars.set(name, { values: new Set(), changes: 0 });
      return bars.get(name);
    };
    for (;;) {
      const finished = await done();
      if (!finished) {
        const view = await this.view('progress screen');
        for (const node of view.shown.filter((n) => n.role === 'progress bar')) {
          if (node.value !== undefined) bar(node.name).values.add(node.value);
        }
      }
      // The changes heard since the run started, the last ones once it is over.
      const events = await this.client.events();
      this.backlog.push(...events);
      for (const e of events) {
        if (e.type.startsWith('object:property-change:accessible-value') && e.role === 'progress bar') {
          bar(e.name).changes += 1;
        }
      }
      if (finished) return bars;
    }
  }

  // Waits for an event that says `text` (a live region's new text, or an announcement).
  async heard(screen, text, timeoutMs = 15000) {
    const all = [];
    try {
      return await waitFor(async () => {
        const events = await this.events();
        all.push(...events);
        return events.find((e) => (/^object:(text-changed:insert|announcement)/.test(e.type)
          && typeof e.data === 'string' && e.data.includes(text))
          || (/^object:state-changed:focused/.test(e.type) && e.detail1 === 1 && (e.name || '').includes(text)));
      }, 'the announcement', timeoutMs);
    } catch {
      const said = all.filter((e) => /text-changed|announcement|focused/.test(e.type) && e.detail1 !== 0)
        .map((e) => `${e.role} "${e.name}": ${e.data || ''}`);
      throw new Error(`${this.language.code} ${screen}: "${text}" never reached the screen reader as an event;`
        + ` heard: ${said.join(' | ') || 'nothing'}`);
    }
  }
}

async function session(code, simulation, body) {
  const language = new Language(code);
  const updater = await Updater.start({ display: display.display, simulation, env: bus.env, args: [`--language=${code}`] });
  let client;
  try {
    client = await AtspiClient.start(bus, updater.child.pid);
    // The page's first screen, before the screen reader is asked for it.
    await updater.waitFor("!!document.querySelector('.screen')", 'the first screen', 60000);
    await body(new Session(updater, client, language), language);
  } finally {
    if (client) await client.stop();
    await updater.stop();
  }
}

const isDialog = (n) => n.role === 'dialog' || n.role === 'alert';

// An open dialog: a dialog named by the title it shows, holding the focus through Tab.
async function checkDialog(s, screen) {
  await s.waitView(screen, (v) => v.find(isDialog));
  const title = await s.updater.evaluate(
    "document.querySelector('.ngdialog:not(.ngdialog-closing) .dialog-title').textContent.trim()");
  const { view } = await s.waitFocus(screen, (n) => isDialog(n) || n.parents.some(isDialog),
    'the dialog does not take the focus');
  const dialog = view.find(isDialog);
  if (!title || dialog.name !== title) view.fault(label(dialog), `not named by its title "${title}"`);
  if (!dialog.has('modal')) view.fault(label(dialog), 'not modal');
  view.checkScreen().assert();
  let { focus, node } = await s.focusNow(screen);
  for (let i = 0; i < 5; i += 1) {
    s.press('Tab');
    ({ focus, node } = await s.focusAfter(screen, focus.count));
    assert.ok(node && (node.key === dialog.key || node.parents.some((p) => p.key === dialog.key)),
      `${s.language.code} ${screen}: Tab leaves the open dialog for ${node && label(node)}`);
  }
  return view;
}

const languages = ['en', 'ja', 'de'];

for (const code of languages) {
  const keyboard = code === 'en';

  test(`${code}: an install, with the licence, the folder and the explanation, its progress and its end`, () =>
    session(code, 'scenario=Install,offer=0,step_ms=5,run_step_ms=60', async (s, l) => {
      const screen = 'install screen';
      const install = await s.waitView(screen, (v) => v.named('Browse'));
      install.checkScreen();
      const start = install.control('Start Install', ['push button'], 'the main button');
      if (start && (start.has('enabled') || start.has('sensitive'))) {
        install.fault('"Start Install"', 'not exposed as disabled before the licence is ticked');
      }
      install.control('By installing or using this product, you are agreeing to its', ['check box'], 'the licence box');
      const field = install.find((n) => isControl(n) && /entry|text/.test(n.role));
      if (!field) install.fault('the destination-folder field', 'not in the tree');
      else if (field.name.trim() !== l.t('Destination folder')) {
        install.fault('the destination-folder field', `named "${field.name}", not by its label "${l.t('Destination folder')}"`);
      }
      const why = install.control('Why install in compatible mode?', ['push button', 'link'], 'the compatible-mode explanation');
      const explanation = l.t('Use this only in conjunction with other antivirus software. Korvane Antivirus will regularly '
        + 'scan your computer for viruses that your primary antivirus may have missed.');
      if (why && !why.description.includes(explanation)) {
        install.fault('the compatible-mode explanation', `its text is not read with it (description "${why.description}")`);
      }
      install.assert();

      if (keyboard) await s.tabRound(screen, install);
      // The explanation from the keyboard: it shows on focus, Escape hides it.
      await s.tabTo(screen, (n) => n.name === l.t('Why install in compatible mode?'), 'the explanation');
      await s.updater.waitFor("!!document.querySelector('.popover:not(.ng-hide)')", 'the explanation shown on focus');
      // Whole in the window, where its link ends a line (English) too.
      await s.updater.waitFor(`(() => { const r = document.querySelector('.popover').getBoundingClientRect();
        return r.left >= 0 && r.right <= innerWidth && r.top >= 0; })()`, 'the explanation inside the window');
      s.press('Escape');
      await s.updater.waitFor("!!document.querySelector('.popover.ng-hide')", 'the explanation hidden by Escape');
      s.press('Return');
      await s.updater.waitFor("!!document.querySelector('.popover:not(.ng-hide)')", 'the explanation shown by Enter');

      // Space ticks the licence; Enter on "Start Install" starts the run.
      await s.tabTo(screen, (n) => n.role === 'check box' && n.name === l.t('By installing or using this product, you are agreeing to its'),
        'the licence box');
      s.press('space');
      await s.updater.waitFor("document.querySelector('.button-main').disabled === false", 'the page enabling "Start Install"', 10000);
      await s.waitView(screen, (v) => {
        const button = v.named('Start Install');
        return button && button.has('enabled');
      }, 10000);
      await s.tabTo(screen, (n) => n.name === l.t('Start Install'), '"Start Install"');
      s.press('Return');

      // The tree fills in a piece at a time on a busy machine: the screen is there once its
      // "Cancel" is; the bars are counted then.
      const progress = await s.waitView('progress screen', (v) => v.named('Cancel')
        && v.shown.filter((n) => n.role === 'progress bar').length >= 2);
      progress.checkScreen();
      const bars = progress.shown.filter((n) => n.role === 'progress bar');
      if (bars.length !== 2) progress.fault('the progress bars', `${bars.length} in the tree, not 2`);
      for (const bar of bars) {
        if (!bar.name) progress.fault(label(bar), 'no name');
        if (bar.value === undefined) progress.fault(label(bar), 'no value');
      }
      progress.assert();
      const heard = await s.progressValues(() => s.updater.journal().includes('event Complete'));
      const moving = [...heard.values()].filter((b) => b.values.size > 1 || b.changes > 0);
      assert.ok(moving.length >= 1, `${code} progress screen: no progress bar's value changed during the run: `
        + JSON.stringify([...heard].map(([name, b]) => [name, [...b.values], `${b.changes} changes heard`])));

      const title = await s.updater.waitFor("(document.querySelector('.view-complete [announce]') || {}).textContent",
        'the completion title');
      await s.heard('completion screen', title.trim());
      const complete = await s.waitView('completion screen', (v) => v.named('Close'));
      complete.checkScreen().assert();
      if (keyboard) await s.tabRound('completion screen', complete);
      assertJournal(s.updater, ['call Start', 'event Complete']);
    }));

  test(`${code}: an uninstall and its question, answered by Escape, then "Yes"`, () =>
    session(code, 'scenario=Uninstall,step_ms=5,run_step_ms=20', async (s, l) => {
      const uninstall = await s.waitView('uninstall screen', (v) => v.named('Remove'));
      uninstall.checkScreen().assert();
      if (keyboard) await s.tabRound('uninstall screen', uninstall);
      await s.tabTo('uninstall screen', (n) => n.name === l.t('Remove'), '"Remove"');
      s.press('Return');

      const protection = await s.waitView('protection screen', (v) => v.named('Next') && !v.named('Remove'));
      protection.checkScreen().assert();
      if (keyboard) await s.tabRound('protection screen', protection);
      await s.tabTo('protection screen', (n) => n.name === l.t('Next'), '"Next"');
      s.press('Return');
      await checkDialog(s, 'uninstall question');
      s.press('Escape');
      await s.waitView('protection screen after Escape', (v) => !v.find(isDialog));
      await s.waitFocus('protection screen after Escape', (n) => n.name.trim() === l.t('Next'),
        'the focus is not given back to "Next" after Escape');
      assert.ok(!s.updater.journal().includes('call Start'), 'Escape answered the question as "No"');
      s.press('space');
      await checkDialog(s, 'uninstall question');
      await s.tabTo('uninstall question', (n) => n.name === l.t('Yes'), '"Yes"');
      s.press('Return');

      const title = await s.updater.waitFor("(document.querySelector('.view-complete [announce]') || {}).textContent",
        'the completion title');
      await s.heard('completion screen', title.trim());
      (await s.waitView('completion screen', (v) => v.named('Close'))).checkScreen().assert();
      assertJournal(s.updater, ['call SetView Uninstall', 'call Start', 'event Complete']);
    }));

  test(`${code}: an install that fails, its error screen announced`, () =>
    session(code, 'scenario=Install,offer=0,step_ms=5,run_step_ms=20,outcome=error', async (s, l) => {
      await s.waitView('install screen', (v) => v.named('Browse'));
      await s.updater.click('input.agreement + .box');
      await s.tabTo('install screen', (n) => n.name === l.t('Start Install') && n.has('enabled'), '"Start Install"');
      s.press('Return');
      const title = await s.updater.waitFor("(document.querySelector('.view-errors [announce]') || {}).textContent",
        'the error title', 60000);
      await s.heard('error screen', title.trim());
      const errors = await s.waitView('error screen', (v) => v.find((n) => n.role === 'push button'));
      errors.checkScreen().assert();
      if (keyboard) await s.tabRound('error screen', errors);
      assertJournal(s.updater, ['call Start', 'event Error Failed to install component AntimalwareEngine. Error code 1603']);
    }));

  test(`${code}: an install interrupted from its "Cancel", the interruption announced`, () =>
    session(code, 'scenario=Install,offer=0,step_ms=5,run_step_ms=1000', async (s, l) => {
      await s.waitView('install screen', (v) => v.named('Browse'));
      await s.updater.click('input.agreement + .box');
      await s.tabTo('install screen', (n) => n.name === l.t('Start Install') && n.has('enabled'), '"Start Install"');
      s.press('Return');
      // A run that lasts until it is interrupted: the walk has the time it needs.
      const progress = await s.waitView('progress screen', (v) => v.find((n) => n.role === 'progress bar'));
      if (keyboard) await s.tabRound('progress screen', progress);
      await s.tabTo('progress screen', (n) => n.name === l.t('Cancel'), '"Cancel"');
      s.press('Return');
      await checkDialog(s, 'cancel question');
      await s.tabTo('cancel question', (n) => n.name === l.t('Yes'), '"Yes"');
      s.press('space');
      const title = await s.updater.waitFor("(document.querySelector('.view-interrupted [announce]') || {}).textContent",
        'the interruption title', 60000);
      await s.heard('interruption screen', title.trim());
      const interrupted = await s.waitView('interruption screen', (v) => v.named('Close'));
      interrupted.checkScreen().assert();
      if (keyboard) await s.tabRound('interruption screen', interrupted);
      assertJournal(s.updater, ['call Start', 'call Interrupt', 'event Interrupted']);
    }));
}
