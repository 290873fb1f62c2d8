'use strict';
// The passive run (the window of --passive): the detected scenario starts at once or ends
// on its screen, nothing is asked but the run's "Cancel", the kernel's warnings end the
// run, and the window closes itself a while after the end.
const test = require('node:test');
const assert = require('node:assert/strict');
const { pageTests } = require('./support/wizard');

const withWizard = pageTests(test);

const PASSIVE = { 'window_helpers.passive': true };
const RESULT_MS = 5000;
const CLOSE = 'window_helpers.Close()';
// What the install screen, the offer and the protection views would send: a passive run
// leaves the options to the program and declines an offer only.
const CHOICES = /^(SetInstallDirectory|SetCreateDesktopShortcut|SetCompatibleInstall|SetRebootRequired|SetRunDesktop|SetEnableWindows|ChangeTsOffer|SkipTsOffer\(false\))/;

function buttonsIn(wizard, view) {
  return wizard.page.locator(`${view} button:visible, ${view} input:visible`).count();
}

// Does `act`, which leads to a result, and checks on the fake clock that the window closes
// RESULT_MS after it, and not before. Returns the calls made meanwhile.
async function closesAfter(wizard, act) {
  const clock = wizard.page.clock;
  const before = await wizard.evaluate(() => Date.now());
  await act();
  const shown = await wizard.evaluate(() => Date.now());
  const paused = await wizard.pauseClockSoon();
  const early = before + RESULT_MS - 50;
  if (paused < early) {
    await clock.runFor(early - paused);
    assert.ok(!(await wizard.calls()).includes(CLOSE), 'closed too early');
  }
  await clock.runFor(Math.max(0, shown + RESULT_MS + 200 - Math.max(paused, early)));
  const calls = await wizard.calls();
  assert.equal(calls[calls.length - 1], CLOSE);
  return calls;
}

test('a scenario that runs unattended starts at once, asking nothing and setting none of the screens\' choices', async (t) => {
  // scenario, route of its run, the offer's availability
  const table = [
    [5, '#/detectInstall', true], [5, '#/detectInstall', false], [6, '#/detectInstall'], [7, '#/detectInstall'],
    [8, '#/detectInstall'], [11, '#/detectInstall'], [2, '#/detectUninstall'], [3, '#/detectUninstall'],
    [16, '#/detectUninstall'], [15, '#/detectUninstall'], [9, '#/detectUninstall'], [12, '#/detectRepair'],
  ];
  for (const [scenario, route, offer] of table) {
    const answers = { ...PASSIVE, 'updater_kernel.IsTsOfferAvailable': offer === true };
    await t.test(`scenario ${scenario}${offer === undefined ? '' : `, offer ${offer}`}`, () => withWizard({ answers }, async (wizard) => {
      await wizard.clearCalls();
      await wizard.detect(scenario);
      assert.equal(await wizard.route(), route);
      const calls = await wizard.calls();
      assert.equal(calls.filter((c) => c === 'Start()').length, 1, calls.join('\n'));
      assert.deepEqual(calls.filter((c) => CHOICES.test(c)), [], calls.join('\n'));
      // A partner offer is declined before the run starts.
      assert.equal(calls.indexOf('SkipTsOffer(true)') !== -1, offer === true, calls.join('\n'));
      if (offer) assert.ok(calls.indexOf('SkipTsOffer(true)') < calls.indexOf('Start()'));
      assert.deepEqual(await wizard.openDialogs(), []);
      assert.ok(!calls.includes(CLOSE));
    }));
  }
});

test('a scenario that does not run unattended shows its screen without buttons, then the window closes itself', async (t) => {
  // scenario, route, the screen shown, its title
  const table = [
    [1, '#/detectWelcome', '.screen-reboot', 'Reboot Required'],
    [4, '#/detectWelcome', '.screen-latest', 'You already have the latest version.'],
    [13, '#/detectWelcome', '.screen-change', 'Welcome to the Korvane Antivirus setup wizard'],
    [0, '#/detectWelcome', '.screen-unknown', 'Unknown error'],
    [18, '#/detectWelcome', '.screen-unknown', 'Unknown error'],
    [10, '#/detectErrors', '.view-errors', 'Installation manager is already started'],
    [14, '#/detectErrors', '.view-errors', 'Korvane Antivirus has been detected on this computer'],
    [17, '#/detectErrors', '.view-errors', 'Driver installation failed'],
  ];
  for (const [scenario, route, screen, title] of table) {
    await t.test(`scenario ${scenario}`, () => withWizard({ answers: { ...PASSIVE, 'updater_kernel.RebootRequired': true }, clock: true },
      async (wizard) => {
        const calls = await closesAfter(wizard, async () => {
          await wizard.detect(scenario);
          assert.equal(await wizard.route(), route);
          assert.equal(await wizard.text(`${screen} .title`), title);
          const view = route === '#/detectErrors' ? '.view-errors' : screen;
          assert.equal(await buttonsIn(wizard, view), route === '#/detectErrors' ? 1 : 0, 'only the errors view\'s "Close"');
        });
        assert.ok(!calls.includes('Start()'), calls.join('\n'));
      }));
  }
});

test('each result view closes the window a while after it shows; the completion view offers no restart', async (t) => {
  const ends = [
    ['CompleteSignal', '.view-complete', 'Please restart your computer to complete the installation of Korvane Antivirus 12'],
    ['InterruptedSignal', '.view-interrupted', 'Your Korvane Antivirus update was cancelled'],
    ['ErrorSignal', '.view-errors', 'Update Error'],
  ];
  for (const [signal, view, title] of ends) {
    await t.test(signal, () => withWizard({ answers: { ...PASSIVE, 'updater_kernel.RebootRequired': true }, clock: true },
      async (wizard) => {
        await wizard.detect(16);
        await wizard.emit('updater_kernel', 'StartedSignal');
        await closesAfter(wizard, async () => {
          await (signal === 'ErrorSignal' ? wizard.emit('updater_kernel', signal, 'Disk write failure')
            : wizard.emit('updater_kernel', signal));
          assert.equal(await wizard.text(`${view} .title`), title);
          assert.equal(await wizard.visible('.view-complete .restart'), false);
        });
      }));
  }
  await t.test('"Close" on the completion view closes at once, without the reboot question', () =>
    withWizard({ answers: { ...PASSIVE, 'updater_kernel.RebootRequired': true } }, async (wizard) => {
      await wizard.detect(16);
      await wizard.emit('updater_kernel', 'CompleteSignal');
      await wizard.clearCalls();
      await wizard.click('.view-complete .close');
      assert.deepEqual(await wizard.openDialogs(), []);
      assert.deepEqual(await wizard.calls(), [CLOSE]);
    }));
});

test('a close request asks the run\'s question while the run goes on ("Yes" interrupts); before and after, the window closes', async (t) => {
  await t.test('while the kernel detects', () => withWizard({ answers: PASSIVE }, async (wizard) => {
    await wizard.clearCalls();
    await wizard.emit('window_helpers', 'WindowCloseRequestSignal');
    assert.deepEqual(await wizard.calls(), [CLOSE]);
  }));
  for (const [scenario, question] of [[5, 'Are you sure you want to cancel installation?'],
    [9, 'Are you sure you want to cancel uninstallation?'], [12, 'Are you sure you want to cancel repair?']]) {
    await t.test(`during the run of scenario ${scenario}`, () => withWizard({ answers: PASSIVE }, async (wizard) => {
      await wizard.detect(scenario);
      await wizard.clearCalls();
      await wizard.emit('window_helpers', 'WindowCloseRequestSignal');
      assert.deepEqual(await wizard.openDialogs(), ['Cancel']);
      assert.equal(await wizard.text('.ngdialog .dialog-text'), question);
      await wizard.answerDialog('.dialog-no');
      assert.deepEqual(await wizard.calls(), []);
      await wizard.emit('window_helpers', 'WindowCloseRequestSignal');
      await wizard.answerDialog('.dialog-yes');
      assert.deepEqual(await wizard.calls(), ['Interrupt()']);
      await wizard.emit('updater_kernel', 'InterruptedSignal');
      assert.equal(await wizard.route(), '#/detectInterrupted');
      await wizard.clearCalls();
      await wizard.emit('window_helpers', 'WindowCloseRequestSignal');
      assert.deepEqual(await wizard.openDialogs(), []);
      assert.deepEqual(await wizard.calls(), [CLOSE]);
    }));
  }
});

test('the kernel\'s warnings about the start end the run on the errors view, without a question or a retry', async (t) => {
  const warnings = [
    ['NotEnoughDiskSpaceSignal', ['There is not enough disk space on your hard drive.']],
    ['AnotherInstallationInProgressSignal', ['Another program installation is already in progress.',
      'Complete that installation before proceeding with this install.']],
  ];
  for (const [signal, texts] of warnings) {
    await t.test(signal, () => withWizard({ answers: PASSIVE }, async (wizard) => {
      await wizard.detect(6);
      await wizard.clearCalls();
      await wizard.emit('updater_kernel', signal);
      assert.deepEqual(await wizard.openDialogs(), []);
      assert.equal(await wizard.route(), '#/detectErrors');
      assert.equal(await wizard.text('.view-errors .title'), 'Warning!');
      assert.deepEqual(await wizard.paragraphs('.view-errors'), texts);
      // The other warning, later, changes nothing; a close request closes.
      await wizard.emit('updater_kernel', 'NotEnoughDiskSpaceSignal');
      await wizard.emit('window_helpers', 'WindowCloseRequestSignal');
      assert.deepEqual(await wizard.openDialogs(), []);
      assert.deepEqual(await wizard.calls(), [CLOSE]);
      assert.deepEqual(await wizard.paragraphs('.view-errors'), texts);
    }));
  }
});
