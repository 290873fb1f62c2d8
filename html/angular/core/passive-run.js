// The core module's passive run: the window of an unattended run (the program's
// --passive), which shows the run and asks nothing: its constants.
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
        .constant('PASSIVE_RESULT_MS', 5000);

    // PASSIVE is the program's window_helpers.passive, given when the page
    // boots (lib/api/definitions.js). In a passive run the wizard starts the detected
    // scenario at once with the options the program gives an unattended run, declines a
    // partner offer, and leaves out every question but the one of the run's "Cancel"; the
    // program keeps the outcome and ends with a silent run's exit code. The wizard's state
    // machine holds these rules (core/wizard-machine.js).
})();
