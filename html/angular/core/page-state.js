// The core module's page state: what every view and template reads about the page, kept in
// one place. The scenario and the language shown are the root scope's GetScenario and
// CurrentLanguage; only this service writes them (the scenario as the wizard's state
// machine decides it, core/wizard.js).
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('pageState', PageState);

    PageState.$inject = ['$rootScope', '$document', '$injector', 'gettextCatalog', 'LOADING_SCENARIO'];
    function PageState($rootScope, $document, $injector, gettextCatalog, LOADING_SCENARIO) {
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
            // in place); a screen reader follows it.
            language: function () {
                return $rootScope.CurrentLanguage;
            },
            setLanguage: function (code) {
                gettextCatalog.setCurrentLanguage(code);
                $rootScope.CurrentLanguage = code;
                $document[0].documentElement.lang = code;
            },
            // The page's run counts as started, as if the page had called Start (for tests
            // that bring the page to a run without its progress view).
            started: function () {
                $injector.get('wizard').dispatch({ type: 'runStarted' });
            }
        });
    }
})();
