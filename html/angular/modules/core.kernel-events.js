// The core module's service for the kernel's events.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('kernelEvents', KernelEvents);

    // The kernel's signals as the views take them (the service connects to the channel
    // once, when the application starts), and the page's view of the run.
    //
    // Progress values (both positions and the step text) change the screen at most once a
    // frame: each signal keeps only its latest value until the next frame applies them all
    // in one go. Every other signal first applies the values still pending, so nothing
    // older shows after a newer event and an end event always follows the values before it.
    //
    // The run is "idle" until the page starts it, "running" then, and "ended" once an end
    // event of that run has come. The outcome (Complete, Interrupted, Error, in this order
    // of gravity) only gets worse, as a silent run's exit code does. Listeners hear:
    // - ScenarioDetected only while the run is idle and there is no outcome: a detection
    //   during or after a run neither moves the wizard nor starts a second run;
    // - Complete only for a run the page started, and only as the first outcome (an end
    //   the kernel reports for a run it was never asked for ends nothing);
    // - Interrupted and Error, at any time, when they are graver than the outcome so far:
    //   an error or interruption after a completion is shown, a completion after them
    //   changes nothing. A repeated end event changes nothing either, but for an error's
    //   text, which the errors view shows.
    KernelEvents.$inject = ['$rootScope', '$browser', '$window', 'channel', 'toView'];
    function KernelEvents($rootScope, $browser, $window, channel, toView) {
        var kernel = channel.kernel;
        var FRAMED = ['ProgressPositionChangedSignal', 'ComponentsProgressPositionChangedSignal',
            'ProgressDescriptionChangedSignal'];
        var IN_TURN = ['ScenarioDetectedSignal', 'StartedSignal', 'CompleteSignal', 'ErrorSignal', 'InterruptedSignal',
            'NotEnoughDiskSpaceSignal', 'AnotherInstallationInProgressSignal', 'ProgressComponentChangedSignal',
            'FloatingProgressSignal'];
        var END = ['CompleteSignal', 'InterruptedSignal', 'ErrorSignal'];
        var listeners = {};
        var pending = {};
        var pendingOrder = [];
        var frameAsked = false;
        var run = 'idle';
        var outcome = null;

        function deliver(signal, args) {
            (listeners[signal] || []).slice().forEach(function (listener) {
                listener.apply(null, args);
            });
        }

        function applyPending() {
            var order = pendingOrder;
            var values = pending;
            pendingOrder = [];
            pending = {};
            order.forEach(function (signal) {
                deliver(signal, values[signal]);
            });
        }

        // Counted like a request in flight, so that whoever waits for the page to be idle
        // also waits for the frame.
        function onFrame() {
            frameAsked = false;
            try {
                if (pendingOrder.length) {
                    $rootScope.$apply(applyPending);
                }
            } finally {
                $browser.$$completeOutstandingRequest(angular.noop);
            }
        }

        function heard(signal) {
            if (signal === 'ScenarioDetectedSignal') {
                return run === 'idle' && outcome === null;
            }
            var gravity = END.indexOf(signal);
            if (gravity === -1) {
                return true;
            }
            if (signal === 'CompleteSignal' && run !== 'running') {
                return false;
            }
            var current = END.indexOf(outcome);
            if (gravity < current || (gravity === current && signal !== 'ErrorSignal')) {
                return false;
            }
            outcome = signal;
            if (run === 'running') {
                run = 'ended';
            }
            return true;
        }

        FRAMED.forEach(function (signal) {
            kernel[signal].connect(function () {
                if (!Object.prototype.hasOwnProperty.call(pending, signal)) {
                    pendingOrder.push(signal);
                }
                pending[signal] = Array.prototype.slice.call(arguments);
                if (!frameAsked) {
                    frameAsked = true;
                    $browser.$$incOutstandingRequestCount();
                    $window.requestAnimationFrame(onFrame);
                }
            });
        });
        IN_TURN.forEach(function (signal) {
            kernel[signal].connect(toView(function () {
                applyPending();
                if (heard(signal)) {
                    deliver(signal, arguments);
                }
            }));
        });

        return {
            // Calls listener(args...) inside a digest for each signal it is to hear, for
            // the page's lifetime.
            on: function (signal, listener) {
                (listeners[signal] = listeners[signal] || []).push(listener);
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
            END: END
        };
    }
})();
