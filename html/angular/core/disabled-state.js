// The core module's side of every `ng-disabled`: this web engine keeps a control's
// accessible object as it was built when only its `disabled` attribute changes, so a
// screen reader would go on hearing "Start Install" as unavailable after the licence is
// ticked (and a control disabled later as available). Each change of the state has the
// engine build the control's object again, by taking the element out of the layout and
// back within one script turn (nothing is drawn in between).
(function () {
    'use strict';

    angular.module('korvaneCore')
        .directive('ngDisabled', DisabledState);

    function DisabledState() {
        return {
            restrict: 'A',
            link: function (scope, element, attrs) {
                var node = element[0];
                var last;
                attrs.$observe('disabled', function (value) {
                    var disabled = Boolean(value);
                    if (last !== undefined && disabled !== last) {
                        var display = node.style.display;
                        node.style.display = 'none';
                        void node.offsetHeight;
                        node.style.display = display;
                    }
                    last = disabled;
                });
            }
        };
    }
})();
