// The offer view: the companion product Tessa, offered before an install when the kernel
// has an offer. The decision goes to the kernel only when the user moves on.
(function () {
    'use strict';

    angular.module('detectOffers', ['ngRoute', 'gettext', 'korvaneCore']).component('detectOffers', {
        templateUrl: 'templates/detect-offers.template.html',
        controller: OffersController
    });

    OffersController.$inject = ['$scope', 'gettextCatalog', 'pageState', 'wizard'];
    function OffersController($scope, gettextCatalog, pageState, wizard) {
        var vm = this;

        // The choices are the wizard's: a change is the user's action.
        Object.defineProperty(vm, 'yesOption', {
            get: function () { return wizard.state().offer; },
            set: function (value) { wizard.dispatch({ type: 'offerChoose', value: value }); }
        });
        Object.defineProperty(vm, 'homepageOption', {
            get: function () { return wizard.state().homepage; },
            set: function (value) { wizard.dispatch({ type: 'offerHomepage', value: value }); }
        });
        // "Continue" waits for a choice.
        Object.defineProperty(vm, 'invalidOption', {
            get: function () { return !wizard.can('offerContinue'); }
        });
        // The kernel's partner of the offer, once it has answered.
        Object.defineProperty(vm, 'partnerID', {
            get: function () {
                var partner = wizard.state().partner;
                return partner === null ? OfferPartnerIdEnum.Yahoo : partner.value;
            }
        });
        vm.englishCssMarker = gettextCatalog.getCurrentLanguage() === 'en';
        vm.continueInstall = continueInstall;
        vm.back = back;
        vm.openTerms = openTerms;
        vm.openPrivacy = openPrivacy;
        vm.$onInit = onInit;

        function onInit() {
            wizard.opened('/detectOffers');

            // The English label is fixed text; every other language gets the translated one.
            $scope.$watch(pageState.language, function (language, previous) {
                if (language !== previous) {
                    vm.englishCssMarker = language === 'en';
                }
            });
        }

        function continueInstall() {
            wizard.dispatch({ type: 'offerContinue' });
        }

        function back() {
            wizard.dispatch({ type: 'offerBack' });
        }

        function openTerms() {
            wizard.dispatch({ type: 'offerTerms' });
        }

        function openPrivacy() {
            wizard.dispatch({ type: 'offerPrivacy' });
        }
    }
})();
