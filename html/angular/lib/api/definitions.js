// Channel start-up. Binds the four objects that the program publishes on the web channel
// to the page's globals of the same names, asks the window whether it shows an unattended
// run (PASSIVE), and only then starts the page application: the header and the first view
// call the program as soon as they are built, so the framework must never boot before the
// objects are bound, and every view knows the run's kind from the start.
(function () {
    'use strict';

    // The start-up's steps in the page's performance timeline, for the start-up benchmark.
    function mark(name) {
        if (window.performance && window.performance.mark) {
            window.performance.mark(name);
        }
    }

    function boot(passive) {
        angular.bootstrap(document.documentElement, ['KorvaneUpdater', ['$provide', function ($provide) {
            $provide.constant('PASSIVE', passive === true);
        }]], { strictDi: true });
        mark('framework started');
    }

    new QWebChannel(qt.webChannelTransport, function (channel) {
        window.updater_kernel = channel.objects.updater_kernel;
        window.window_helpers = channel.objects.window_helpers;
        window.system_helpers = channel.objects.system_helpers;
        window.ui_extensions = channel.objects.ui_extensions;
        mark('channel bound');

        window.window_helpers.IsPassive(function (passive) {
            // The exchange may finish while the later scripts are still loading.
            if (document.readyState === 'loading') {
                document.addEventListener('DOMContentLoaded', function () {
                    boot(passive);
                });
            } else {
                boot(passive);
            }
        });
    });
})();
