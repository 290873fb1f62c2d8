'use strict';
// The first screen drawn before the framework starts: the same screen as the framework's
// for every screen the wizard can start on and every language, and the framework's screen
// taking its place with the clicks and the focus it took meanwhile.
const test = require('node:test');
const assert = require('node:assert/strict');
const { pageTests } = require('./support/wizard');
const languages = require('../../html/tools/languages');

const withWizard = pageTests(test);

// The drawing of the current state's first screen (the page's own renderer) and the
// framework's screen, each as lines of elements with the classes, attributes, states
// and texts a person or a screen reader meets.
function drawings(code) {
  return (async () => {
    const injector = angular.element(document.documentElement).injector();
    const state = injector.get('wizard').state();
    const machine = WizardMachine.create(WizardDriver.config(false, []));
    const catalog = code === 'en' ? null
      : await (await fetch(`localization/po/${code}/LC_MESSAGES/KorvaneUpdater.json`)).json();
    const parts = FirstDraw.parts(machine, state, code);
    const t = FirstDraw.translator(catalog, code);
    // A form of its own, so that its radio buttons are not in the framework's group.
    const holder = document.createElement('form');
    holder.style.display = 'none';
    document.body.appendChild(holder);
    const header = document.createElement('main-header');
    header.appendChild(FirstDraw.draw(parts.header.markup, parts.header.names, t));
    const view = document.createElement('detect-welcome');
    view.appendChild(FirstDraw.draw(parts.view.markup, parts.view.names, t));
    holder.append(header, view);

    const skipped = /^(ng-|translate$|popover-placement$|class$|value$|checked$|selected$|disabled$)/;
    function lines(element, depth, out) {
      const classes = Array.from(element.classList).filter((c) => !c.startsWith('ng-') || c === 'ng-hide').sort();
      const attrs = Array.from(element.attributes).filter((a) => !skipped.test(a.name))
        .map((a) => `${a.name}=${JSON.stringify(a.value)}`).sort();
      if ('disabled' in element && element.disabled) attrs.push('(disabled)');
      if (element.tagName === 'INPUT') attrs.push(`(value=${JSON.stringify(element.value)})`, `(checked=${element.checked})`);
      if (element.tagName === 'SELECT') attrs.push(`(value=${JSON.stringify(element.value)})`);
      const text = Array.from(element.childNodes).filter((n) => n.nodeType === 3).map((n) => n.nodeValue).join(' ')
        .replace(/\s+/g, ' ').trim();
      out.push(`${'  '.repeat(depth)}<${element.tagName.toLowerCase()} ${classes.join('.')} ${attrs.join(' ')}> ${text}`);
      for (const child of element.children) lines(child, depth + 1, out);
      return out;
    }
    const result = {
      early: lines(header, 0, []).concat(lines(view, 0, [])),
      framework: lines(document.querySelector('main-header'), 0, [])
        .concat(lines(document.querySelector('detect-welcome'), 0, [])),
    };
    holder.remove();
    return result;
  })();
}

test('the first screen drawn before the framework is the framework\'s own, on every screen and in every language',
  async (t) => {
    // What the kernel detects and answers: every screen of the welcome view, the install
    // screen with and without incompatible software, and the reboot screen with its button.
    const table = [
      { name: 'install', scenario: 5 },
      { name: 'install in compatible mode', scenario: 5, answers: { 'updater_kernel.IncompatiblesDetected': true } },
      { name: 'reboot', scenario: 1, answers: { 'updater_kernel.RebootRequired': true } },
      { name: 'previous generation', scenario: 3 },
      { name: 'latest', scenario: 4 },
      { name: 'corrupted', scenario: 15 },
      { name: 'uninstall', scenario: 9 },
      { name: 'repair or remove', scenario: 13 },
      { name: 'unknown', scenario: 0 },
    ];
    for (const { name, scenario, answers = {} } of table) {
      await t.test(name, () => withWizard({ answers }, async (wizard) => {
        await wizard.detect(scenario);
        for (const code of languages.codes) {
          await wizard.page.selectOption('.language-select', `string:${code}`);
          await wizard.settle();
          assert.equal(await wizard.evaluate(() => document.documentElement.lang), code);
          const { early, framework } = await wizard.evaluate(drawings, code);
          assert.deepEqual(early, framework, `${name}, ${code}`);
        }
      }));
    }
  });

test('a kernel that detects at once: the drawn screen shows first, out of a screen reader\'s and the keyboard\'s reach, and the framework\'s takes its place with the click',
  () => withWizard({ detectAtInit: 5, answers: { 'updater_kernel.LoadLocale': 1 }, hold: 'lib/angular.min.js' },
    async (wizard) => {
      const { page } = wizard;
      // The window is asked for with the drawing, before the framework has started.
      await page.waitForFunction(() => window.fakeChannel.calls.some((c) => c.method === 'Show'));
      assert.equal(await page.evaluate(() => typeof window.angular), 'undefined');
      assert.equal(await page.locator('[data-drawn-early] .screen-install .title').innerText(),
        'Willkommen bei Korvane Antivirus 12');
      assert.ok(await page.locator('[data-drawn-early] .screen-install .agreement').isVisible());
      // The caption buttons are named in the language shown.
      assert.deepEqual(await wizard.captionNames(), ['Minimieren', 'Schließen']);
      // A screen reader and the keyboard meet the framework's screen only.
      assert.equal(await page.getAttribute('[data-drawn-early]', 'aria-hidden'), 'true');
      assert.deepEqual(await page.$$eval('[data-drawn-early] button, [data-drawn-early] input, [data-drawn-early] select',
        (controls) => [...new Set(controls.map((c) => c.tabIndex))]), [-1]);
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => !!document.activeElement.closest('[data-drawn-early]')), false);
      // A click on the licence box, and a language chosen by the keyboard in the list a
      // script gave the focus, wait for the framework.
      await page.click('[data-drawn-early] .screen-install .agreement + .box');
      assert.equal(await page.locator('[data-drawn-early] .agreement').isChecked(), false);
      await page.focus('[data-drawn-early] .language-select');
      await page.keyboard.press('ArrowDown');
      wizard.release();
      await page.waitForFunction(() => window.angular && angular.element(document.documentElement).injector());
      await wizard.settle();
      assert.equal(await page.locator('[data-drawn-early]').count(), 0);
      assert.ok(await page.locator('.screen-install .agreement').isChecked());
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
      assert.equal(await page.evaluate(() => document.activeElement.classList.contains('language-select')), true);
      assert.ok(await page.locator('.screen-install .button-main').isEnabled());
      const count = (method) => page.evaluate((m) => window.fakeChannel.calls.filter((c) => c.method === m).length, method);
      assert.equal(await count('Show'), 1);
      // Named again in French, the language chosen.
      assert.equal(await count('SetCaptionNames'), 2);
      // The kernel heard each of the start's requests once, in the wizard's order.
      const calls = await wizard.calls();
      assert.equal(calls.filter((c) => c === 'LoadLocale()').length, 1);
      assert.equal(calls.filter((c) => c === 'Init()').length, 1);
      assert.deepEqual(calls.slice(0, 4), ['LoadLocale()', 'GetInstallDirectory()', 'Init()', 'RebootRequired()']);
      assert.ok(calls.includes('SaveLocale(2)'), calls.join(', '));
    }));

test('the drawn screen and the framework\'s look the same', async (t) => {
  const table = [
    { name: 'install, German', scenario: 5, locale: 1 },
    { name: 'repair or remove, Japanese', scenario: 13, locale: 13 },
    { name: 'previous generation, Russian', scenario: 16, locale: 7 },
  ];
  // Once the fonts and pictures are in and two frames are drawn.
  const still = () => document.fonts.ready.then(() => Promise.all(Array.from(document.images)
    .map((image) => (image.complete ? null : new Promise((done) => { image.onload = done; image.onerror = done; })))))
    .then(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  for (const { name, scenario, locale } of table) {
    await t.test(name, () => withWizard({ detectAtInit: scenario, answers: { 'updater_kernel.LoadLocale': locale },
      hold: 'lib/angular.min.js' }, async (wizard) => {
      const { page } = wizard;
      await page.waitForFunction(() => window.fakeChannel.calls.some((c) => c.method === 'Show'));
      await page.evaluate(still);
      const drawn = await page.screenshot();
      wizard.release();
      await page.waitForFunction(() => window.angular && angular.element(document.documentElement).injector());
      await wizard.settle();
      assert.equal(await page.locator('[data-drawn-early]').count(), 0);
      await page.evaluate(still);
      assert.ok(drawn.equals(await page.screenshot()), `${name}: the screenshots differ`);
    }));
  }
});

// A close request while the drawn screen shows is decided at once; its question opens
// with the framework.
test('a close request on the drawn screen asks its question once the framework is there', async (t) => {
  const table = [
    { name: 'install screen: the question', scenario: 5, dialog: 'Cancel' },
    { name: 'latest version: the window closes', scenario: 4, dialog: null },
  ];
  for (const { name, scenario, dialog } of table) {
    await t.test(name, () => withWizard({ detectAtInit: scenario, hold: 'lib/angular.min.js' }, async (wizard) => {
      const { page } = wizard;
      await page.waitForFunction(() => window.fakeChannel.calls.some((c) => c.method === 'Show'));
      await page.evaluate(() => window.fakeChannel.emit('window_helpers', 'WindowCloseRequestSignal'));
      await page.waitForFunction(() => window.fakeChannel.pending === 0);
      const closes = () => page.evaluate(() => window.fakeChannel.calls.filter((c) => c.method === 'Close').length);
      assert.equal(await closes(), dialog ? 0 : 1);
      wizard.release();
      await page.waitForFunction(() => window.angular && angular.element(document.documentElement).injector());
      await wizard.settle();
      assert.deepEqual(await wizard.openDialogs(), dialog ? [dialog] : []);
      assert.equal(await closes(), dialog ? 0 : 1);
      if (dialog) {
        await wizard.answerDialog('.dialog-yes');
        assert.equal(await closes(), 1);
      }
      // Nothing goes out after the window's Close().
      const calls = await page.evaluate(() => window.fakeChannel.calls.map((c) => c.method));
      assert.equal(calls[calls.length - 1], 'Close', calls.join(', '));
    }));
  }
});

test('a press on the drawn screen let go on the framework\'s is a click there, made once', () =>
  withWizard({ detectAtInit: 5, hold: 'lib/angular.min.js' }, async (wizard) => {
    const { page } = wizard;
    await page.waitForFunction(() => window.fakeChannel.calls.some((c) => c.method === 'Show'));
    const box = await page.locator('[data-drawn-early] .screen-install .agreement + .box').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    wizard.release();
    await page.waitForFunction(() => window.angular && angular.element(document.documentElement).injector());
    await wizard.settle();
    assert.equal(await page.locator('[data-drawn-early]').count(), 0);
    assert.equal(await page.locator('.screen-install .agreement').isChecked(), false);
    await page.mouse.up();
    await wizard.settle();
    assert.ok(await page.locator('.screen-install .agreement').isChecked());
    assert.ok(await page.locator('.screen-install .button-main').isEnabled());
  }));

test('Tab pressed while the drawn screen shows moves the focus on the framework\'s screen', () =>
  withWizard({ detectAtInit: 5, hold: 'lib/angular.min.js' }, async (wizard) => {
    const { page } = wizard;
    await page.waitForFunction(() => window.fakeChannel.calls.some((c) => c.method === 'Show'));
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    wizard.release();
    await page.waitForFunction(() => window.angular && angular.element(document.documentElement).injector());
    await wizard.settle();
    assert.equal(await page.evaluate(() => document.activeElement.className.split(' ')[0]), 'agreement');
  }));
