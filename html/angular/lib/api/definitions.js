// Channel start-up. Binds the four objects that the program publishes on the web channel
// to the page's globals of the same names and only then starts the page application: the
// header and the first view call the program as soon as they are built, so the framework
// must never boot before the objects are bound. Whether the window shows an unattended run
// (PASSIVE) comes with the objects (window_helpers.passive), so every view knows the run's
// kind from the start and the page starts without a round trip of its own.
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

        var passive = window.window_helpers.passive;
        // The channel may bind while the later scripts are still loading.
        if (document.readyState === 'loading') {
            document.addEventListener('DOMContentLoaded', function () {
                boot(passive);
            });
        } else {
            boot(passive);
        }
    });
})();
