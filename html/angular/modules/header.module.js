// The header above every view: the logo and the language selector. The kernel's two
// warnings about a start and the window's close requests are the wizard's
// (core/wizard-machine.js holds the close-request rules).
(function () {
    'use strict';

    angular.module('header', ['gettext', 'korvaneCore', 'languages'])
        .component('mainHeader', {
            templateUrl: 'templates/header.template.html',
            controller: HeaderController
        });

    // LANGUAGES: the languages the page offers, in the selector's order, with the program's
    // locale ids (the program keeps the id, the page shows the code's catalog).
    HeaderController.$inject = ['gettextCatalog', 'languageCatalogs', 'pageState', 'channel', 'toView', 'LANGUAGES',
        'EARLY'];
    function HeaderController(gettextCatalog, languageCatalogs, pageState, channel, toView, LANGUAGES, EARLY) {
        var kernel = channel.kernel;
        // The language last chosen: a catalog that arrives after a later choice is not shown.
        var wanted = null;
        var vm = this;

        vm.languages = LANGUAGES;
        vm.language = { code: gettextCatalog.getCurrentLanguage() };
        vm.changeLanguage = changeLanguage;
        vm.$onInit = onInit;

        function onInit() {
            // The saved language, read once (by the page before the framework started, if
            // it did); an id the page does not offer shows English and stays saved.
            function saved(id) {
                var row = id === null || id === undefined ? null : rowOf(function (r) { return r.id === id; });
                useLanguage((row || LANGUAGES[0]).code);
            }
            if (EARLY.locale) {
                saved(EARLY.locale.id);
            } else if (EARLY.driver) {
                EARLY.localeWaiting.push(toView(saved));
            } else {
                kernel.LoadLocale(toView(saved));
            }
        }

        function rowOf(predicate) {
            for (var i = 0; i < LANGUAGES.length; i += 1) {
                if (predicate(LANGUAGES[i])) {
                    return LANGUAGES[i];
                }
            }
            return null;
        }

        // The selector shows the choice at once, the texts as soon as its catalog is there.
        function useLanguage(code) {
            wanted = code;
            vm.language.code = code;
            languageCatalogs.load(code).then(function () {
                if (wanted === code) {
                    pageState.setLanguage(code);
                }
            });
        }

        function changeLanguage() {
            var row = rowOf(function (r) { return r.code === vm.language.code; });
            if (row) {
                kernel.SaveLocale(row.id, function () {});
                useLanguage(row.code);
            }
        }
    }
})();
