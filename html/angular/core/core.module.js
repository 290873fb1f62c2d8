// The page's core: the channel objects as a service, the helper that brings a channel
// answer or signal into the view, and the named numbers the views share. The page state,
// the kernel's events, the dialog box and the text factories of this module have files of
// their own.
(function () {
    'use strict';

    // The languages the page offers and its templates, made by the build as plain scripts
    // (generated/languages.js, generated/templates.js) that load before the framework.
    angular.module('languages', []).constant('LANGUAGES', KORVANE_LANGUAGES);
    angular.module('korvaneTemplates', []).run(['$templateCache', function ($templateCache) {
        Object.keys(KORVANE_TEMPLATES).forEach(function (address) {
            $templateCache.put(address, KORVANE_TEMPLATES[address]);
        });
    }]);

    angular.module('korvaneCore', ['gettext', 'ngDialog', 'languages'])
        // The value of GetScenario while no scenario is known yet: the loading animation
        // (the wizard's state machine, core/wizard-machine.js, holds it).
        .constant('LOADING_SCENARIO', WizardMachine.LOADING)
        // The kernel's scenario numbers (updater_kernel_types.js).
        .constant('Scenario', ScenarioEnum)
        .factory('channel', Channel)
        .factory('toView', ToView);

    // The four objects the program publishes on the web channel. definitions.js binds
    // them to the page's globals before the application boots, so they are there when
    // this service is first asked for.
    //
    // The window closes last: window_helpers.Close() asked for inside a digest goes out
    // once the digest is over, after every other call that the same user action or kernel
    // event leads to (a close request that answers two open boxes both interrupts the
    // kernel and closes). Nothing goes out after it.
    // A window closed by the wizard before the framework started (lib/api/definitions.js)
    // stays closed.
    Channel.$inject = ['$window', '$rootScope', 'EARLY'];
    function Channel($window, $rootScope, EARLY) {
        var closed = !!EARLY.driver && EARLY.driver.closed();
        var closing = closed;

        function close(windowHelpers) {
            if (closing) {
                return;
            }
            closing = true;
            var now = function () {
                windowHelpers.Close();
                closed = true;
            };
            if ($rootScope.$$phase) {
                $rootScope.$$postDigest(now);
            } else {
                now();
            }
        }

        // The object's methods, silent once the window is closed; its signals as they are.
        function guarded(object) {
            var calls = {};
            Object.keys(object).forEach(function (name) {
                calls[name] = typeof object[name] !== 'function' ? object[name] : function () {
                    if (!closed) {
                        return object[name].apply(object, arguments);
                    }
                };
            });
            return calls;
        }

        var windowHelpers = guarded($window.window_helpers);
        windowHelpers.Close = function () {
            close($window.window_helpers);
        };
        return Object.freeze({
            kernel: guarded($window.updater_kernel),
            windowHelpers: windowHelpers,
            systemHelpers: guarded($window.system_helpers),
            uiExtensions: guarded($window.ui_extensions)
        });
    }

    // Channel answers and signals arrive outside the framework's event handling:
    // toView(change) is the callback that runs change(args...) in a digest of the root
    // scope, so that the views show what it changed. The root scope is used because many
    // handlers outlive the view that connected them.
    ToView.$inject = ['$rootScope'];
    function ToView($rootScope) {
        return function toView(change) {
            return function () {
                var args = arguments;
                $rootScope.$apply(function () {
                    change.apply(null, args);
                });
            };
        };
    }
})();
