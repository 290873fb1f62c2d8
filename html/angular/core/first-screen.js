// The core module's first screen: the program keeps its window hidden while the page
// starts and shows it when the page says so, once the wizard's first screen is drawn in
// the person's language (never the loading animation alone, if the kernel detects the
// scenario in time; the program shows the window in any case after a while). When the
// page drew the first screen before the framework started (core/first-draw.js) and the
// window shows it, the framework's own screen takes its place as soon as it is built.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('firstScreen', FirstScreen);

    FirstScreen.$inject = ['$rootScope', '$document', 'channel', 'pageState', 'EARLY'];
    function FirstScreen($rootScope, $document, channel, pageState, EARLY) {
        var document = $document[0];
        var told = EARLY.shown;
        var looking = false;
        var languageMarked = false;

        // The view outlet holds a view (a component's section), and it is not the loading
        // animation; the header has put the saved language in place.
        function built() {
            return !!document.querySelector('[ng-view] > * > section') && pageState.language() !== undefined;
        }
        function drawn() {
            return built() && !document.querySelector('[ng-view] > * > section .loading');
        }

        // Looked at after each digest, when the page's elements are up to date, until told.
        var stop = $rootScope.$watch(function () {
            if (looking) {
                return;
            }
            looking = true;
            $rootScope.$$postDigest(function () {
                looking = false;
                if (!languageMarked && pageState.language() !== undefined) {
                    languageMarked = true;
                    if (!EARLY.drawing) {
                        mark('catalog in place');
                    }
                }
                if (EARLY.drawing && built()) {
                    // The clicks made again run digests of their own.
                    var drawing = EARLY.drawing;
                    EARLY.drawing = null;
                    mark('framework took the first screen over');
                    drawing.replace();
                }
                if (!told && drawn()) {
                    told = true;
                    mark('first screen drawn');
                    channel.windowHelpers.Show();
                }
                if (told && !EARLY.drawing) {
                    stop();
                }
            });
        });

        return Object.freeze({});
    }

    // The start-up's steps in the page's performance timeline, for the start-up benchmark.
    function mark(name) {
        if (window.performance && window.performance.mark) {
            window.performance.mark(name);
        }
    }
})();
