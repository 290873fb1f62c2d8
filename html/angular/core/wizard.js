// The core module's wizard: the one place where the page's flow is decided. It keeps the
// state of the wizard's state machine (core/wizard-machine.js), hands it every input (the
// kernel's events, the window's close requests, the views' buttons and boxes, the dialogs'
// answers, the channel's answers and the passive run's timer) and carries out the effects
// the machine returns, in their order: channel calls, route changes, dialogs opened and
// closed, the timer. The views, the header and the dialog box draw from `state()` and keep
// no flow of their own.
(function () {
    'use strict';

    // The folder this platform installs into until the kernel names its own.
    var DEFAULT_INSTALL_DIRECTORY = '/opt/korvane/korvane antivirus';

    // The kernel's events the flow takes, as the machine's inputs.
    var EVENTS = {
        ScenarioDetectedSignal: function (value) { return { type: 'detected', value: value }; },
        FloatingProgressSignal: function (value) { return { type: 'floating', value: value }; },
        ProgressComponentChangedSignal: function (value) { return { type: 'component', value: value }; },
        StartedSignal: function () { return { type: 'started' }; },
        CompleteSignal: function () { return { type: 'complete' }; },
        InterruptedSignal: function () { return { type: 'interrupted' }; },
        ErrorSignal: function (text) { return { type: 'error', text: text }; },
        NotEnoughDiskSpaceSignal: function () { return { type: 'diskSpace' }; },
        AnotherInstallationInProgressSignal: function () { return { type: 'busy' }; }
    };

    angular.module('korvaneCore')
        .factory('wizard', Wizard);

    Wizard.$inject = ['$rootScope', '$location', '$interval', 'channel', 'toView', 'kernelEvents', 'dialogBox',
        'pageState', 'Scenario', 'PASSIVE', 'UNATTENDED_SCENARIOS', 'PASSIVE_RESULT_MS'];
    function Wizard($rootScope, $location, $interval, channel, toView, kernelEvents, dialogBox,
        pageState, S, PASSIVE, UNATTENDED_SCENARIOS, PASSIVE_RESULT_MS) {
        var machine = WizardMachine.create({
            S: S,
            C: ComponentIdEnum,
            passive: PASSIVE === true,
            unattended: UNATTENDED_SCENARIOS.map(function (name) { return S[name]; }),
            directory: DEFAULT_INSTALL_DIRECTORY
        });
        var state = machine.initial;
        var queue = [];
        var busy = false;
        var timer = null;
        // The open boxes by question id.
        var boxes = {};
        var objects = { kernel: channel.kernel, windowHelpers: channel.windowHelpers, uiExtensions: channel.uiExtensions };

        pageState.setScenario(state.scenario);

        function perform(effect) {
            if (effect.call) {
                var args = effect.args.slice();
                if (effect.answer) {
                    args.push(toView(function (value) {
                        dispatch({ type: 'answer', name: effect.answer, value: value, build: effect.build });
                    }));
                }
                objects[effect.call][effect.method].apply(null, args);
            } else if (effect.route) {
                $location.path(effect.route);
            } else if (effect.open) {
                var question = effect.open;
                var box = dialogBox.open(question.template, dialogBox.texts[question.text], {
                    later: function () { dispatch({ type: 'later', id: question.id }); }
                });
                boxes[question.id] = box;
                box.answer.then(function () {
                    dispatch({ type: 'reply', id: question.id, yes: true });
                }, function () {
                    dispatch({ type: 'reply', id: question.id, yes: false });
                });
            } else if (effect.dismiss) {
                if (boxes[effect.dismiss]) {
                    boxes[effect.dismiss].dismiss();
                    delete boxes[effect.dismiss];
                }
            } else if (effect.timer) {
                if (timer) {
                    $interval.cancel(timer);
                }
                timer = $interval(function () {
                    dispatch({ type: 'timer', name: effect.timer });
                }, PASSIVE_RESULT_MS, 1);
            }
        }

        function run(input) {
            // The page tests set the scenario from outside the wizard; it counts from here on.
            if (pageState.scenario() !== state.scenario && input.type !== 'scenario') {
                run({ type: 'scenario', value: pageState.scenario() });
            }
            var next = machine.step(state, input);
            state = next.state;
            pageState.setScenario(state.scenario);
            next.effects.forEach(perform);
        }

        // Inputs that come while effects are carried out wait their turn.
        function dispatch(input) {
            queue.push(input);
            if (busy) {
                return;
            }
            busy = true;
            try {
                while (queue.length) {
                    run(queue.shift());
                }
            } finally {
                busy = false;
            }
        }

        Object.keys(EVENTS).forEach(function (signal) {
            kernelEvents.on($rootScope, signal, function () {
                dispatch(EVENTS[signal].apply(null, arguments));
            });
        });
        channel.windowHelpers.WindowCloseRequestSignal.connect(toView(function () {
            dispatch({ type: 'closeRequest' });
        }));

        return Object.freeze({
            state: function () {
                return state;
            },
            dispatch: dispatch,
            // Whether a user action can be taken now (its button is enabled).
            can: function (action) {
                return machine.can(state, action);
            },
            // A view was built for a route: the wizard's own route, or one opened from
            // outside it (the page's start, or the page tests' shortcut).
            opened: function (route) {
                if (state.route !== route) {
                    dispatch({ type: 'route', path: route, scenario: pageState.scenario() });
                }
            },
            welcomeScreen: function () {
                return machine.welcomeScreen(state, true);
            },
            rows: machine.rows
        });
    }
})();
