'use strict';
// The passive run (--passive) in the real window with the simulated kernel: the run
// starts and ends with no click, its options are those of an unattended run, nothing is
// offered or restarted, the window closes itself, and the exit code is the one of a silent run.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startDisplay } = require('./support/display');
const { Updater } = require('./support/updater');
const { Steps, inOrder, assertJournal } = require('./support/steps');
const fs = require('node:fs');
const path = require('node:path');

let display;
test.before(async () => { display = await startDisplay(); });
test.after(async () => { await display.stop(); });

// The exit status a process reports for an exit code (only its low eight bits).
const statusOf = (exitCode) => exitCode & 0xff;

// Runs the updater with --passive (and `args`), hands it to body, then waits for the
// program to end by itself and expects `exitCode`. Whatever the end, the run opened
// nothing (the desktop's opener stand-in on PATH records every call), restarted nothing
// and had the kernel start no application. Returns the kernel's journal.
async function passive(simulation, body, exitCode, args = []) {
  const updater = await Updater.start({ display: display.display, simulation, args: ['--passive', ...args] });
  try {
    await body(new Steps(updater), updater);
    const { code } = await updater.ends(30000, 'the window did not close by itself');
    assert.equal(code, statusOf(exitCode), updater.stderr);
    assert.match(updater.log(), new RegExp(`\\]: exit code=${exitCode}\\n`));
    for (const record of ['opened.txt', 'systemctl.txt']) {
      const file = path.join(updater.home, record);
      assert.ok(!fs.existsSync(file), `${record}: ${fs.existsSync(file) && fs.readFileSync(file, 'utf8')}`);
    }
    const journal = updater.journal();
    assert.ok(!journal.some((line) => /^call (SetRunDesktop 1|SetRebootRequired 1)$/.test(line)), journal.join('\n'));
    return journal;
  } finally {
    await updater.stop();
  }
}

async function title(steps, view) {
  await steps.waitVisible(`${view} .title`);
  return steps.text(`${view} .title`);
}

test('an Install with an offer runs to completion without a click, with the switches\' options and the offer declined', () =>
  passive('scenario=Install,offer=3,incompatibles=1,step_ms=5', async (steps, updater) => {
    await steps.waitRoute('#/detectComplete');
    assert.equal(await title(steps, '.view-complete'), 'Installation Complete');
    const journal = assertJournal(updater, ['call Init', 'event ScenarioDetected 5', 'call SetCompatibleInstall 1',
      'call SetInstallDirectory /srv/Korvane Antivirus', 'call SetCreateDesktopShortcut 0', 'call SetSkip 1',
      'call SetView Installing', 'call Start', 'event Complete', 'call SetView InstallComplete']);
    // Nothing of the install screen, the offer or a restart.
    assert.ok(!journal.some((line) => /SetSkip 0|SetChange|SetView Tessa|SetRebootRequired 1|SetCreateDesktopShortcut 1/.test(line)),
      journal.join('\n'));
  }, 0, ['--install-dir=/srv/Korvane Antivirus', '--no-desktop-shortcut']));

test('an Update with a required restart ends with 3010 and no restart', async () => {
  const journal = await passive('scenario=Update,reboot=1,step_ms=5', async (steps) => {
    await steps.waitRoute('#/detectComplete');
    assert.equal(await title(steps, '.view-complete'), 'Update Successful');
  }, 3010);
  assert.ok(journal.includes('event Complete'), journal.join('\n'));
  assert.ok(!journal.includes('call SetRebootRequired 1'), journal.join('\n'));
});

test('"Cancel" asks, "Yes" interrupts the run: 1602', () =>
  passive('scenario=Install,offer=0,step_ms=0,run_step_ms=60000', async (steps, updater) => {
    await steps.waitRoute('#/detectInstall');
    await steps.waitJournal('event Started');
    await steps.click('.view-progress .cancel');
    assert.deepEqual(await steps.openDialogs(), ['Cancel']);
    await steps.answerDialog('.dialog-yes');
    await steps.waitRoute('#/detectInterrupted');
    assert.equal(await title(steps, '.view-interrupted'), 'Your Korvane Antivirus installation was cancelled');
    assertJournal(updater, ['call Start', 'call Interrupt', 'event Interrupted']);
  }, 1602));

test('a scenario that does not run unattended shows its screen and ends as without a window: Change, 1603', () =>
  passive('scenario=Change', async (steps, updater) => {
    assert.equal(await title(steps, '.screen-change'), 'Welcome to the Korvane Antivirus setup wizard');
    assert.equal(await updater.evaluate("document.querySelectorAll('.screen-change button, .screen-change input').length"), 0);
    assert.ok(!updater.journal().includes('call Start'));
  }, 1603));

test('a refused start ends the run on the errors view, without a retry: a full disk 112, another installation 1618', async (t) => {
  const cases = [
    { simulation: 'disk_full=1', event: 'NotEnoughDiskSpace', text: 'There is not enough disk space on your hard drive.',
      exitCode: 112 },
    { simulation: 'busy=1', event: 'AnotherInstallationInProgress', text: 'Another program installation is already in progress.',
      exitCode: 1618 },
  ];
  for (const c of cases) {
    await t.test(c.event, async () => {
      const journal = await passive(`scenario=Install,offer=0,${c.simulation},step_ms=5`, async (steps) => {
        await steps.waitRoute('#/detectErrors');
        assert.equal(await title(steps, '.view-errors'), 'Warning!');
        assert.equal(await steps.text('.view-errors .sentence1'), c.text);
      }, c.exitCode);
      assert.ok(journal.includes(`event ${c.event}`), journal.join('\n'));
      assert.equal(journal.filter((line) => line === 'call Start').length, 1);
    });
  }
});

test('a run that fails ends on the errors view: 1603', () =>
  passive('scenario=Install,offer=0,outcome=error,step_ms=5', async (steps, updater) => {
    await steps.waitRoute('#/detectErrors');
    assert.equal(await title(steps, '.view-errors'), 'Installation Error');
    assertJournal(updater, ['call Start', 'event Error Failed to install component AntimalwareEngine. Error code 1603']);
  }, 1603));

test('a kernel whose Init or Start throws: the errors view, no crash, 1603', async (t) => {
  // Without a detection the scenario is not known.
  for (const [call, heading] of [['Init', 'Unknown error'], ['Start', 'Installation Error']]) {
    await t.test(call, () =>
      passive(`scenario=Install,offer=0,throw=${call},step_ms=5`, async (steps, updater) => {
        await steps.waitRoute('#/detectErrors');
        assert.equal(await title(steps, '.view-errors'), heading);
        assert.match(updater.log(), new RegExp(`\\]: the kernel failed\\. operation=${call}\\. the kernel failed in ${call}\\n`));
        assert.equal(updater.journal().includes('event Started'), false);
      }, 1603));
  }
});

test('a restart needed before the run shows its screen, restarts nothing and ends with 350', () =>
  passive('scenario=RebootRequired,reboot=1', async (steps, updater) => {
    assert.equal(await title(steps, '.screen-reboot'), 'Reboot Required');
    assert.equal(await updater.evaluate("document.querySelectorAll('.screen-reboot button').length"), 0);
    assert.ok(!updater.journal().includes('call Start'));
  }, 350));

test('the window closed during the run, past the page\'s rules: the run is interrupted and waited for, 1602', async (t) => {
  // Also when the kernel raised a Complete before its detection, for no run of the page's.
  for (const early of ['', 'init_events=Complete,']) {
    await t.test(early || 'in turn', async () => {
      const journal = await passive(`scenario=Repair,${early}step_ms=0,run_step_ms=60000,interrupt_ms=2000`, async (steps, updater) => {
        await steps.waitRoute('#/detectRepair');
        await steps.waitJournal('event Started');
        await updater.evaluate('window_helpers.Close(); true').catch(() => {});
      }, 1602);
      assert.ok(inOrder(journal, ['call Start', 'call Interrupt', 'call WaitForCompletion', 'event Interrupted']), journal.join('\n'));
    });
  }
});

test('the page lost during the run (a load that fails): the window closes by itself, the run is interrupted, 1603', async () => {
  const journal = await passive('scenario=Repair,step_ms=0,run_step_ms=60000', async (steps, updater) => {
    await steps.waitRoute('#/detectRepair');
    await steps.waitJournal('event Started');
    // A page the bundle does not hold: nothing is left to show the run or close the window at its end.
    await updater.evaluate("location.href = 'qrc:/html/angular/missing.html'; true").catch(() => {});
  }, 1603);
  assert.ok(inOrder(journal, ['call Start', 'call Interrupt', 'event Interrupted']), journal.join('\n'));
});
