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
        var vm = WelcomeModel.define(this, wizard, gettext);
        vm.popover = false;
        vm.$onInit = function () {
            wizard.opened('/detectWelcome');
        };
    }
})();
