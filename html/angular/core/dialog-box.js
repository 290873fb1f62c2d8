// The core module's dialog box.
(function () {
    'use strict';

    angular.module('korvaneCore')
        .factory('dialogBox', DialogBox);

    // The modal box that every question of the page uses; which boxes are open, and what
    // their answers do, is the wizard's (core/wizard.js). Each box has a scope of its own,
    // made from the root scope, with its texts (confirmTitle, confirmText, confirmText1,
    // confirmText2, confirmQuestion), which the templates show through translation. Its
    // answer resolves on the positive answer and is rejected on every negative one: the
    // negative button, the close mark, Escape and a click on the overlay. The reboot box's
    // "Reboot Later" and close mark call `later` instead.
    DialogBox.$inject = ['$rootScope', '$q', 'ngDialog', 'gettext'];
    function DialogBox($rootScope, $q, ngDialog, gettext) {
        var texts = {
            closeUpdater: { title: gettext('Cancel'), text: gettext('Are you sure you want to close Korvane Antivirus Updater?') },
            cancelInstallation: { title: gettext('Cancel'), text: gettext('Are you sure you want to cancel installation?') },
            cancelUpdate: { title: gettext('Cancel'), text: gettext('Are you sure you want to cancel update?') },
            cancelUninstallation: { title: gettext('Cancel'), text: gettext('Are you sure you want to cancel uninstallation?') },
            cancelRepair: { title: gettext('Cancel'), text: gettext('Are you sure you want to cancel repair?') },
            reboot: {
                title: gettext('Warning!'),
                text: gettext('Although you can run your computer with Korvane Antivirus perfectly without rebooting, it is highly recommended that you reboot now to avoid issues further down the line.')
            },
            diskSpace: {
                title: gettext('Warning!'),
                text1: gettext('There is not enough disk space on your hard drive.')
            },
            busy: {
                title: gettext('Warning!'),
                text1: gettext('Another program installation is already in progress.'),
                text2: gettext('Complete that installation before proceeding with this install.')
            },
            compatible: {
                title: gettext('Installing Korvane Antivirus Compatible Mode'),
                text: gettext('Selecting this option will install Korvane Antivirus in a Compatible mode in order to avoid any conflicts with your current security product. Some Korvane Antivirus features will not be installed or will be turned off, which means that you will not receive a full protection.'),
                question: gettext('Are you sure you want to install Korvane Antivirus in Compatible Mode?')
            },
            uninstall: { title: gettext('Uninstall Korvane Antivirus?'), text: gettext('Are you sure?') },
            offer: {
                title: gettext('Warning!'),
                text: gettext('Korvane Antivirus Updater needs to close your browser in order to apply your changes. Make sure you save your work before proceeding.')
            }
        };
        // The close-update question of an older generation's uninstall: its title, the
        // update's text.
        texts.cancelUpdateOfPrevious = { title: texts.cancelUninstallation.title, text: texts.cancelUpdate.text };
        // Boxes answered before the library had put them on the page, by id: they close as
        // soon as they appear.
        var closeOnArrival = {};

        // "Reboot Later" and the close mark of the reboot dialog: the box's `later`.
        DialogController.$inject = ['$scope'];
        function DialogController($scope) {
            $scope.closeWindow = function () {
                $scope.later();
            };
        }

        function shown(id) {
            return document.getElementById(id) !== null;
        }

        $rootScope.$on('ngDialog.opened', function (event, $dialog) {
            var id = $dialog.attr('id');
            // The library gives the box its role, names it by its title, keeps the focus
            // inside and gives it back on closing; a screen reader also leaves the page
            // behind it alone.
            $dialog.attr('aria-modal', 'true');
            if (closeOnArrival[id]) {
                delete closeOnArrival[id];
                // Gone at once, without the closing animation of a box the user saw.
                $dialog.data('$ngDialogOptions').disableAnimation = true;
                ngDialog.close(id, '$answered');
            }
        });

        // Opens a box; returns its answer (a promise) and dismiss(), which closes it without
        // an answer. options.later: what "Reboot Later" does.
        function openBox(template, content, options) {
            options = options || {};
            var answer = $q.defer();
            var scope = $rootScope.$new(true);
            var open = true;
            scope.confirmTitle = content.title || '';
            scope.confirmText = content.text || '';
            scope.confirmText1 = content.text1 || '';
            scope.confirmText2 = content.text2 || '';
            scope.confirmQuestion = content.question || '';
            var box = { id: null };

            // act: false closes the box without an answer.
            function end(positive, act) {
                if (!open) {
                    return;
                }
                open = false;
                if (act && positive) {
                    answer.resolve(true);
                } else if (act) {
                    answer.reject();
                }
                if (shown(box.id)) {
                    ngDialog.close(box.id, '$answered');
                } else {
                    closeOnArrival[box.id] = true;
                }
            }
            scope.confirm = function () {
                end(true, true);
            };
            scope.later = function () {
                end(false, false);
                (options.later || angular.noop)();
            };

            var dialog = ngDialog.open({
                template: 'templates/' + template + '.template.html',
                scope: scope,
                controller: DialogController,
                className: 'ngdialog-theme-default dialog-box',
                showClose: false,
                // A dialog with buttons, whatever the library finds in it before its
                // template is drawn.
                ariaRole: 'dialog',
                closeByEscape: true,
                closeByDocument: true
            });
            box.id = dialog.id;
            // The library closed it: the negative button, the close mark, Escape or the
            // overlay (or one of the ways above, which have already ended the box).
            dialog.closePromise.then(function () {
                end(false, true);
                scope.$destroy();
            });
            return {
                answer: answer.promise,
                dismiss: function () {
                    end(false, false);
                }
            };
        }

        return {
            texts: texts,
            open: openBox
        };
    }
})();
