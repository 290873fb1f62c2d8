// Stands in for Qt's qwebchannel.js in the page tests: the page's definitions.js creates
// a QWebChannel over qt.webChannelTransport exactly as in the program, and gets these
// objects. Every method call is recorded in order; answers and signals arrive later, as
// the real channel delivers them, and of the types it delivers. Set-up comes from
// window.fakeChannelSetup (a test's init script): answers by "object.method" (of the
// type of the method's default answer) and values of constant properties by
// "object.property" (likewise), oddAnswers (any value, for tests of answers the real
// channel cannot give), bindDelayMs (-1: bind at once, inside the constructor) and
// detectAtInit (a scenario the kernel detects inside Init: its signal comes before Init's
// answer).
(function () {
    'use strict';

    // Each method with what the real channel answers by default, and each signal with the
    // JavaScript types of its arguments as the real channel delivers them. A slot that
    // returns nothing answers null; each constant property with its default value. The
    // window test compares them with the real objects.
    var members = {
        updater_kernel: {
            methods: {
                Init: null, SetScenario: null, IncompatiblesDetected: false, RebootRequired: false, Start: null,
                Interrupt: null, IsWindowsDefenderEnabled: true, IsWindowsDefenderInstalled: true,
                IsWindowsFirewallEnabled: true, SaveLocale: null, LoadLocale: 0, SetCompatibleInstall: null,
                GetCompatibleInstall: false, SetInstallDirectory: null, GetInstallDirectory: '/opt/korvane/korvane antivirus',
                SetCreateDesktopShortcut: null, GetCreateDesktopShortcut: true, SetRebootRequired: null,
                GetRebootRequired: false, SetView: null, GetView: '', SetRunDesktop: null, SetEnableWindowsDefender: null,
                SetEnableWindowsFirewall: null, ExecUrl: null, IsTsOfferAvailable: false, GetTsOfferHomepageAndSearch: 0,
                SkipTsOffer: null, ChangeTsOfferHomepageAndSearch: null
            },
            signals: {
                NotEnoughDiskSpaceSignal: [], AnotherInstallationInProgressSignal: [], ScenarioDetectedSignal: ['number'],
                InterruptedSignal: [], StartedSignal: [], StoppingServiceSignal: [], ServiceStoppedSignal: [],
                ProgressComponentChangedSignal: ['number'], ProgressPositionChangedSignal: ['number'],
                FloatingProgressSignal: ['boolean'], ProgressDescriptionChangedSignal: ['string'], ErrorSignal: ['string'],
                CompleteSignal: [], EnablingWindowsDefenderSignal: ['boolean'], EnablingWindowsFirewallSignal: ['boolean'],
                NoAppropriatePermissionsSignal: [], ComponentsProgressPositionChangedSignal: ['number']
            }
        },
        window_helpers: {
            methods: { Close: null, Hide: null, Show: null, SetCaptionNames: null },
            signals: { WindowCloseRequestSignal: [] },
            properties: { passive: false }
        },
        system_helpers: { methods: { Execute: null, Reboot: null, GetDesktopPath: '/root/Desktop' }, signals: {} },
        ui_extensions: {
            methods: { ShowSaveFileDialog: '', ShowChooseFolderDialog: '', ShowChooseFileDialog: '' },
            signals: {}
        }
    };

    // "null" for null, else the JavaScript type.
    function typeName(value) {
        return value === null ? 'null' : typeof value;
    }

    // A value the real channel cannot send is a fault of the test: the page would be
    // tested against answers and signals it never gets. Tests of hostile values say so
    // with oddAnswers and emitOdd.
    function check(what, value, expected) {
        if (typeName(value) !== expected) {
            throw new Error(what + ': the real channel sends ' + expected + ', not ' + typeName(value)
                + ' (' + JSON.stringify(value) + ')');
        }
    }

    var setup = window.fakeChannelSetup || {};
    var answers = {};
    Object.keys(members).forEach(function (name) {
        Object.keys(members[name].methods).forEach(function (method) {
            answers[name + '.' + method] = members[name].methods[method];
        });
        Object.keys(members[name].properties || {}).forEach(function (property) {
            answers[name + '.' + property] = members[name].properties[property];
        });
    });
    Object.keys(setup.answers || {}).forEach(function (key) {
        if (!Object.prototype.hasOwnProperty.call(answers, key)) {
            throw new Error('no method ' + key);
        }
        check(key, setup.answers[key], typeName(answers[key]));
        answers[key] = setup.answers[key];
    });
    Object.keys(setup.oddAnswers || {}).forEach(function (key) {
        answers[key] = setup.oddAnswers[key];
    });

    var fake = window.fakeChannel = {
        members: members,
        calls: [],
        pending: 0,
        answers: answers,
        connections: {},
        typeName: typeName,
        // Raises a signal of the program with arguments of the types the real channel
        // sends; handlers run later, in order.
        emit: function (object, signal) {
            var args = Array.prototype.slice.call(arguments, 2);
            var types = (members[object] && members[object].signals[signal]) || null;
            if (!types) {
                throw new Error('no signal ' + object + '.' + signal);
            }
            if (args.length !== types.length) {
                throw new Error(object + '.' + signal + ' comes with ' + types.length + ' arguments, not ' + args.length);
            }
            args.forEach(function (arg, i) {
                check(object + '.' + signal + ' argument ' + i, arg, types[i]);
            });
            return deliver(object, signal, args);
        },
        // The same with any arguments, for tests of values the real channel cannot send.
        emitOdd: function (object, signal) {
            return deliver(object, signal, Array.prototype.slice.call(arguments, 2));
        }
    };

    function deliver(object, signal, args) {
        var handlers = (fake.connections[object + '.' + signal] || []).slice();
        later(function () {
            handlers.forEach(function (handler) {
                handler.apply(null, args);
            });
        });
        return handlers.length;
    }

    function later(task) {
        fake.pending += 1;
        setTimeout(function () {
            fake.pending -= 1;
            task();
        }, 0);
    }

    function makeObject(name) {
        var object = {};
        Object.keys(members[name].methods).forEach(function (method) {
            object[method] = function () {
                var args = Array.prototype.slice.call(arguments);
                var callback = typeof args[args.length - 1] === 'function' ? args.pop() : null;
                fake.calls.push({ object: name, method: method, args: args });
                var answer = answers[name + '.' + method];
                if (name === 'updater_kernel' && method === 'Init' && typeof setup.detectAtInit === 'number') {
                    fake.emit('updater_kernel', 'ScenarioDetectedSignal', setup.detectAtInit);
                }
                if (callback) {
                    later(function () {
                        callback(answer);
                    });
                }
            };
        });
        // A constant property comes with the objects, as the channel's start-up sends it.
        Object.keys(members[name].properties || {}).forEach(function (property) {
            object[property] = answers[name + '.' + property];
        });
        Object.keys(members[name].signals).forEach(function (signal) {
            var key = name + '.' + signal;
            fake.connections[key] = [];
            object[signal] = {
                connect: function (handler) {
                    fake.connections[key].push(handler);
                },
                disconnect: function (handler) {
                    var list = fake.connections[key];
                    if (list.indexOf(handler) !== -1) {
                        list.splice(list.indexOf(handler), 1);
                    }
                }
            };
        });
        return object;
    }

    window.qt = { webChannelTransport: { send: function () {}, onmessage: null } };

    window.QWebChannel = function (transport, initCallback) {
        if (transport !== window.qt.webChannelTransport) {
            throw new Error('QWebChannel needs qt.webChannelTransport');
        }
        var channel = { objects: {} };
        Object.keys(members).forEach(function (name) {
            channel.objects[name] = makeObject(name);
        });
        this.objects = channel.objects;
        var delay = setup.bindDelayMs === undefined ? 0 : setup.bindDelayMs;
        if (delay < 0) {
            initCallback(channel);
        } else {
            fake.pending += 1;
            setTimeout(function () {
                fake.pending -= 1;
                initCallback(channel);
            }, delay);
        }
    };
})();
