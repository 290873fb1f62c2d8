// The core module's page state: what every view and template reads about the page, kept in
// one place. The scenario and the language shown are the root scope's GetScenario and
// CurrentLanguage; only this service writes them (the scenario as the wizard's state
// machine decides it, core/wizard.js).
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('pageState', PageState);

    PageState.$inject = ['$rootScope', '$document', 'gettextCatalog', 'channel', 'LOADING_SCENARIO', 'EARLY'];
    function PageState($rootScope, $document, gettextCatalog, channel, LOADING_SCENARIO, EARLY) {
        // The caption buttons' names last sent (by the page before the framework started,
        // if it drew the first screen).
        var captionsSent = EARLY.captionNames || null;

        // Set when the page boots, before any view is built: the header and the first view
        // are built in whichever order their templates arrive, and a view reads it at once.
        $rootScope.GetScenario = LOADING_SCENARIO;

        return Object.freeze({
            // The scenario the wizard follows: LOADING_SCENARIO until one is detected, 0
            // for one the page does not know.
            scenario: function () {
                return $rootScope.GetScenario;
            },
            setScenario: function (scenario) {
                $rootScope.GetScenario = scenario;
            },
            // The language whose texts the page shows (undefined until the saved one is
            // in place); a screen reader follows it, and the caption buttons are named in it.
            language: function () {
                return $rootScope.CurrentLanguage;
            },
            setLanguage: function (code) {
                gettextCatalog.setCurrentLanguage(code);
                $rootScope.CurrentLanguage = code;
                $document[0].documentElement.lang = code;
                var names = FirstDraw.CAPTION_NAMES.map(function (text) {
                    return gettextCatalog.getString(text);
                });
                if (!captionsSent || captionsSent.join('\n') !== names.join('\n')) {
                    captionsSent = names;
                    channel.windowHelpers.SetCaptionNames.apply(null, names);
                }
            }
        });
    }
})();
