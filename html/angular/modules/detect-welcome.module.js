// The welcome view: the first view of the wizard. It shows the loading animation while
// the kernel detects the scenario, then the screen of the detected scenario or the view
// that serves it, and collects the install options on the install screen. The wizard's
// page-wide handlers for interruptions and errors are this module's too: connected once
// when the page boots, they lead the wizard from any view.
(function () {
    'use strict';

    // The folder this platform installs into until the kernel names its own.
    var DEFAULT_INSTALL_DIRECTORY = '/opt/korvane/korvane antivirus';

    function has(table, key) {
        return Object.prototype.hasOwnProperty.call(table, key);
    }

    // Appends the product's folder to a folder the user chose. Windows paths (a drive
    // letter or a backslash) are joined with backslashes, this platform's own with "/".
    function installFolderIn(folder) {
        var windows = /^[A-Za-z]:/.test(folder) || folder.indexOf('\\') !== -1;
        var separator = windows ? '\\' : '/';
        var product = windows ? 'korvane\\korvane antivirus' : 'korvane/korvane antivirus';
        var joint = folder.charAt(folder.length - 1) === separator ? '' : separator;
        return folder + joint + product;
    }

    // What the detection of each scenario leads to, one row per scenario the page knows
    // (any other number is taken as Unknown):
    // - view: the screen name reported to the program (SetView), if any;
    // - screen: the welcome view's screen for it; a scenario without one moves the wizard
    //   on at once, to the view that runs it or, when none does, to the errors view;
    // - next: the route of the screen's main button (the install screen's comes from the
    //   kernel's answer about the offer);
    // - runs: the view that runs the scenario, where an unattended run goes at once;
    // - version: the previous product generation the screen marks.
    function detectionRows(S) {
        var INSTALL = '/detectInstall';
        var UNINSTALL = '/detectUninstall';
        var rows = {};
        rows[S.Unknown] = { screen: 'unknown' };
        rows[S.RebootRequired] = { view: 'RebootRequired', screen: 'reboot' };
        rows[S.UninstallKV9] = { view: 'UninstallKorvane9', screen: 'previous', version: 9, next: UNINSTALL, runs: UNINSTALL };
        rows[S.UninstallKV10] = { view: 'UninstallKorvane10', screen: 'previous', version: 10, next: UNINSTALL, runs: UNINSTALL };
        rows[S.UninstallKV11] = { view: 'UninstallKorvane11', screen: 'previous', version: 11, next: UNINSTALL, runs: UNINSTALL };
        rows[S.LatestVersion] = { view: 'LatestVersion', screen: 'latest' };
        rows[S.Corrupted] = { view: 'Corrupted', screen: 'corrupted', next: UNINSTALL, runs: UNINSTALL };
        rows[S.Install] = { view: 'License', screen: 'install', runs: INSTALL };
        rows[S.Update] = { view: 'Installing', runs: INSTALL };
        rows[S.InstallRealTimeProtection] = { view: 'Installing', runs: INSTALL };
        rows[S.InstallNetworkProtection] = { view: 'Installing', runs: INSTALL };
        rows[S.InstallFeatures] = { view: 'Installing', runs: INSTALL };
        rows[S.InstallActiveVirusControl] = { view: 'Installing', runs: INSTALL };
        rows[S.Uninstall] = { view: 'Uninstall', screen: 'uninstall', next: '/detectProtection', runs: UNINSTALL };
        rows[S.AlreadyStarted] = { view: 'AlreadyStarted' };
        rows[S.Repair] = { view: 'Installing', runs: '/detectRepair' };
        rows[S.Change] = { screen: 'change' };
        rows[S.VeltrionDetected] = { view: 'VeltrionDetected' };
        return rows;
    }

    angular.module('detectWelcome', ['ngRoute', 'gettext', 'korvaneCore'])
        .component('detectWelcome', {
            templateUrl: 'templates/detect-welcome.template.html',
            controller: WelcomeController
        })
        // The wizard's page-wide handlers, connected once when the page boots: whatever
        // view shows, an interruption leads to the interruption view and an error to the
        // errors view.
        .run(['$rootScope', '$location', 'kernelEvents', 'channel', function ($rootScope, $location, kernelEvents, channel) {
            kernelEvents.on($rootScope, 'InterruptedSignal', function () {
                channel.kernel.SetView('InstallInterrupted');
                $location.path('/detectInterrupted');
            });
            kernelEvents.on($rootScope, 'ErrorSignal', function () {
                $location.path('/detectErrors');
            });
        }]);

    WelcomeController.$inject = ['$scope', '$location', 'gettext', 'dialogBox', 'kernelEvents', 'pageState',
        'passiveRun', 'channel', 'toView', 'Scenario', 'LOADING_SCENARIO', 'LINK'];
    function WelcomeController($scope, $location, gettext, dialogBox, kernelEvents, pageState,
        passiveRun, channel, toView, S, LOADING, LINK) {
        var kernel = channel.kernel;
        var windowHelpers = channel.windowHelpers;
        var rows = detectionRows(S);
        var vm = this;

        // The scenario the view shows (LOADING while the kernel detects, 0 for one the
        // page does not know), and from it the screen.
        vm.scenario = null;
        vm.screen = null;
        vm.previousVersion = null;
        vm.rebootRequired = false;
        vm.incompatiblesDetected = false;
        vm.switchCompatible = false;
        vm.switchDesktopIcon = true;
        vm.privacyPolicyAgreement = false;
        vm.backButton = false;
        vm.change = { name: 'repair' };
        vm.welcome = {};
        vm.popover = false;
        vm.installDirectory = DEFAULT_INSTALL_DIRECTORY;
        // A passive run shows the screens of the scenarios it does not run, without their
        // buttons, and no other (the loading animation stays until the run's view).
        vm.passive = passiveRun.on;

        vm.next = next;
        vm.closeUpdater = closeUpdater;
        vm.close = close;
        vm.cancelInstallation = cancelInstallation;
        vm.rebootNow = rebootNow;
        vm.closeRebootScreen = closeRebootScreen;
        vm.back = back;
        vm.changeNext = changeNext;
        vm.openLicense = openLicense;
        vm.compatibleChanged = compatibleChanged;
        vm.desktopIconChanged = desktopIconChanged;
        vm.browse = browse;
        vm.$onInit = onInit;

        function onInit() {
            show(pageState.scenario());

            kernel.GetInstallDirectory(toView(function (directory) {
                vm.installDirectory = directory;
            }));

            // While the view shows. A detection reaches it only while no run has started
            // (see pageState).
            kernelEvents.on($scope, 'FloatingProgressSignal', function (floating) {
                show(floating ? LOADING : pageState.scenario());
            });
            kernelEvents.on($scope, 'ScenarioDetectedSignal', scenarioDetected);

            if (pageState.scenario() === S.Install) {
                showInstallScreenAgain();
            } else {
                kernel.Init();
            }
        }

        // The one place that decides the screen.
        function show(scenario) {
            vm.scenario = scenario;
            var shown = vm.passive && passiveRun.runs(scenario) ? LOADING : scenario;
            if (shown === LOADING) {
                vm.screen = 'loading';
            } else {
                vm.screen = has(rows, shown) && rows[shown].screen || null;
            }
            vm.previousVersion = has(rows, scenario) && rows[scenario].version || null;
        }

        function go(route) {
            $location.path(route);
        }

        function setButtonTexts(compatible) {
            vm.welcome.button_text1 = compatible ? gettext('Compatible Install') : gettext('Start Install');
            vm.welcome.button_text2 = compatible ? gettext('Install as 2nd line of defense') : '';
        }

        function askRebootRequired() {
            kernel.RebootRequired(toView(function (required) {
                vm.rebootRequired = !!required;
            }));
        }

        function askNextRoute() {
            kernel.IsTsOfferAvailable(toView(function (available) {
                vm.welcome.next = available ? '/detectOffers' : '/detectInstall';
            }));
        }

        function sendRunOptions() {
            kernel.SetRebootRequired(false);
            kernel.SetRunDesktop(true);
            kernel.SetEnableWindowsDefender(false);
            kernel.SetEnableWindowsFirewall(false);
        }

        // The install screen on detection (once its name is reported). The settings go out
        // before the answers come back; the channel keeps the order, so the kernel ends
        // with the compatible setting of the IncompatiblesDetected answer.
        function showInstallScreen() {
            askNextRoute();
            kernel.IncompatiblesDetected(toView(function (detected) {
                detected = !!detected;
                kernel.SetCompatibleInstall(detected);
                vm.incompatiblesDetected = detected;
                vm.switchCompatible = detected;
                setButtonTexts(detected);
            }));
            // A second detection rebuilds the screen: it shows what the kernel is told.
            kernel.SetInstallDirectory(vm.installDirectory);
            vm.switchCompatible = false;
            kernel.SetCompatibleInstall(false);
            vm.switchDesktopIcon = true;
            kernel.SetCreateDesktopShortcut(true);
            sendRunOptions();
        }

        // The install screen again on return from the offer view, from the kernel's
        // current settings and without a new detection.
        function showInstallScreenAgain() {
            show(S.Install);
            askRebootRequired();
            kernel.SetView('License');
            askNextRoute();
            kernel.GetCompatibleInstall(toView(function (compatible) {
                vm.switchCompatible = !!compatible;
                setButtonTexts(!!compatible);
            }));
            kernel.GetCreateDesktopShortcut(toView(function (create) {
                vm.switchDesktopIcon = !!create;
            }));
            sendRunOptions();
        }

        function scenarioDetected(detected) {
            var scenario = has(rows, detected) ? detected : S.Unknown;
            var row = rows[scenario];
            show(scenario);
            askRebootRequired();
            pageState.setScenario(scenario);
            if (row.view) {
                kernel.SetView(row.view);
            }
            if (vm.passive) {
                runUnattended(scenario, row);
            } else if (scenario === S.Install) {
                showInstallScreen();
            } else if (row.screen) {
                if (row.next) {
                    vm.welcome.next = row.next;
                }
            } else {
                go(row.runs || '/detectErrors');
            }
        }

        // A passive run: a scenario that an unattended run runs goes to its run's view at
        // once (the program has given the kernel the options of an unattended run, and a
        // partner offer is declined first). Any other ends with its screen, or the errors
        // view for those without a screen here, until the window closes itself.
        function runUnattended(scenario, row) {
            if (scenario === S.Install) {
                kernel.IsTsOfferAvailable(toView(function (available) {
                    if (available) {
                        kernel.SkipTsOffer(true);
                    }
                    go(row.runs);
                }));
            } else if (passiveRun.runs(scenario)) {
                go(row.runs);
            } else if (!row.screen) {
                go('/detectErrors');
            } else {
                passiveRun.ended();
            }
        }

        function close() {
            windowHelpers.Close();
        }

        function ask(content, onYes) {
            dialogBox.open($scope, 'dialogConfirm', content).then(onYes, angular.noop);
        }

        // Buttons and boxes of the screens.
        function next() {
            if (vm.welcome.next) {
                go(vm.welcome.next);
            }
        }

        function closeUpdater() {
            ask(dialogBox.texts.closeUpdater, close);
        }

        function cancelInstallation() {
            ask(dialogBox.texts.cancelInstallation, close);
        }

        function rebootNow() {
            kernel.SetRebootRequired(true);
            close();
        }

        function closeRebootScreen() {
            if (vm.rebootRequired) {
                dialogBox.reboot($scope);
            } else {
                close();
            }
        }

        function back() {
            kernel.SetScenario(S.Change);
        }

        function changeNext() {
            if (vm.change.name === 'remove') {
                vm.backButton = true;
                kernel.SetScenario(S.Uninstall);
            } else {
                kernel.SetScenario(S.Repair);
            }
        }

        function openLicense() {
            kernel.ExecUrl(LINK.license);
        }

        function compatibleChanged() {
            var ticked = vm.switchCompatible;
            vm.switchCompatible = false;
            setButtonTexts(false);
            if (!ticked) {
                kernel.SetCompatibleInstall(false);
                return;
            }
            dialogBox.open($scope, 'dialogConfirmWithContent', {
                title: gettext('Installing Korvane Antivirus Compatible Mode'),
                text: gettext('Selecting this option will install Korvane Antivirus in a Compatible mode in order to avoid any conflicts with your current security product. Some Korvane Antivirus features will not be installed or will be turned off, which means that you will not receive a full protection.'),
                question: gettext('Are you sure you want to install Korvane Antivirus in Compatible Mode?')
            }).then(function () {
                vm.switchCompatible = true;
                kernel.SetCompatibleInstall(true);
                setButtonTexts(true);
            }, function () {
                vm.switchCompatible = false;
                kernel.SetCompatibleInstall(false);
                setButtonTexts(false);
            });
        }

        function desktopIconChanged() {
            kernel.SetCreateDesktopShortcut(vm.switchDesktopIcon);
        }

        function browse() {
            channel.uiExtensions.ShowChooseFolderDialog(false, false, toView(function (folder) {
                if (!folder) {
                    return;
                }
                vm.installDirectory = installFolderIn(folder);
                kernel.SetInstallDirectory(vm.installDirectory);
            }));
        }
    }
})();
