// The three progress views: install, uninstall and repair. The wizard starts the kernel's
// run when it opens one and leads on when the run ends (core/wizard-machine.js, which also
// holds each view's screen names and "Cancel" questions); the view follows the progress.
(function () {
    'use strict';

    var S = ScenarioEnum;
    var SLIDE_COUNT = 6;
    var SLIDE_PERIOD_MS = 8000;

    // Per view: the title of each scenario it serves.
    function installRows(gettext) {
        var installing = gettext('Installing...');
        var drivers = gettext('Installing Drivers...');
        var rows = {};
        rows[S.Install] = installing;
        rows[S.Update] = gettext('Updating...');
        rows[S.InstallActiveVirusControl] = installing;
        rows[S.InstallRealTimeProtection] = installing;
        rows[S.InstallNetworkProtection] = drivers;
        rows[S.InstallFeatures] = drivers;
        return { rows: rows };
    }

    function uninstallRows(gettext) {
        var uninstalling = gettext('Uninstalling...');
        var rows = {};
        rows[S.UninstallKV9] = uninstalling;
        rows[S.UninstallKV10] = uninstalling;
        rows[S.UninstallKV11] = gettext('Updating...');
        rows[S.Uninstall] = uninstalling;
        rows[S.Corrupted] = gettext('Removing previous Korvane Antivirus files...');
        return { rows: rows };
    }

    function repairRows(gettext) {
        var rows = {};
        rows[S.Repair] = gettext('Repairing...');
        return { rows: rows, initialDescription: gettext('Initializing...') };
    }

    // The kernel's percentage as a bar's width: fractions as received, but nothing below
    // an empty bar or beyond a full one; a value that is not a number draws an empty bar.
    function boundedPercent(value) {
        if (typeof value !== 'number' || !(value > 0)) {
            return 0;
        }
        return value > 100 ? 100 : value;
    }

    function progressView(kind, makeRows) {
        ProgressController.$inject = ['$scope', '$interval', 'gettext', 'myComponent', 'myDescription', 'kernelEvents',
            'wizard'];
        function ProgressController($scope, $interval, gettext, myComponent, myDescription, kernelEvents, wizard) {
            var table = makeRows(gettext);
            var vm = this;

            vm.kind = kind;
            vm.scenario = null;
            vm.unknown = false;
            vm.title = '';
            vm.component = gettext('Initializing...');
            vm.overallPosition = 0;
            vm.position = 0;
            vm.description = table.initialDescription || '';
            vm.slide = 1;
            vm.barWidth = barWidth;
            vm.barValue = barValue;
            vm.cancel = cancel;
            vm.$onInit = onInit;

            function onInit() {
                // 1. Slides: the first shows at the opening only; after the sixth comes the second.
                var rotation = $interval(function () {
                    vm.slide = vm.slide >= SLIDE_COUNT ? 2 : vm.slide + 1;
                }, SLIDE_PERIOD_MS);
                $scope.$on('$destroy', function () {
                    $interval.cancel(rotation);
                });

                // 2. Progress handlers (positions and the step text come at most once a frame).
                // What a component means for the kernel's compatible setting is the wizard's.
                kernelEvents.on($scope, 'ProgressComponentChangedSignal', function (component) {
                    vm.component = myComponent.getComponentString(component);
                });
                kernelEvents.on($scope, 'ComponentsProgressPositionChangedSignal', function (percent) {
                    vm.overallPosition = percent;
                });
                kernelEvents.on($scope, 'ProgressPositionChangedSignal', function (percent) {
                    vm.position = percent;
                });
                kernelEvents.on($scope, 'ProgressDescriptionChangedSignal', function (description) {
                    vm.description = myDescription.getDescriptionString(description);
                });

                // 3. The scenario's screen; the wizard starts the run.
                wizard.opened('/detect' + kind.charAt(0).toUpperCase() + kind.slice(1));
                vm.scenario = wizard.state().scenario;
                if (Object.prototype.hasOwnProperty.call(table.rows, vm.scenario)) {
                    vm.title = table.rows[vm.scenario];
                } else {
                    vm.scenario = S.Unknown;
                    vm.unknown = true;
                    vm.title = gettext('Unknown error');
                }
            }

            function barWidth(percent) {
                return { width: boundedPercent(percent) + '%' };
            }

            // The bar's value as a screen reader reads it: whole per cent.
            function barValue(percent) {
                return Math.round(boundedPercent(percent));
            }

            function cancel() {
                wizard.dispatch({ type: 'progressCancel' });
            }
        }

        return {
            templateUrl: 'templates/detect-progress.template.html',
            controller: ProgressController
        };
    }

    angular.module('detectProgress', ['ngRoute', 'gettext', 'korvaneCore'])
        .component('detectInstall', progressView('install', installRows))
        .component('detectUninstall', progressView('uninstall', uninstallRows))
        .component('detectRepair', progressView('repair', repairRows));
})();
