'use strict';
// The language of the wizard in the real window with the simulated kernel, on each of its
// roads: a saved id, one saved by the kernel's detection at the first start, an id the
// page does not offer, none at all, and a choice in the selector. The first screen shows
// in its language when the window appears, the selector and <html lang> follow, and the
// saved id is as the program left it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startDisplay } = require('./support/display');
const { Updater, waitFor } = require('./support/updater');

const LANG = '.local/share/korvane/korvane antivirus/Options/lang';
const WELCOME = {
  en: 'Welcome to Korvane Antivirus 12',
  de: 'Willkommen bei Korvane Antivirus 12',
  ja: 'Korvane Antivirus 12 へようこそ',
};
const SELECTOR = { en: 'English', de: 'Deutsch', ja: '日本語' };

let display;
test.before(async () => { display = await startDisplay(); });
test.after(async () => { await display.stop(); });

function savedId(home) {
  const file = path.join(home, LANG);
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
}

// What the person sees: the first screen's title (none while the loading animation
// shows), the selector's choice and the page's language.
const SEEN = `(() => {
  const title = document.querySelector('.screen-install .title');
  const select = document.querySelector('.language-select');
  return { title: title && title.textContent.trim(), selected: select.options[select.selectedIndex].text,
    lang: document.documentElement.lang, loading: !!document.querySelector('.folding-cube') };
})()`;

// The first screen is in the language when the window appears. A machine too busy for
// the page to draw it within the program's wait shows the loading animation first, never
// a screen in another language; then the screen comes in its language.
async function expectShown(updater, code) {
  updater.windowId(); // waits until the window is shown
  const expected = { title: WELCOME[code], selected: SELECTOR[code], lang: code, loading: false };
  const atShow = await updater.evaluate(SEEN);
  if (atShow.title === null) {
    assert.ok(atShow.loading, JSON.stringify(atShow));
    await updater.waitFor("!!document.querySelector('.screen-install .title')", 'the first screen');
    assert.deepEqual(await updater.evaluate(SEEN), expected);
  } else {
    assert.deepEqual(atShow, expected);
  }
}

// One run of the program, which the page then closes as a person would, so that the next
// run in the same home finds its web profile as a closed window leaves it.
async function run({ home, simulation = '', files = {} }, body) {
  const updater = await Updater.start({
    display: display.display, home, files, simulation: ['scenario=Install,step_ms=0', simulation].filter(Boolean).join(','),
  });
  try {
    await body(updater);
    await updater.evaluate('window_helpers.Close(); true').catch(() => {});
    assert.equal((await updater.exited).code, 0);
  } finally {
    await updater.stop();
  }
}

test('a saved language shows on the first screen and in the selector', async (t) => {
  for (const [id, code] of [['1', 'de'], ['13', 'ja']]) {
    await t.test(`saved ${id}`, () => run({ files: { [LANG]: id } }, async (updater) => {
      await expectShown(updater, code);
      assert.equal(savedId(updater.home), id);
      assert.match(updater.log(), /\]: language changed by user\. skip language detection\n/);
    }));
  }
});

test('the language the kernel detects at the first start is saved and shown, then and at the next start', async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-e2e-'));
  try {
    await run({ home, simulation: 'language=de' }, async (updater) => {
      await expectShown(updater, 'de');
      assert.equal(savedId(home), '1');
      assert.match(updater.log(), /\]: language=de\n/);
    });
    fs.rmSync(path.join(home, '.local/share/korvane/korvane antivirus/Logs'), { recursive: true });
    await run({ home, simulation: 'language=fr' }, async (updater) => {
      await expectShown(updater, 'de');
      assert.equal(savedId(home), '1');
      assert.match(updater.log(), /\]: language changed by user\. skip language detection\n/);
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});

test('an id the page does not offer, or none, shows English and is left as it is', async (t) => {
  const cases = [
    // Two characters are read: 30, which the page does not offer.
    { name: 'saved 305', files: { [LANG]: '305' }, saved: '305', logged: /\]: locale id=30\n/ },
    { name: 'saved 5', files: { [LANG]: '5' }, saved: '5', logged: /\]: locale id=5\n/ },
    // The kernel reports a language the program does not know: nothing is saved.
    { name: 'no file', simulation: 'language=zh', saved: null, logged: /\]: can't open locale file\. path=/ },
  ];
  for (const c of cases) {
    await t.test(c.name, () => run(c, async (updater) => {
      await expectShown(updater, 'en');
      assert.equal(savedId(updater.home), c.saved);
      assert.match(updater.log(), c.logged);
    }));
  }
});

test('a language chosen in the selector redraws the screen, is saved, and shows at the next start', async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-e2e-'));
  try {
    await run({ home, simulation: 'language=en' }, async (updater) => {
      await expectShown(updater, 'en');
      assert.equal(savedId(home), '0');
      // A real choice: a key press into the window on the focused selector (the list's
      // popup is the web engine's own window), the next entry after English.
      await updater.evaluate("document.querySelector('.language-select').focus()");
      updater.xdotool('windowfocus', '--sync', updater.windowId());
      updater.xdotool('key', 'Down');
      await updater.waitFor(`document.querySelector('.screen-install .title').textContent.trim() === ${JSON.stringify(WELCOME.de)}`,
        'the German install screen');
      assert.deepEqual(await updater.evaluate(SEEN), { title: WELCOME.de, selected: SELECTOR.de, lang: 'de', loading: false });
      await waitFor(() => savedId(home) === '1', 'the saved choice');
      assert.match(updater.log(), /\]: exec SaveLocale from updater\. locale=1\n/);
    });
    await run({ home }, (updater) => expectShown(updater, 'de'));
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});
