'use strict';
// Every scenario's path through the wizard in the real window with the simulated kernel:
// the route and screen reached, what the kernel received, and a clean exit when the page
// closes the window.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startDisplay } = require('./support/display');
const { Updater, waitFor } = require('./support/updater');
const { Steps, assertJournal } = require('./support/steps');

let display;
test.before(async () => { display = await startDisplay(); });
test.after(async () => { await display.stop(); });

// Runs the updater with the simulation settings, hands it to body, and then expects the
// program to have ended with `exitCode` (0 unless said otherwise) after body's last step.
async function scenario(simulation, body, exitCode = 0) {
  const updater = await Updater.start({ display: display.display, simulation });
  try {
    const steps = new Steps(updater);
    await body(steps, updater);
    const { code } = await updater.ends(20000);
    assert.equal(code, exitCode, updater.stderr);
  } finally {
    await updater.stop();
  }
}

async function completion(steps, title) {
  await steps.waitRoute('#/detectComplete');
  await steps.waitVisible('.view-complete .title');
  assert.equal(await steps.text('.view-complete .title'), title);
  // Its picture comes from the program's resources.
  await steps.updater.waitFor("document.querySelector('.view-complete .picture').naturalWidth > 0", 'the picture');
}

test('Install with the offer: yes, homepage ticked, "Continue" in the dialog, to completion', () =>
  scenario('scenario=Install,offer=3,step_ms=5', async (steps, updater) => {
    await steps.acceptInstall();
    await steps.waitRoute('#/detectOffers');
    await steps.updater.waitFor("document.querySelector('.homepage-label').innerText.includes('Google')", 'the partner');
    await steps.click('input.offer-yes + .radio');
    await steps.click('.view-offers .continue');
    assert.deepEqual(await steps.openDialogs(), ['Warning!']);
    await steps.answerDialog('.dialog-yes');
    await completion(steps, 'Installation Complete');
    // The facade hands the offer decisions to the kernel's offer object.
    assertJournal(updater, ['call SetView License', 'call SetView Tessa', 'call SetChangeHomepage 1',
      'call SetChangeSearch 1', 'call SetSkip 0', 'call SetView Installing', 'call Start', 'event Complete',
      'call SetView InstallComplete']);
    assert.equal(await updater.evaluate("!!document.querySelector('.view-complete .restart')"), false);
    await steps.clickToClose('.view-complete .close');
  }));

test('Install without an offer goes from the install screen straight to the run', () =>
  scenario('scenario=Install,offer=0,step_ms=5', async (steps, updater) => {
    await steps.acceptInstall();
    await steps.waitRoute('#/detectInstall');
    await completion(steps, 'Installation Complete');
    const journal = assertJournal(updater, ['call SetView License', 'call Start', 'event Complete', 'call SetView InstallComplete']);
    assert.ok(!journal.some((line) => /SetSkip|SetChange/.test(line)), journal.join('\n'));
    await steps.clickToClose('.view-complete .close');
  }));

test('Update runs without a question and reports no "InstallComplete"', () =>
  scenario('scenario=Update,step_ms=5', async (steps, updater) => {
    await completion(steps, 'Update Successful');
    // Shown without a click, the result's title takes the focus for a screen reader and
    // draws no focus ring.
    await updater.waitFor("document.activeElement.matches('.view-complete .title')", 'the focus on the title');
    assert.equal(await updater.evaluate('getComputedStyle(document.activeElement).outlineStyle'), 'none');
    const journal = assertJournal(updater, ['call SetView Installing', 'call Start', 'event Complete']);
    assert.ok(!journal.includes('call SetView InstallComplete'));
    await steps.clickToClose('.view-complete .close');
  }));

test('UninstallKV11 to the completion screen and the reboot dialog', () =>
  scenario('scenario=UninstallKV11,reboot=1,step_ms=5', async (steps, updater) => {
    await steps.click('.screen-previous .continue');
    await steps.waitRoute('#/detectUninstall');
    await completion(steps, 'Please restart your computer to complete the installation of Korvane Antivirus 12');
    assert.equal(await steps.text('.view-complete .restart'), 'Reboot Now');
    await steps.click('.view-complete .close');
    assert.deepEqual(await steps.openDialogs(), ['Warning!']);
    assertJournal(updater, ['call SetView UninstallKorvane11', 'call Start', 'event Complete', 'call RebootRequired']);
    await steps.clickToClose('.ngdialog .dialog-no');
  }));

test('Corrupted: the old files removed, to completion', () =>
  scenario('scenario=Corrupted,step_ms=5', async (steps, updater) => {
    await steps.click('.screen-corrupted .remove-files');
    await steps.waitRoute('#/detectUninstall');
    await completion(steps, 'Removal process complete');
    assertJournal(updater, ['call SetView Corrupted', 'call Start', 'event Complete']);
    await steps.clickToClose('.view-complete .close');
  }));

test('Uninstall through the protection view ("Next", "Yes") to completion', () =>
  scenario('scenario=Uninstall,step_ms=5', async (steps, updater) => {
    await steps.click('.screen-uninstall .remove');
    await steps.waitRoute('#/detectProtection');
    await steps.click('input.firewall + .box');
    await steps.click('.view-protection .next');
    await steps.answerDialog('.dialog-yes');
    await completion(steps, 'Uninstallation Complete');
    const journal = assertJournal(updater, ['call SetView Uninstall', 'call SetEnableWindowsDefender 1',
      'call SetEnableWindowsFirewall 0', 'call Start', 'event Complete']);
    // The simulated removal reports the full-protection components: compatible mode ends off.
    const compatible = journal.filter((line) => line.startsWith('call SetCompatibleInstall'));
    assert.equal(compatible[compatible.length - 1], 'call SetCompatibleInstall 0', journal.join('\n'));
    await steps.clickToClose('.view-complete .close');
  }));

test('Change, repair: to completion', () =>
  scenario('scenario=Change,step_ms=5', async (steps, updater) => {
    await steps.click('.screen-change .next');
    await steps.waitRoute('#/detectRepair');
    await completion(steps, 'Repair process complete.');
    assertJournal(updater, ['call SetScenario 12', 'call SetView Installing', 'call Start', 'event Complete']);
    await steps.clickToClose('.view-complete .close');
  }));

test('Change, remove, "Back", then repair', () =>
  scenario('scenario=Change,step_ms=5', async (steps, updater) => {
    await steps.click('.screen-change .choice-remove + .radio');
    await steps.click('.screen-change .next');
    await steps.click('.screen-uninstall .back');
    await steps.click('.screen-change .choice-repair + .radio');
    await steps.click('.screen-change .next');
    await steps.waitRoute('#/detectRepair');
    await completion(steps, 'Repair process complete.');
    assertJournal(updater, ['call SetScenario 9', 'call SetView Uninstall', 'call SetScenario 13', 'call SetScenario 12',
      'call Start', 'event Complete']);
    await steps.clickToClose('.view-complete .close');
  }));

// A kernel that takes a while to detect again: "Next" clicked a second time, with the other
// choice, before its answer does nothing; one run starts, of the scenario on the screen.
test('Change: "Next" twice before the kernel answers, the choice changed between', () =>
  scenario('scenario=Change,step_ms=5,answer_ms=1500', async (steps, updater) => {
    await steps.waitVisible('.screen-change .choice-remove + .radio');
    // The three clicks at once, as a quick hand makes them (the screen is there).
    await updater.click('.screen-change .next');
    await updater.click('.screen-change .choice-remove + .radio');
    await updater.click('.screen-change .next');
    assert.ok(!updater.journal().includes('event ScenarioDetected 12'), 'the kernel answered before the second click');
    await steps.waitRoute('#/detectRepair');
    assert.equal(await steps.text('.view-progress .progress-title'), 'Repairing...');
    await completion(steps, 'Repair process complete.');
    const journal = assertJournal(updater, ['call SetScenario 12', 'event ScenarioDetected 12', 'call Start',
      'event Complete']);
    assert.deepEqual(journal.filter((line) => /^call (SetScenario|Start)/.test(line)), ['call SetScenario 12', 'call Start'],
      journal.join('\n'));
    await steps.clickToClose('.view-complete .close');
  }));

// "Back" on the uninstall screen waits for the kernel's answer like "Next": a "Remove"
// clicked meanwhile does nothing, and the repair-or-remove screen comes back.
test('Change, remove: "Remove" right after "Back", before the kernel answers, does nothing', () =>
  scenario('scenario=Change,step_ms=5,answer_ms=1500', async (steps, updater) => {
    const changes = () => updater.journal().filter((line) => line === 'event ScenarioDetected 13').length;
    await steps.click('.screen-change .choice-remove + .radio');
    await steps.click('.screen-change .next');
    await steps.waitVisible('.screen-uninstall .back');
    await updater.click('.screen-uninstall .back');
    await updater.click('.screen-uninstall .remove');
    assert.equal(changes(), 1, 'the kernel answered before the second click');
    await steps.waitVisible('.screen-change .next');
    assert.equal(await updater.evaluate('location.hash'), '#/detectWelcome');
    const journal = assertJournal(updater, ['call SetScenario 9', 'event ScenarioDetected 9', 'call SetScenario 13',
      'event ScenarioDetected 13']);
    assert.deepEqual(journal.filter((line) => /^call (SetScenario|Start|SetEnableWindows)/.test(line)),
      ['call SetScenario 9', 'call SetScenario 13'], journal.join('\n'));
    await steps.click('.screen-change .cancel');
    await steps.clickToClose('.ngdialog .dialog-yes');
  }));

// A step's "Cancel" asked to close the window: when the kernel's answer moves the wizard on
// before the question is answered, it is asked again as the step that follows asks it.
test('Change: "Cancel" while the kernel answers "Next" becomes the repair\'s question, whose "Yes" interrupts', () =>
  scenario('scenario=Change,step_ms=0,run_step_ms=60000,answer_ms=1500', async (steps, updater) => {
    await steps.waitVisible('.screen-change .next');
    await updater.click('.screen-change .next');
    await updater.click('.screen-change .cancel');
    assert.deepEqual(await steps.openDialogs(), ['Cancel']);
    assert.equal(await steps.text('.ngdialog .dialog-text'), 'Are you sure you want to close Korvane Antivirus Updater?');
    assert.ok(!updater.journal().includes('event ScenarioDetected 12'), 'the kernel answered before the question was open');
    await steps.waitRoute('#/detectRepair');
    await updater.waitFor(`Array.from(document.querySelectorAll('.ngdialog:not(.ngdialog-closing) .dialog-text'))
      .map((e) => e.textContent.trim()).join('|') === 'Are you sure you want to cancel repair?'`, 'the repair\'s question');
    await steps.answerDialog('.dialog-yes');
    await steps.waitRoute('#/detectInterrupted');
    assertJournal(updater, ['call SetScenario 12', 'event ScenarioDetected 12', 'call Start', 'call Interrupt',
      'event Interrupted']);
    await steps.clickToClose('.view-interrupted .close');
  }));

test('Repair interrupted through the cancel dialog', () =>
  scenario('scenario=Repair,step_ms=0,run_step_ms=60000', async (steps, updater) => {
    await steps.waitRoute('#/detectRepair');
    await steps.waitJournal('call Start');
    await steps.click('.view-progress .cancel');
    assert.deepEqual(await steps.openDialogs(), ['Cancel']);
    await steps.answerDialog('.dialog-yes');
    await steps.waitRoute('#/detectInterrupted');
    await steps.waitVisible('.view-interrupted .title');
    assert.equal(await steps.text('.view-interrupted .title'), 'Your Korvane Antivirus repairing process was cancelled');
    assertJournal(updater, ['call Start', 'call Interrupt', 'event Interrupted', 'call SetView InstallInterrupted']);
    await steps.clickToClose('.view-interrupted .close');
  }));

test('a close request during a run: "Yes" to its question interrupts the run', async (t) => {
  const cases = [
    { simulation: 'scenario=Repair,step_ms=0,run_step_ms=60000', route: '#/detectRepair', question: 'Are you sure you want to cancel repair?',
      title: 'Your Korvane Antivirus repairing process was cancelled' },
    { simulation: 'scenario=UninstallKV10,step_ms=0,run_step_ms=60000', route: '#/detectUninstall', lead: '.screen-previous .continue',
      question: 'Are you sure you want to cancel uninstallation?', title: 'Your Korvane Antivirus uninstallation was cancelled' },
  ];
  for (const c of cases) {
    await t.test(c.simulation, () => scenario(c.simulation, async (steps, updater) => {
      if (c.lead) await steps.click(c.lead);
      await steps.waitRoute(c.route);
      await steps.waitJournal('event Started');
      // The caption's close button.
      const { X, Y } = updater.geometry();
      updater.xdotool('mousemove', String(X + 764), String(Y + 15), 'click', '1');
      assert.deepEqual(await steps.openDialogs(), ['Cancel']);
      assert.equal(await steps.text('.ngdialog .dialog-text'), c.question);
      await steps.answerDialog('.dialog-yes');
      await steps.waitRoute('#/detectInterrupted');
      await steps.waitVisible('.view-interrupted .title');
      assert.equal(await steps.text('.view-interrupted .title'), c.title);
      assertJournal(updater, ['event Started', 'call Interrupt', 'event Interrupted', 'call SetView InstallInterrupted']);
      await steps.clickToClose('.view-interrupted .close');
    }));
  }
});

// A close request's question belongs to the run it was asked during: when the run
// completes first, the request is decided again as after a completion. A removal closes
// the window; an older generation's removal asks about the restart instead.
test('a close request during a removal that completes before the answer', async (t) => {
  const cases = [
    { simulation: 'scenario=Uninstall,step_ms=0,run_step_ms=40', lead: ['.screen-uninstall .remove', '.view-protection .skip'],
      question: 'Are you sure you want to cancel uninstallation?', after: null },
    { simulation: 'scenario=UninstallKV10,reboot=1,step_ms=0,run_step_ms=40', lead: ['.screen-previous .continue'],
      question: 'Are you sure you want to cancel uninstallation?', after: 'Warning!' },
  ];
  for (const c of cases) {
    await t.test(c.simulation, () => scenario(c.simulation, async (steps, updater) => {
      for (const selector of c.lead) await steps.click(selector);
      await steps.waitJournal('event Started');
      const { X, Y } = updater.geometry();
      updater.xdotool('mousemove', String(X + 764), String(Y + 15), 'click', '1');
      assert.deepEqual(await steps.openDialogs(), ['Cancel']);
      assert.equal(await steps.text('.ngdialog .dialog-text'), c.question);
      assert.ok(!updater.journal().includes('event Complete'), 'the run ended before the question was open');
      if (c.after === null) {
        // Nothing is left to ask: the window closes by itself.
        await steps.waitJournal('event Complete');
      } else {
        await completion(steps, 'Restart your computer to complete the uninstall');
        assert.deepEqual(await steps.openDialogs(), [c.after]);
        assert.match(await steps.text('.ngdialog:not(.ngdialog-closing) .dialog-text'), /^Although you can run your computer/);
        await steps.clickToClose('.ngdialog .dialog-no');
      }
      await updater.ends(20000, 'the window did not close');
      const journal = assertJournal(updater, ['call Start', 'event Started', 'event Complete']);
      assert.ok(!journal.some((line) => /^call (Interrupt|SetRebootRequired 1)$/.test(line)), journal.join('\n'));
    }));
  }
});

test('Update completing while the cancel question is open: "Yes" after the end interrupts nothing', () =>
  scenario('scenario=Update,step_ms=25', async (steps, updater) => {
    await steps.waitRoute('#/detectInstall');
    await steps.waitJournal('call Start');
    await steps.click('.view-progress .cancel');
    assert.deepEqual(await steps.openDialogs(), ['Cancel']);
    assert.ok(!updater.journal().includes('event Complete'), 'the run ended before the question was open');
    await steps.waitJournal('event Complete');
    await completion(steps, 'Update Successful');
    // The answer comes after the end: whatever is left of the question gets the click.
    await updater.evaluate("document.querySelectorAll('.ngdialog .dialog-yes').forEach((b) => b.click()), true");
    await updater.waitFor("document.querySelectorAll('.ngdialog').length === 0", 'the question to go');
    // A call answered by the program has passed every call the page made before it.
    await updater.evaluate('new Promise((answered) => updater_kernel.GetView(answered))');
    assert.equal(await steps.text('.view-complete .title'), 'Update Successful');
    const journal = assertJournal(updater, ['call Start', 'event Complete']);
    const after = journal.slice(journal.indexOf('event Complete'));
    assert.ok(!after.some((line) => /Interrupt/.test(line)), journal.join('\n'));
    await steps.clickToClose('.view-complete .close');
  }));

test('RebootRequired: "Reboot Now" hands the restart to the kernel and ends the program', () =>
  scenario('scenario=RebootRequired,reboot=1', async (steps, updater) => {
    await steps.clickToClose('.screen-reboot .reboot-now');
    await updater.exited;
    assertJournal(updater, ['call SetView RebootRequired', 'call SetRebootRequired 1']);
  }));

test('LatestVersion: the message screen\'s "Close" ends the program', () =>
  scenario('scenario=LatestVersion', async (steps, updater) => {
    await steps.waitVisible('.screen-latest');
    assertJournal(updater, ['call Init', 'call SetView LatestVersion']);
    await steps.clickToClose('.screen-latest .close');
  }));

test('AlreadyStarted: the errors view', () =>
  scenario('scenario=AlreadyStarted', async (steps, updater) => {
    await steps.waitRoute('#/detectErrors');
    await steps.waitVisible('.view-errors .title');
    assert.equal(await steps.text('.view-errors .title'), 'Installation manager is already started');
    // Reported by the welcome view and again by the errors view.
    await waitFor(() => updater.journal().filter((line) => line === 'call SetView AlreadyStarted').length === 2,
      'the second "AlreadyStarted"');
    await steps.clickToClose('.view-errors .close');
  }));

test('an error during an install: the errors view with the install\'s texts', () =>
  scenario('scenario=Install,offer=0,outcome=error,step_ms=5', async (steps, updater) => {
    await steps.acceptInstall();
    await steps.waitRoute('#/detectErrors');
    await steps.waitVisible('.view-errors .title');
    assert.equal(await steps.text('.view-errors .title'), 'Installation Error');
    assertJournal(updater, ['call Start', 'event Error Failed to install component AntimalwareEngine. Error code 1603']);
    await steps.clickToClose('.view-errors .close');
  }));

// The busy warning's "Cancel" gives the start up: the kernel ends it as interrupted.
test('another installation in progress: "Cancel" gives the start up, to the interruption screen', () =>
  scenario('scenario=Update,busy=1,step_ms=5', async (steps, updater) => {
    await steps.waitVisible('.ngdialog .dialog-no');
    assert.deepEqual(await steps.openDialogs(), ['Warning!']);
    assert.equal(await steps.text('.ngdialog .dialog-text'), 'Another program installation is already in progress. '
      + 'Complete that installation before proceeding with this install.');
    await steps.answerDialog('.dialog-no');
    await steps.waitRoute('#/detectInterrupted');
    await steps.waitVisible('.view-interrupted .title');
    assert.equal(await steps.text('.view-interrupted .title'), 'Your Korvane Antivirus installation was cancelled');
    const journal = assertJournal(updater, ['call Start', 'event AnotherInstallationInProgress', 'call Interrupt',
      'event Interrupted', 'call SetView InstallInterrupted']);
    assert.equal(journal.filter((line) => line === 'call Start').length, 1, journal.join('\n'));
    await steps.clickToClose('.view-interrupted .close');
  }));

test('a full disk: "Cancel" closes the window without starting again', () =>
  scenario('scenario=Install,offer=0,disk_full=1,step_ms=5', async (steps, updater) => {
    await steps.acceptInstall();
    await steps.waitVisible('.ngdialog .dialog-no');
    assert.deepEqual(await steps.openDialogs(), ['Warning!']);
    await steps.clickToClose('.ngdialog .dialog-no');
    await updater.ends(20000, 'the window did not close');
    const journal = assertJournal(updater, ['call Start', 'event NotEnoughDiskSpace']);
    assert.deepEqual(journal.filter((line) => /^call (Start|Interrupt)$/.test(line)), ['call Start'], journal.join('\n'));
  }));

test('a full disk: "Retry" starts the run again, to completion', () =>
  scenario('scenario=Install,offer=0,disk_full=1,step_ms=5', async (steps, updater) => {
    await steps.acceptInstall();
    await steps.waitVisible('.ngdialog .dialog-yes');
    assert.deepEqual(await steps.openDialogs(), ['Warning!']);
    assert.equal(await steps.text('.ngdialog .dialog-text'), 'There is not enough disk space on your hard drive.');
    await steps.answerDialog('.dialog-yes');
    await completion(steps, 'Installation Complete');
    const journal = assertJournal(updater, ['call Start', 'event NotEnoughDiskSpace', 'call Start', 'event Complete']);
    assert.equal(journal.filter((line) => line === 'call Start').length, 2);
    await steps.clickToClose('.view-complete .close');
  }));
