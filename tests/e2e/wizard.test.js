'use strict';
// The wizard's install screen in the real window with the simulated kernel: what the
// kernel receives, the way to the next route, and a page that loads cleanly (nothing
// blocked, nothing missing, nothing in the web console).
const test = require('node:test');
const assert = require('node:assert/strict');
const { startDisplay } = require('./support/display');
const { Updater } = require('./support/updater');
const { inOrder } = require('./support/steps');

let display;
test.before(async () => { display = await startDisplay(); });
test.after(async () => { await display.stop(); });

test('install screen: the options reach the kernel in order and the main button opens the next route', async () => {
  const updater = await Updater.start({ display: display.display, simulation: 'scenario=Install' });
  try {
    const { client } = updater;
    const problems = [];
    // Requests by id, with the document that made them; the reload aborts what the first
    // document still had on its way, so only the reloaded document's requests count.
    const requests = new Map();
    const failures = [];
    let reloadedDocument = null;
    client.Log.entryAdded(({ entry }) => problems.push(`log ${entry.level}: ${entry.text} ${entry.url || ''}`));
    client.Runtime.consoleAPICalled(({ type, args }) => {
      if (type === 'error' || type === 'warning' || type === 'assert') {
        problems.push(`console ${type}: ${args.map((a) => a.value ?? a.description).join(' ')}`);
      }
    });
    client.Runtime.exceptionThrown(({ exceptionDetails }) => problems.push(`exception: ${JSON.stringify(exceptionDetails)}`));
    client.Network.requestWillBeSent(({ requestId, loaderId, request }) => {
      requests.set(requestId, { requestId, url: request.url, loaderId });
    });
    client.Network.loadingFailed(({ requestId, errorText, blockedReason }) => {
      failures.push({ requestId, text: `failed: ${requestId} ${errorText} ${blockedReason || ''}` });
    });
    client.Page.frameNavigated(({ frame }) => {
      if (!frame.parentId) reloadedDocument = frame.loaderId;
    });
    client.Network.responseReceived(({ response }) => {
      if (response.status >= 400) problems.push(`status ${response.status}: ${response.url}`);
    });
    const installScreen = "!!document.querySelector('.screen-install .button-main .button-line1')"
      + " && document.querySelector('.screen-install .button-main .button-line1').textContent.trim() === 'Start Install'";
    // Log replays what the first load wrote; the reload lets the network log see every
    // request. The first load's calls are all in the journal once its screen is complete.
    await client.Log.enable();
    await updater.waitFor(installScreen, 'the install screen');
    await client.Network.enable();
    await client.Page.enable();
    const reloaded = updater.journal().length;
    const loaded = client.Page.loadEventFired();
    await client.Page.reload({ ignoreCache: true });
    await loaded;
    await updater.waitFor(installScreen, 'the install screen after the reload');

    const journal = updater.journal().slice(reloaded);
    const wanted = ['call SetView License', 'call SetInstallDirectory /opt/korvane/korvane antivirus',
      'call SetCompatibleInstall 0', 'call SetCreateDesktopShortcut 1', 'call SetRebootRequired 0',
      'call SetRunDesktop 1', 'call SetEnableWindowsDefender 0', 'call SetEnableWindowsFirewall 0'];
    assert.ok(inOrder(journal, wanted), journal.join('\n'));
    assert.equal(journal.filter((line) => line === 'call Init').length, 1, journal.join('\n'));
    assert.equal(await updater.evaluate('location.href'), 'qrc:/html/angular/index.html#/detectWelcome');
    assert.equal(await updater.evaluate("document.querySelector('.button-main').disabled"), true);

    await updater.click('input.agreement + .box');
    await updater.waitFor("document.querySelector('.button-main').disabled === false", 'the agreement ticked');
    if (process.env.KORVANE_SCREENSHOT) {
      // For docs/install-screen.png: once the fonts are in and two frames have been drawn.
      await updater.evaluate('document.fonts.ready.then(() => new Promise((done) => '
        + 'requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)))))');
      updater.screenshot(process.env.KORVANE_SCREENSHOT);
    }

    await updater.click('.button-main');
    // The simulated kernel has an offer by default.
    await updater.waitFor("location.hash === '#/detectOffers'", 'the next route');

    // Every request stayed inside the page's own folder and succeeded.
    const requested = [...requests.values()].filter(({ loaderId }) => loaderId === reloadedDocument);
    const failed = failures.filter(({ requestId }) => requested.some((r) => r.requestId === requestId));
    problems.push(...failed.map(({ text }) => text));
    assert.ok(requested.length > 20, `only ${requested.length} requests seen`);
    const outside = requested.filter(({ url }) => !url.startsWith('qrc:/html/angular/'));
    assert.deepEqual(outside, []);
    assert.deepEqual(failed.map(({ requestId }) => requests.get(requestId)), []);
    assert.deepEqual(problems, []);
    const fonts = await updater.evaluate("Array.from(document.fonts).filter((f) => f.status === 'error').map((f) => f.family)");
    assert.deepEqual(fonts, []);
  } finally {
    await updater.stop();
  }
});

test('the first screen: drawn before the framework when the kernel detects at once, by the framework when it detects later, the window asked for once', async (t) => {
  const LANG = '.local/share/korvane/korvane antivirus/Options/lang';
  const table = [
    { name: 'detected at once, German saved', simulation: 'scenario=Install,step_ms=0', files: { [LANG]: '1' },
      early: true, title: 'Willkommen bei Korvane Antivirus 12' },
    { name: 'detected later', simulation: 'scenario=Install,step_ms=400', files: {}, early: false,
      title: 'Welcome to Korvane Antivirus 12' },
  ];
  for (const { name, simulation, files, early, title } of table) {
    await t.test(name, async () => {
      const updater = await Updater.start({ display: display.display, simulation, files });
      try {
        await updater.waitFor("!!window.angular && !!document.querySelector('.wrapper .screen-install')"
          + " && !document.querySelector('[data-drawn-early]')", 'the framework\'s install screen');
        const marks = await updater.evaluate("performance.getEntriesByType('mark').map((m) => m.name)");
        const drawn = marks.indexOf('first screen drawn');
        const started = marks.indexOf('framework started');
        assert.ok(drawn !== -1 && started !== -1, marks.join(', '));
        assert.equal(drawn < started, early, marks.join(', '));
        assert.equal(marks.includes('framework took the first screen over'), early, marks.join(', '));
        assert.equal(await updater.evaluate("document.querySelector('.screen-install .title').textContent.trim()"), title);
        assert.notEqual(await updater.evaluate("getComputedStyle(document.querySelector('.wrapper')).display"), 'none');
        await updater.click('input.agreement + .box');
        await updater.waitFor("document.querySelector('.button-main').disabled === false", 'the agreement ticked');
        const shows = updater.log().split('\n').filter((line) => /show window/.test(line));
        assert.equal(shows.length, 1, shows.join('\n'));
        const journal = updater.journal();
        assert.equal(journal.filter((line) => line === 'call Init').length, 1, journal.join('\n'));
      } finally {
        await updater.stop();
      }
    });
  }
});
