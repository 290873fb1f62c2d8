// The core module's announcer: what a screen reader says when a result screen appears.
// Elements marked `announce` (a result screen's title and its error text) are read out
// through the page's live region, in page order, when they appear and whenever their
// text changes (a new language included). The web engine on Linux raises no event for a
// live region's new text, so a result screen that appears also takes the focus on its
// first such element (out of the Tab order): the focus reaches every screen reader, which
// then reads the title. Not while a question is open, nor on a change of language.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('announcer', Announcer)
        .directive('announce', Announce);

    Announcer.$inject = ['$document'];
    function Announcer($document) {
        var document = $document[0];
        var elements = [];
        var said = '';
        var arrived = false;

        function byPosition(a, b) {
            return a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1;
        }

        function update() {
            var text = elements.slice().sort(byPosition).map(function (element) {
                return element.textContent.replace(/\s+/g, ' ').trim();
            }).filter(Boolean).join(' ');
            var region = document.querySelector('.announcer');
            if (region && text !== said) {
                region.textContent = text;
            }
            said = text;
            focusArrived();
        }

        // The first announced element of a screen that has just appeared takes the focus,
        // once the question answered just before it has gone; a question still open keeps
        // the focus, and the screen does not take it later.
        function focusArrived() {
            if (!arrived || !said || !elements.length) {
                return;
            }
            if (document.querySelector('.ngdialog:not(.ngdialog-closing)')) {
                arrived = false;
                return;
            }
            if (document.querySelector('.ngdialog')) {
                setTimeout(focusArrived, 100);
                return;
            }
            var first = elements.slice().sort(byPosition)[0];
            first.setAttribute('tabindex', '-1');
            first.focus({ preventScroll: true });
            arrived = false;
        }

        return Object.freeze({
            add: function (element) {
                elements.push(element);
                arrived = true;
            },
            remove: function (element) {
                var at = elements.indexOf(element);
                if (at !== -1) {
                    elements.splice(at, 1);
                }
            },
            update: update
        });
    }

    Announce.$inject = ['announcer'];
    function Announce(announcer) {
        return {
            restrict: 'A',
            link: function (scope, element) {
                var node = element[0];
                announcer.add(node);
                scope.$watch(function () {
                    return node.textContent;
                }, announcer.update);
                scope.$on('$destroy', function () {
                    announcer.remove(node);
                    announcer.update();
                });
            }
        };
    }
})();
