// The wizard's driver: it keeps the state of the wizard's machine (core/wizard-machine.js),
// hands it every input in turn, one at a time (an input that comes while the effects of
// another are carried out waits its turn), and carries out the effects it returns, in
// their order. It starts with the page, before the framework: the first view's requests
// go out and the kernel's detection is taken while the framework's scripts still load,
// so that the first screen can be drawn early (core/first-draw.js). Until the framework
// takes the driver over (core/wizard.js), channel calls go out as they come and every
// other effect (a route, a dialog, the timer) waits for it, and so does the first screen.
var WizardDriver = (function () {
    'use strict';

    // The kernel's events the flow takes, as the machine's inputs.
    var EVENTS = Object.freeze({
        ScenarioDetectedSignal: function (value) { return { type: 'detected', value: value }; },
        FloatingProgressSignal: function (value) { return { type: 'floating', value: value }; },
        ProgressComponentChangedSignal: function (value) { return { type: 'component', value: value }; },
        StartedSignal: function () { return { type: 'started' }; },
        CompleteSignal: function () { return { type: 'complete' }; },
        InterruptedSignal: function () { return { type: 'interrupted' }; },
        ErrorSignal: function (text) { return { type: 'error', text: text }; },
        NotEnoughDiskSpaceSignal: function () { return { type: 'diskSpace' }; },
        AnotherInstallationInProgressSignal: function () { return { type: 'busy' }; }
    });

    // The folder this platform installs into until the kernel names its own.
    var DEFAULT_INSTALL_DIRECTORY = '/opt/korvane/korvane antivirus';

    // The machine's settings: whether the window shows an unattended run, and the names of
    // the scenarios such a run runs.
    function config(passive, unattendedNames) {
        return {
            S: ScenarioEnum,
            C: ComponentIdEnum,
            passive: passive === true,
            unattended: unattendedNames.map(function (name) { return ScenarioEnum[name]; }),
            directory: DEFAULT_INSTALL_DIRECTORY
        };
    }

    // config: the machine's; objects: the channel's objects by the machine's names
    // (kernel, windowHelpers, uiExtensions).
    function create(config, objects) {
        var machine = WizardMachine.create(config);
        var state = machine.initial;
        var queue = [];
        var busy = false;
        // The framework, once it has taken over: objects (the channel's objects it calls
        // through), perform(effect), deliver(run) (runs an answer or event where the views
        // see its changes), before(input, state) (an input to take first, or null) and
        // after(state).
        var host = null;
        var held = [];
        var watchers = [];

        // The window closed before the framework took over: nothing goes out after it.
        var closed = false;
        // Channel answers the machine has asked for and not yet had.
        var asked = 0;

        function perform(effect) {
            if (effect.call && closed) {
                return;
            }
            if (effect.call) {
                if (!host && effect.call === 'windowHelpers' && effect.method === 'Close') {
                    closed = true;
                }
                var args = effect.args.slice();
                if (effect.answer) {
                    asked += 1;
                    args.push(function (value) {
                        asked -= 1;
                        deliver({ type: 'answer', name: effect.answer, value: value, build: effect.build });
                    });
                }
                var target = host ? host.objects : objects;
                target[effect.call][effect.method].apply(null, args);
            } else if (host) {
                host.perform(effect);
            } else {
                held.push(effect);
            }
        }

        function run(input) {
            var first = host && host.before(input, state);
            if (first) {
                run(first);
            }
            var next = machine.step(state, input);
            state = next.state;
            if (host) {
                host.after(state);
            }
            next.effects.forEach(perform);
        }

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
            watchers.slice().forEach(function (watcher) {
                watcher(state);
            });
        }

        // An answer or a kernel event from the channel.
        function deliver(input) {
            if (host) {
                host.deliver(function () {
                    dispatch(input);
                });
            } else {
                dispatch(input);
            }
        }

        // The kernel's events are heard from the start; once the framework has taken over,
        // it hands them on itself, in turn with the progress values it holds for a frame.
        Object.keys(EVENTS).forEach(function (signal) {
            objects.kernel[signal].connect(function () {
                if (!host) {
                    dispatch(EVENTS[signal].apply(null, arguments));
                }
            });
        });
        objects.windowHelpers.WindowCloseRequestSignal.connect(function () {
            deliver({ type: 'closeRequest' });
        });

        return Object.freeze({
            machine: machine,
            state: function () {
                return state;
            },
            dispatch: dispatch,
            // Whether an answer the machine asked for is still to come.
            answering: function () {
                return asked > 0;
            },
            // The window was closed before the framework took over.
            closed: function () {
                return closed;
            },
            // Called after each input with the new state, its calls gone out, until the
            // framework takes over.
            watch: function (watcher) {
                watchers.push(watcher);
            },
            // The framework takes over: the effects that waited for it are carried out now.
            takeOver: function (framework) {
                host = framework;
                watchers = [];
                var waiting = held;
                held = [];
                waiting.forEach(function (effect) {
                    host.perform(effect);
                });
            }
        });
    }

    return Object.freeze({ create: create, config: config, EVENTS: EVENTS });
})();
