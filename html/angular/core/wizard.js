// The core module's wizard: the one place where the page's flow is decided. It takes over
// the driver of the wizard's state machine (core/wizard-driver.js, core/wizard-machine.js)
// that the page started before the framework, or starts one, and hands it every input
// (the kernel's events, the window's close requests, the views' buttons and boxes, the
// dialogs' answers, the channel's answers and the passive run's timer); it carries out the
// effects the machine returns other than channel calls, in their order: route changes,
// dialogs opened and closed, the timer. The views, the header and the dialog box draw from
// `state()` and keep no flow of their own.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('wizard', Wizard);

    Wizard.$inject = ['$rootScope', '$location', '$interval', '$window', 'channel', 'toView', 'kernelEvents',
        'dialogBox', 'pageState', 'PASSIVE', 'UNATTENDED_SCENARIOS', 'PASSIVE_RESULT_MS', 'EARLY'];
    function Wizard($rootScope, $location, $interval, $window, channel, toView, kernelEvents, dialogBox,
        pageState, PASSIVE, UNATTENDED_SCENARIOS, PASSIVE_RESULT_MS, EARLY) {
        // The driver the page started before the framework, or one of its own.
        var driver = EARLY.driver || WizardDriver.create(WizardDriver.config(PASSIVE === true, UNATTENDED_SCENARIOS), {
            kernel: $window.updater_kernel,
            windowHelpers: $window.window_helpers,
            uiExtensions: $window.ui_extensions
        });
        var machine = driver.machine;
        var timer = null;
        // The open boxes by question id.
        var boxes = {};
        var objects = { kernel: channel.kernel, windowHelpers: channel.windowHelpers, uiExtensions: channel.uiExtensions };

        // Every effect but a channel call, which the driver makes.
        function perform(effect) {
            if (effect.route) {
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

        function dispatch(input) {
            driver.dispatch(input);
        }

        // The framework takes the driver over: from here on the views draw from its state.
        EARLY.taken = true;
        pageState.setScenario(driver.state().scenario);
        driver.takeOver({
            objects: objects,
            perform: perform,
            deliver: function (run) {
                toView(run)();
            },
            // The page tests set the scenario from outside the wizard; it counts from here on.
            before: function (input, state) {
                if (pageState.scenario() !== state.scenario && input.type !== 'scenario') {
                    return { type: 'scenario', value: pageState.scenario() };
                }
                return null;
            },
            after: function (state) {
                pageState.setScenario(state.scenario);
            }
        });

        Object.keys(WizardDriver.EVENTS).forEach(function (signal) {
            kernelEvents.on($rootScope, signal, function () {
                dispatch(WizardDriver.EVENTS[signal].apply(null, arguments));
            });
        });

        return Object.freeze({
            state: driver.state,
            dispatch: dispatch,
            // Whether a user action can be taken now (its button is enabled).
            can: function (action) {
                return machine.can(driver.state(), action);
            },
            // A view was built for a route: the wizard's own route, or one opened from
            // outside it (the page's start, or the page tests' shortcut).
            opened: function (route) {
                if (driver.state().route !== route) {
                    dispatch({ type: 'route', path: route, scenario: pageState.scenario() });
                }
            },
            welcomeScreen: function () {
                return machine.welcomeScreen(driver.state(), true);
            },
            rows: machine.rows
        });
    }
})();
