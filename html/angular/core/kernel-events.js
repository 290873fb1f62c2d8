// The core module's service for the kernel's events.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('kernelEvents', KernelEvents);

    // How the page takes each signal of updater_kernel: one row per signal the facade
    // has (the window test compares the rows with the real facade's signals).
    // - inTurn: heard in the order the kernel raised it;
    // - framed: a progress value, which changes the screen at most once a frame: each
    //   signal keeps only its latest value until the next frame applies them all in one
    //   go, and every inTurn signal first applies the values still pending, so nothing
    //   older shows after a newer event and an end event always follows the values before
    //   it;
    // - unheard: the page has no use for it and does not connect to it.
    var SIGNALS = Object.freeze({
        ScenarioDetectedSignal: 'inTurn',
        StartedSignal: 'inTurn',
        CompleteSignal: 'inTurn',
        ErrorSignal: 'inTurn',
        InterruptedSignal: 'inTurn',
        NotEnoughDiskSpaceSignal: 'inTurn',
        AnotherInstallationInProgressSignal: 'inTurn',
        ProgressComponentChangedSignal: 'inTurn',
        FloatingProgressSignal: 'inTurn',
        ProgressPositionChangedSignal: 'framed',
        ComponentsProgressPositionChangedSignal: 'framed',
        ProgressDescriptionChangedSignal: 'framed',
        StoppingServiceSignal: 'unheard',
        ServiceStoppedSignal: 'unheard',
        EnablingWindowsDefenderSignal: 'unheard',
        EnablingWindowsFirewallSignal: 'unheard',
        NoAppropriatePermissionsSignal: 'unheard'
    });

    // The kernel's signals as the views take them. The service connects to the channel
    // once, when the application starts; what an event means for the wizard is decided by
    // the wizard's state machine (core/wizard.js), which hears them all.
    KernelEvents.$inject = ['$rootScope', '$browser', '$window', 'channel', 'toView'];
    function KernelEvents($rootScope, $browser, $window, channel, toView) {
        var kernel = channel.kernel;
        var listeners = {};
        var pending = {};
        var pendingOrder = [];
        var frameAsked = false;

        // A listener whose subscription ends meanwhile hears nothing more.
        function deliver(signal, args) {
            var list = listeners[signal] || [];
            list.slice().forEach(function (entry) {
                if (list.indexOf(entry) !== -1) {
                    entry.listener.apply(null, args);
                }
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

        function connectFramed(signal) {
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
        }

        function connectInTurn(signal) {
            kernel[signal].connect(toView(function () {
                applyPending();
                deliver(signal, arguments);
            }));
        }

        Object.keys(SIGNALS).forEach(function (signal) {
            if (SIGNALS[signal] === 'framed') {
                connectFramed(signal);
            } else if (SIGNALS[signal] === 'inTurn') {
                connectInTurn(signal);
            }
        });

        return Object.freeze({
            // Calls listener(args...) inside a digest for each signal it is to hear, until
            // the scope ends (the root scope's listeners hear for the page's lifetime).
            on: function (scope, signal, listener) {
                if (SIGNALS[signal] !== 'inTurn' && SIGNALS[signal] !== 'framed') {
                    throw new Error('kernelEvents: the page does not take ' + signal);
                }
                var list = listeners[signal] = listeners[signal] || [];
                var entry = { listener: listener };
                list.push(entry);
                scope.$on('$destroy', function () {
                    list.splice(list.indexOf(entry), 1);
                });
            },
            SIGNALS: SIGNALS
        });
    }
})();
