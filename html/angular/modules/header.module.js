// The header above every view: the logo, the language selector, the two kernel warnings
// that can come during a run, and the rules that decide what a close request does (a
// passive run has rules of its own).
(function () {
    'use strict';

    angular.module('header', ['gettext', 'korvaneCore', 'languages'])
        .component('mainHeader', {
            templateUrl: 'templates/header.template.html',
            controller: HeaderController
        });

    // The close-request rules, one row each: the first row that matches the scenario and
    // the run's state decides. A row holds its scenarios (ANY: every scenario, the loading
    // value included), the run's state it asks for, and what the request does:
    // - the run's state: 'failed' (the run failed or was interrupted), 'completed',
    //   'started' (the kernel reported its start and the run has not completed since) or
    //   'always';
    // - what it does: CLOSE the window, open the REBOOT question, or ask a question whose
    //   "Yes" does 'close', 'interrupt', or 'interruptOrClose' (interrupts while the
    //   kernel's run is still started, closes once it has completed).
    var ANY = null;
    var CLOSE = 'close';
    var REBOOT = 'reboot';

    function ask(texts, yes) {
        return { ask: texts, yes: yes };
    }

    function closeRules(S, texts) {
        var installs = [S.Install, S.Update, S.Corrupted];
        var uninstalls = [S.Uninstall, S.UninstallKV9, S.UninstallKV10, S.UninstallKV11];
        var previous = [S.UninstallKV9, S.UninstallKV10, S.UninstallKV11];
        var cancelUpdateOfPrevious = { title: texts.cancelUninstallation.title, text: texts.cancelUpdate.text };
        var rows = [
            [installs, 'failed', CLOSE],
            [installs, 'completed', CLOSE],
            [[S.Install], 'started', ask(texts.cancelInstallation, 'close')],
            [[S.Update], 'started', ask(texts.cancelUpdate, 'close')],
            [installs, 'always', ask(texts.closeUpdater, 'close')],
            [uninstalls, 'failed', CLOSE],
            [[S.UninstallKV11], 'started', ask(cancelUpdateOfPrevious, 'interruptOrClose')],
            [uninstalls, 'started', ask(texts.cancelUninstallation, 'interruptOrClose')],
            [previous, 'completed', REBOOT],
            [[S.Uninstall], 'completed', CLOSE],
            [uninstalls, 'always', ask(texts.closeUpdater, 'close')],
            [[S.Change], 'always', ask(texts.closeUpdater, 'close')],
            [[S.Repair], 'failed', CLOSE],
            [[S.Repair], 'completed', CLOSE],
            [[S.Repair], 'always', ask(texts.cancelRepair, 'interrupt')],
            [[S.RebootRequired, S.InstallRealTimeProtection, S.InstallNetworkProtection, S.InstallFeatures], 'always', REBOOT],
            // The loading value, Unknown, LatestVersion, AlreadyStarted,
            // InstallActiveVirusControl, VeltrionDetected and any number the page does not know.
            [ANY, 'always', CLOSE]
        ];
        return rows.map(function (row) {
            return { scenarios: row[0], run: row[1], does: row[2] };
        });
    }

    // LANGUAGES: the languages the page offers, in the selector's order, with the program's
    // locale ids (the program keeps the id, the page shows the code's catalog).
    HeaderController.$inject = ['$scope', '$location', 'gettext', 'gettextCatalog', 'languageCatalogs', 'dialogBox',
        'kernelEvents', 'pageState', 'passiveRun', 'channel', 'toView', 'Scenario', 'LANGUAGES'];
    function HeaderController($scope, $location, gettext, gettextCatalog, languageCatalogs, dialogBox,
        kernelEvents, pageState, passiveRun, channel, toView, S, LANGUAGES) {
        var kernel = channel.kernel;
        var windowHelpers = channel.windowHelpers;
        var rules = closeRules(S, dialogBox.texts);
        // The language last chosen: a catalog that arrives after a later choice is not shown.
        var wanted = null;
        var vm = this;

        vm.languages = LANGUAGES;
        vm.language = { code: gettextCatalog.getCurrentLanguage() };
        vm.changeLanguage = changeLanguage;
        vm.$onInit = onInit;

        function onInit() {
            // The saved language, read once; an id the page does not offer shows English
            // and stays saved.
            kernel.LoadLocale(toView(function (id) {
                var row = id === null || id === undefined ? null : rowOf(function (r) { return r.id === id; });
                useLanguage((row || LANGUAGES[0]).code);
            }));

            kernelEvents.on($scope, 'NotEnoughDiskSpaceSignal', function () {
                warning('diskSpace', {
                    title: gettext('Warning!'),
                    text1: gettext('There is not enough disk space on your hard drive.')
                }, retry, close);
            });
            kernelEvents.on($scope, 'AnotherInstallationInProgressSignal', function () {
                warning('busy', {
                    title: gettext('Warning!'),
                    text1: gettext('Another program installation is already in progress.'),
                    text2: gettext('Complete that installation before proceeding with this install.')
                }, retry, interrupt);
            });

            windowHelpers.WindowCloseRequestSignal.connect(toView(closeRequest));
        }

        function rowOf(predicate) {
            for (var i = 0; i < LANGUAGES.length; i += 1) {
                if (predicate(LANGUAGES[i])) {
                    return LANGUAGES[i];
                }
            }
            return null;
        }

        // The selector shows the choice at once, the texts as soon as its catalog is there.
        function useLanguage(code) {
            wanted = code;
            vm.language.code = code;
            languageCatalogs.load(code).then(function () {
                if (wanted === code) {
                    pageState.setLanguage(code);
                }
            });
        }

        function changeLanguage() {
            var row = rowOf(function (r) { return r.code === vm.language.code; });
            if (row) {
                kernel.SaveLocale(row.id, function () {});
                useLanguage(row.code);
            }
        }

        function close() {
            windowHelpers.Close();
        }

        function interrupt() {
            kernel.Interrupt();
        }

        function interruptOrClose() {
            if (pageState.kernelRunning()) {
                interrupt();
            } else {
                close();
            }
        }

        // The kernel's two warnings about a start: one box each, at most, and none once
        // the run has an outcome (a "Retry" would start a second run). A box still open
        // when the run ends closes without acting. A passive run asks nothing: the start
        // was refused, which ends it (as it ends an unattended run), and the errors view
        // shows the warning.
        function warning(kind, content, onRetry, onCancel) {
            if (pageState.outcome() !== null) {
                return;
            }
            if (passiveRun.on) {
                if (!passiveRun.isEnded()) {
                    passiveRun.warning = content;
                    $location.path('/detectErrors');
                }
                return;
            }
            var answer = dialogBox.open($scope, 'dialogConfirmRetry', content, { kind: kind, run: true });
            if (answer) {
                answer.then(onRetry, onCancel);
            }
        }

        function retry() {
            kernel.Start();
        }

        // A passive run's close request: while its run goes on, the question of the run's
        // "Cancel" ("Yes" interrupts it); before the run and after its end the window
        // closes at once (the program counts a run that was not over as cancelled).
        function passiveCloseRequest() {
            dialogBox.closeAll();
            if (pageState.run() === 'running' && passiveRun.cancel()) {
                return;
            }
            close();
        }

        function ruleFor(scenario) {
            var run = {
                failed: pageState.failed(),
                completed: pageState.completed(),
                started: pageState.kernelRunning(),
                always: true
            };
            for (var i = 0; i < rules.length; i += 1) {
                var rule = rules[i];
                if ((rule.scenarios === ANY || rule.scenarios.indexOf(scenario) !== -1) && run[rule.run]) {
                    return rule;
                }
            }
        }

        // A close request follows the first matching rule. Open dialogs end with their
        // negative answer before a new one opens; a close request's question is about the
        // window, so it stays whatever the wizard shows.
        function closeRequest() {
            if (passiveRun.on) {
                passiveCloseRequest();
                return;
            }
            var does = ruleFor(pageState.scenario()).does;
            if (does === CLOSE) {
                close();
                return;
            }
            dialogBox.closeAll();
            if (does === REBOOT) {
                dialogBox.reboot($scope, { window: true });
            } else {
                var yes = { close: close, interrupt: interrupt, interruptOrClose: interruptOrClose }[does.yes];
                dialogBox.open($scope, 'dialogConfirm', does.ask, { window: true }).then(yes, angular.noop);
            }
        }
    }
})();
