// The welcome view: the first view of the wizard. It shows the loading animation while
// the kernel detects the scenario, then the screen of the detected scenario, and the
// install screen's options. What a detection leads to, and every button's effect, is the
// wizard's (core/wizard-machine.js); the view draws from the wizard's state and hands it
// the user's actions.
(function () {
    'use strict';

    angular.module('detectWelcome', ['ngRoute', 'gettext', 'korvaneCore'])
        .component('detectWelcome', {
            templateUrl: 'templates/detect-welcome.template.html',
            controller: WelcomeController
        })
        .directive('popoverPlacement', PopoverPlacement);

    // An explanation opens above its link from the link's start; where it would then
    // reach past the page's right edge (the link ends a line, as the compatible mode's
    // does in English), it opens from the link's end instead. The link's place changes
    // with the language, so it is looked at again while the explanation shows. The
    // explanation's width is its style's, which holds while it is hidden too.
    function PopoverPlacement() {
        return {
            restrict: 'A',
            link: function (scope, element, attrs) {
                var anchor = element[0];
                var popover = anchor.querySelector('.popover');
                function width() {
                    var style = getComputedStyle(popover);
                    return ['width', 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth']
                        .reduce(function (sum, name) { return sum + (parseFloat(style[name]) || 0); }, 0);
                }
                scope.$watch(function () {
                    if (!scope.$eval(attrs.popoverPlacement)) {
                        return popover.classList.contains('popover-end');
                    }
                    var link = anchor.getBoundingClientRect();
                    var page = document.documentElement.clientWidth;
                    var needed = width();
                    return link.left + needed > page && link.right - needed >= 0;
                }, function (end) {
                    popover.classList.toggle('popover-end', end);
                });
            }
        };
    }

    WelcomeController.$inject = ['gettext', 'wizard'];
    function WelcomeController(gettext, wizard) {
        var vm = this;

        function state() {
            return wizard.state();
        }

        function act(type, extra) {
            return function (value) {
                var input = { type: type, value: value };
                Object.keys(extra || {}).forEach(function (k) { input[k] = extra[k]; });
                wizard.dispatch(input);
            };
        }

        // What the screens show, from the wizard's state.
        function getter(name, get, set) {
            Object.defineProperty(vm, name, { enumerable: true, get: get, set: set || angular.noop });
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
        vm.popover = false;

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
        vm.$onInit = function () {
            wizard.opened('/detectWelcome');
        };
    }
})();
