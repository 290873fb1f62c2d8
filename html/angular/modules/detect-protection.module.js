// The protection view: before a removal, whether the system's own protection is to be
// switched on. Serves the scenario Uninstall only.
(function () {
    'use strict';

    angular.module('detectProtection', ['ngRoute', 'gettext', 'korvaneCore']).component('detectProtection', {
        templateUrl: 'templates/detect-protection.template.html',
        controller: ProtectionController
    });

    ProtectionController.$inject = ['wizard', 'Scenario'];
    function ProtectionController(wizard, S) {
        var vm = this;

        vm.scenario = null;
        vm.serves = false;
        vm.checkboxDefender = true;
        vm.checkboxFirewall = true;
        vm.cancel = cancel;
        vm.skip = skip;
        vm.goNext = goNext;
        vm.$onInit = onInit;

        function onInit() {
            wizard.opened('/detectProtection');
            vm.scenario = wizard.state().scenario;
            vm.serves = vm.scenario === S.Uninstall;
        }

        function cancel() {
            wizard.dispatch({ type: 'protectionCancel' });
        }

        function skip() {
            wizard.dispatch({ type: 'protectionSkip' });
        }

        function goNext() {
            wizard.dispatch({ type: 'protectionNext', defender: vm.checkboxDefender, firewall: vm.checkboxFirewall });
        }
    }
})();
