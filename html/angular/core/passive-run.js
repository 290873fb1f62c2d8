// The core module's passive run: the window of an unattended run (the program's
// --passive), which shows the run and asks nothing.
(function () {
    'use strict';

    angular.module('korvaneCore')
        // The scenarios that an unattended run runs (the program's own list, which its
        // tests compare with this one). Any other ends as it does without a window: its
        // screen shows for a while and the window closes.
        .constant('UNATTENDED_SCENARIOS', Object.freeze([
            'UninstallKV9', 'UninstallKV10', 'UninstallKV11', 'Install', 'Update', 'InstallRealTimeProtection',
            'InstallNetworkProtection', 'Uninstall', 'InstallActiveVirusControl', 'Repair', 'Corrupted'
        ]))
        // How long a passive run's result shows before the window closes itself.
        .constant('PASSIVE_RESULT_MS', 5000)
        .factory('passiveRun', PassiveRun);

    // PASSIVE is the program's window_helpers.passive, given when the page
    // boots (lib/api/definitions.js). In a passive run the wizard starts the detected
    // scenario at once with the options the program gives an unattended run, declines a
    // partner offer, and leaves out every question but the one of the run's "Cancel"; the
    // program keeps the outcome and ends with a silent run's exit code. Every view reads
    // `on` to know; the windowed wizard keeps its own rules.
    PassiveRun.$inject = ['$interval', 'channel', 'Scenario', 'UNATTENDED_SCENARIOS', 'PASSIVE_RESULT_MS', 'PASSIVE'];
    function PassiveRun($interval, channel, S, UNATTENDED_SCENARIOS, PASSIVE_RESULT_MS, PASSIVE) {
        var unattended = UNATTENDED_SCENARIOS.map(function (name) { return S[name]; });
        var closing = null;
        var cancelRun = null;

        return {
            on: PASSIVE === true,
            // Whether an unattended run runs the scenario.
            runs: function (scenario) {
                return unattended.indexOf(scenario) !== -1;
            },
            // The wizard shows how the run ended, or the screen of a scenario that is not
            // run: the window closes a while later. A graver end shown meanwhile shows as
            // long again.
            ended: function () {
                if (!PASSIVE) {
                    return;
                }
                if (closing) {
                    $interval.cancel(closing);
                }
                closing = $interval(function () {
                    channel.windowHelpers.Close();
                }, PASSIVE_RESULT_MS, 1);
            },
            isEnded: function () {
                return closing !== null;
            },
            // The progress view's "Cancel" while its run goes on: a close request asks its
            // question.
            cancelWith: function (cancel) {
                cancelRun = cancel;
            },
            // Asks whether to cancel the run; false when no run is going.
            cancel: function () {
                if (!cancelRun || closing) {
                    return false;
                }
                cancelRun();
                return true;
            },
            // A warning of the kernel about the start (too little disk space, another
            // installation), which the errors view shows in place of its own texts.
            warning: null
        };
    }
})();
