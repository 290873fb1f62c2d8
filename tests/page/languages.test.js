'use strict';
// Every screen in every language: nothing a person could not read whole or reach (a text
// cut off, out of its box or over another, a control out of the page: findLayoutFaults),
// and no WCAG 2.1 A or AA rule broken (axe-core).
// With KORVANE_SCREENS_OUT=<folder> the screens are also written to <folder>/<code>/;
// KORVANE_SCREENS_LANGUAGES=de,ru checks those languages only.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pageTests } = require('./support/wizard');
const { screens, languages, findLayoutFaults } = require('./support/screens');
const { accessibilityViolations } = require('./support/accessibility');
const catalogs = require('../../html/tools/catalogs');

const withWizard = pageTests(test);
const out = process.env.KORVANE_SCREENS_OUT;
const only = (process.env.KORVANE_SCREENS_LANGUAGES || '').split(',').filter(Boolean);
const checked = languages.filter(({ code }) => !only.length || only.includes(code));

// The page changes its language without a reload, as the selector does: each screen is
// opened once and then checked in every language, which also shows that the screen is
// redrawn in full. A page spends most of its time waiting on the browser, so a few screens
// are checked side by side in the one browser.
test.describe('every screen in every language', { concurrency: 3 }, () => {
  for (const screen of screens) {
    test(`${screen.name} keeps the accessibility rules and fits in every language`, async () => {
      const problems = [];
      await withWizard({ answers: screen.answers }, async (wizard) => {
        await screen.open(wizard);
        for (const { code } of checked) {
          await showLanguage(wizard, code);
          const where = `${screen.name} in ${code}`;
          for (const problem of await wizard.page.evaluate(findLayoutFaults)) problems.push(`${where}: ${problem}`);
          const shown = await wizard.page.evaluate(() => document.body.innerText);
          for (const text of untranslated(code).filter((key) => shown.includes(key))) {
            problems.push(`${where}: "${text}" shows untranslated`);
          }
          for (const violation of await accessibilityViolations(wizard.page)) problems.push(`${where}: ${violation}`);
          if (out) {
            fs.mkdirSync(path.join(out, code), { recursive: true });
            await wizard.page.screenshot({ path: path.join(out, code, `${screen.name}.png`), animations: 'disabled' });
          }
        }
      });
      assert.deepEqual(problems, []);
    });
  }
});

// English texts of the catalog that read differently in the language: none may show.
const englishByCode = new Map();
function untranslated(code) {
  if (!englishByCode.has(code)) {
    const table = catalogs.table(code);
    englishByCode.set(code, Object.keys(table).filter((key) => table[key] !== key && key.length > 12 && !key.includes('&amp;')));
  }
  return englishByCode.get(code);
}

// Picks the language as the header's selector does, and waits until its texts are drawn.
async function showLanguage(wizard, code) {
  await wizard.evaluate((wanted) => {
    const header = angular.element(document.querySelector('main-header'));
    header.scope().$apply(() => {
      const selector = header.controller('mainHeader');
      selector.language.code = wanted;
      selector.changeLanguage();
    });
  }, code);
  await wizard.settle();
  await wizard.page.waitForFunction((wanted) => document.documentElement.lang === wanted
    && angular.element(document.documentElement).injector().get('gettextCatalog').getCurrentLanguage() === wanted, code);
  await wizard.page.evaluate(() => document.fonts.ready);
}
