// The core module's page state: what the whole page shares about the wizard, kept in one
// place. The scenario and the language shown are the root scope's GetScenario and
// CurrentLanguage, which every view and template reads; only this service writes them.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('pageState', PageState);

    // The run, as the page sees it from the kernel's events (kernelEvents asks hear() for
    // each event before its listeners hear it):
    // - the page's run is "idle" until the page starts it, "running" then, and "ended" once
    //   an end event of that run has come;
    // - the outcome (Complete, Interrupted, Error, in this order of gravity) only gets
    //   worse, as a silent run's exit code does;
    // - the kernel's run is going from its StartedSignal until it completes.
    //
    // Listeners hear:
    // - ScenarioDetected only while the run is idle and there is no outcome: a detection
    //   during or after a run neither moves the wizard nor starts a second run;
    // - Complete only for a run the page started, and only as the first outcome (an end
    //   the kernel reports for a run it was never asked for ends nothing);
    // - Interrupted and Error, at any time, when they are graver than the outcome so far:
    //   an error or interruption after a completion is shown, a completion after them
    //   changes nothing. A repeated end event changes nothing either, but for an error's
    //   text, which the errors view shows;
    // - every other event, always.
    PageState.$inject = ['$rootScope', '$document', 'gettextCatalog', 'LOADING_SCENARIO'];
    function PageState($rootScope, $document, gettextCatalog, LOADING_SCENARIO) {
        var END = ['CompleteSignal', 'InterruptedSignal', 'ErrorSignal'];
        var run = 'idle';
        var outcome = null;
        var kernelRunning = false;

        // Set when the page boots, before any view is built: the header and the first view
        // are built in whichever order their templates arrive, and a view reads it at once.
        $rootScope.GetScenario = LOADING_SCENARIO;

        function heardEnd(signal) {
            if (signal === 'CompleteSignal' && run !== 'running') {
                return false;
            }
            var gravity = END.indexOf(signal);
            var current = END.indexOf(outcome);
            if (gravity < current || (gravity === current && signal !== 'ErrorSignal')) {
                return false;
            }
            outcome = signal;
            if (run === 'running') {
                run = 'ended';
            }
            if (signal === 'CompleteSignal') {
                kernelRunning = false;
            }
            return true;
        }

        function hear(signal) {
            if (signal === 'ScenarioDetectedSignal') {
                return run === 'idle' && outcome === null;
            }
            if (signal === 'StartedSignal') {
                kernelRunning = true;
            }
            return END.indexOf(signal) === -1 || heardEnd(signal);
        }

        return Object.freeze({
            // The scenario the wizard follows: LOADING_SCENARIO until one is detected, 0
            // for one the page does not know.
            scenario: function () {
                return $rootScope.GetScenario;
            },
            setScenario: function (scenario) {
                $rootScope.GetScenario = scenario;
            },
            // The language whose texts the page shows (undefined until the saved one is
            // in place); a screen reader follows it.
            language: function () {
                return $rootScope.CurrentLanguage;
            },
            setLanguage: function (code) {
                gettextCatalog.setCurrentLanguage(code);
                $rootScope.CurrentLanguage = code;
                $document[0].documentElement.lang = code;
            },
            // The page has called Start: end events from now on end this run.
            started: function () {
                if (run === 'idle' && outcome === null) {
                    run = 'running';
                }
            },
            run: function () {
                return run;
            },
            // The gravest end event heard so far (null before any).
            outcome: function () {
                return outcome;
            },
            // The run failed or was interrupted.
            failed: function () {
                return outcome === 'InterruptedSignal' || outcome === 'ErrorSignal';
            },
            completed: function () {
                return outcome === 'CompleteSignal';
            },
            // The kernel reported a start, and the run has not completed since.
            kernelRunning: function () {
                return kernelRunning;
            },
            hear: hear,
            END: END
        });
    }
})();
