// What the welcome view's screens show, read from the wizard's state, and the view's
// actions handed to it. The view's controller (modules/detect-welcome.module.js) is this
// model; the first screen drawn before the framework starts (core/first-draw.js) reads the
// same one, so both draw the same screen.
var WelcomeModel = (function () {
    'use strict';

    // vm: the object to define the model on; wizard: state(), welcomeScreen(), rows and
    // dispatch(input); gettext marks the texts the page translates.
    function define(vm, wizard, gettext) {
        function state() {
            return wizard.state();
        }

        function act(type) {
            return function (value) {
                wizard.dispatch({ type: type, value: value });
            };
        }

        function getter(name, get, set) {
            Object.defineProperty(vm, name, { enumerable: true, get: get, set: set || function () {} });
        }
        getter('scenario', function () { return state().scenario; });
        getter('screen', function () { return wizard.welcomeScreen(); });
        getter('previousVersion', function () {
            var row = wizard.rows[state().scenario];
            return row && row.version || null;
        });
        getter('rebootRequired', function () { return state().rebootRequired; });
        getter('incompatiblesDetected', function () { return state().incompatibles; });
        getter('backButton', function () { return state().backButton; });
        getter('passive', function () { return state().passive; });
        getter('installDirectory', function () { return state().directory; });
        // A detection is awaited: the buttons that would contradict it are disabled.
        getter('waiting', function () { return state().awaiting === 'detection'; });
        // The boxes: a change is the user's action.
        getter('privacyPolicyAgreement', function () { return state().licence; }, act('licence'));
        getter('switchCompatible', function () { return state().compatible; }, act('compatible'));
        getter('switchDesktopIcon', function () { return state().desktopIcon; }, act('desktopIcon'));
        vm.change = Object.defineProperty({}, 'name', {
            enumerable: true,
            get: function () { return state().change; },
            set: act('choose')
        });
        // The main button's texts: none until the kernel's compatible setting is known.
        vm.welcome = Object.defineProperties({}, {
            button_text1: {
                enumerable: true,
                get: function () {
                    if (!state().labelled) {
                        return undefined;
                    }
                    return state().compatible ? gettext('Compatible Install') : gettext('Start Install');
                }
            },
            button_text2: {
                enumerable: true,
                get: function () {
                    if (!state().labelled) {
                        return undefined;
                    }
                    return state().compatible ? gettext('Install as 2nd line of defense') : '';
                }
            }
        });

        vm.next = act('next');
        vm.closeUpdater = act('closeUpdater');
        vm.close = act('close');
        vm.cancelInstallation = act('cancelInstallation');
        vm.rebootNow = act('rebootNow');
        vm.closeRebootScreen = act('closeRebootScreen');
        vm.back = act('back');
        vm.changeNext = act('changeNext');
        vm.openLicense = act('license');
        vm.browse = act('browse');
        return vm;
    }

    return Object.freeze({ define: define });
})();
