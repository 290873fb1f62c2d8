// The wizard's flow as one state machine: what the wizard shows, what it waits for and
// which questions are open, and one pure transition function that takes every input (a
// kernel event, a user action, a dialog's answer, a channel answer, a timer) to the next
// state and the effects that follow from it. No framework, no page, no channel: the page's
// `wizard` service (core/wizard.js) performs the effects and the views draw from the
// state, and the page tests' explorer (tests/page/explorer.test.js) drives this same
// function through every order of inputs.
//
// Loaded as a plain script by the page (it defines WizardMachine) and with require() by
// Node.
(function (root, factory) {
    'use strict';
    if (typeof module === 'object' && module.exports) {
        module.exports = factory();
    } else {
        root.WizardMachine = factory();
    }
}(this, function () {
    'use strict';

    var LOADING = 30;
    var WELCOME = '/detectWelcome';
    var INSTALL = '/detectInstall';
    var UNINSTALL = '/detectUninstall';
    var REPAIR = '/detectRepair';
    var PROTECTION = '/detectProtection';
    var OFFERS = '/detectOffers';
    var COMPLETE = '/detectComplete';
    var INTERRUPTED = '/detectInterrupted';
    var ERRORS = '/detectErrors';
    var PROGRESS = {};
    PROGRESS[INSTALL] = 'install';
    PROGRESS[UNINSTALL] = 'uninstall';
    PROGRESS[REPAIR] = 'repair';
    var END = ['complete', 'interrupted', 'error'];

    // The web pages the kernel opens for ExecUrl.
    var LINK = Object.freeze({ feedback: 10, offerTerms: 21, offerPrivacy: 22, license: 90 });

    // The screen names the page reports to the program (SetView): no other name is sent.
    var SCREEN_NAMES = Object.freeze(['RebootRequired', 'UninstallKorvane9', 'UninstallKorvane10',
        'UninstallKorvane11', 'LatestVersion', 'Corrupted', 'License', 'Installing', 'Uninstall', 'AlreadyStarted',
        'VeltrionDetected', 'InstallInterrupted', 'Installing Drivers...', 'InstallError', 'InstallComplete', 'Tessa']);

    function has(table, key) {
        return Object.prototype.hasOwnProperty.call(table, key);
    }

    // What the detection of each scenario leads to, one row per scenario the page knows
    // (any other number is taken as Unknown):
    // - view: the screen name reported to the program, if any;
    // - screen: the welcome view's screen for it; a scenario without one moves the wizard
    //   on at once, to the view that runs it or, when none does, to the errors view;
    // - next: the route of the screen's main button (the install screen's comes from the
    //   kernel's answer about the offer);
    // - runs: the view that runs the scenario, where an unattended run goes at once;
    // - version: the previous product generation the screen marks.
    function detectionRows(S) {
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
        rows[S.Uninstall] = { view: 'Uninstall', screen: 'uninstall', next: PROTECTION, runs: UNINSTALL };
        rows[S.AlreadyStarted] = { view: 'AlreadyStarted' };
        rows[S.Repair] = { view: 'Installing', runs: REPAIR };
        rows[S.Change] = { screen: 'change' };
        rows[S.VeltrionDetected] = { view: 'VeltrionDetected' };
        return rows;
    }

    // Per progress view: for each scenario it serves, the screen name reported when it
    // starts (if any) and the question of its "Cancel"; `other`: the name reported for a
    // scenario it does not serve. The views' titles are beside their templates.
    function progressRows(S) {
        var installing = { view: 'Installing', cancel: 'cancelInstallation' };
        var drivers = { view: 'Installing Drivers...', cancel: 'cancelInstallation' };
        var uninstalling = { cancel: 'cancelUninstallation' };
        var rows = { install: {}, uninstall: {}, repair: {} };
        rows.install[S.Install] = installing;
        rows.install[S.Update] = installing;
        rows.install[S.InstallActiveVirusControl] = installing;
        rows.install[S.InstallRealTimeProtection] = installing;
        rows.install[S.InstallNetworkProtection] = drivers;
        rows.install[S.InstallFeatures] = drivers;
        rows.install.other = 'InstallError';
        rows.uninstall[S.UninstallKV9] = uninstalling;
        rows.uninstall[S.UninstallKV10] = uninstalling;
        rows.uninstall[S.UninstallKV11] = { cancel: 'cancelUpdate' };
        rows.uninstall[S.Uninstall] = uninstalling;
        rows.uninstall[S.Corrupted] = uninstalling;
        rows.repair[S.Repair] = { view: 'Installing', cancel: 'cancelRepair' };
        return rows;
    }

    // The close-request rules, one row each: the first row that matches the scenario and
    // the run decides. A row holds its scenarios (ANY: every scenario, the loading value
    // included), the run it asks for, and what the request does:
    // - the run: 'failed' (it failed or was interrupted), 'completed', 'started' (the
    //   kernel reported the start of the page's run and the run has not ended) or 'always';
    // - what it does: CLOSE the window, ask the REBOOT question, or ask a question (its text)
    //   whose "Yes" does 'close', 'interrupt', or 'interruptOrClose' (interrupts while the
    //   kernel runs, closes otherwise).
    var ANY = null;
    var CLOSE = 'close';
    var REBOOT = 'reboot';

    function closeRules(S) {
        function ask(text, yes) {
            return { ask: text, yes: yes };
        }
        var installs = [S.Install, S.Update, S.Corrupted];
        var uninstalls = [S.Uninstall, S.UninstallKV9, S.UninstallKV10, S.UninstallKV11];
        var previous = [S.UninstallKV9, S.UninstallKV10, S.UninstallKV11];
        return [
            [installs, 'failed', CLOSE],
            [installs, 'completed', CLOSE],
            [[S.Install], 'started', ask('cancelInstallation', 'close')],
            [[S.Update], 'started', ask('cancelUpdate', 'close')],
            [installs, 'always', ask('closeUpdater', 'close')],
            [uninstalls, 'failed', CLOSE],
            [[S.UninstallKV11], 'started', ask('cancelUpdateOfPrevious', 'interruptOrClose')],
            [uninstalls, 'started', ask('cancelUninstallation', 'interruptOrClose')],
            [previous, 'completed', REBOOT],
            [[S.Uninstall], 'completed', CLOSE],
            [uninstalls, 'always', ask('closeUpdater', 'close')],
            [[S.Change], 'always', ask('closeUpdater', 'close')],
            [[S.Repair], 'failed', CLOSE],
            [[S.Repair], 'completed', CLOSE],
            [[S.Repair], 'always', ask('cancelRepair', 'interrupt')],
            [[S.RebootRequired, S.InstallRealTimeProtection, S.InstallNetworkProtection, S.InstallFeatures], 'always', REBOOT],
            // The loading value, Unknown, LatestVersion, AlreadyStarted,
            // InstallActiveVirusControl, VeltrionDetected and any number the page does not know.
            [ANY, 'always', CLOSE]
        ].map(function (row) {
            return { scenarios: row[0], run: row[1], does: row[2] };
        });
    }

    // The removals, whose completion asks the kernel whether the computer must restart.
    function asksReboot(S) {
        return [S.UninstallKV9, S.UninstallKV10, S.UninstallKV11, S.Uninstall, S.Corrupted];
    }

    // The question each template and text key stands for, as the page's dialog box shows it.
    var TEMPLATES = {
        closeUpdater: 'dialogConfirm', cancelInstallation: 'dialogConfirm', cancelUpdate: 'dialogConfirm',
        cancelUninstallation: 'dialogConfirm', cancelUpdateOfPrevious: 'dialogConfirm', cancelRepair: 'dialogConfirm',
        reboot: 'dialogConfirmReboot', diskSpace: 'dialogConfirmRetry', busy: 'dialogConfirmRetry',
        compatible: 'dialogConfirmWithContent', uninstall: 'dialogConfirm', offer: 'dialogConfirmOffer'
    };

    // config: S (the kernel's scenario numbers), C (its component numbers), passive (the program's passive run),
    // unattended (the scenarios an unattended run runs), directory (the install folder
    // until the kernel names one); faults: names of old faults to put back, for checking
    // that the explorer finds them (never set by the page).
    function create(config) {
        var S = config.S;
        var rows = detectionRows(S);
        var progress = progressRows(S);
        var rules = closeRules(S);
        var rebootAsked = asksReboot(S);
        var unattended = config.unattended || [];
        // The components of full protection: once a removal has taken one of them away, a
        // later install cannot be a compatible one.
        var C = config.C;
        var fullProtection = [C.OnlineThreatsEngine, C.AntispamEngine, C.FirewallEngine, C.AvcEngine];
        var faults = config.faults || [];

        function fault(name) {
            return faults.indexOf(name) !== -1;
        }

        // Every name the tables report is one of the screen names.
        (function checkNames() {
            var names = [];
            Object.keys(rows).forEach(function (k) { names.push(rows[k].view); });
            Object.keys(progress).forEach(function (kind) {
                Object.keys(progress[kind]).forEach(function (k) {
                    names.push(k === 'other' ? progress[kind][k] : progress[kind][k].view);
                });
            });
            names.forEach(function (name) {
                if (name !== undefined && SCREEN_NAMES.indexOf(name) === -1) {
                    throw new Error('wizard: the screen name ' + name + ' is not in the table');
                }
            });
        }());

        var initial = Object.freeze({
            passive: config.passive === true,
            scenario: LOADING,
            route: null,
            // Each view's build: a channel answer asked for by an earlier build is not used.
            build: 0,
            floating: false,
            // The kernel answer the wizard waits on: 'detection' (after Init or SetScenario)
            // or 'start' (after Start, until the run's StartedSignal or its end).
            awaiting: null,
            // The page's run: idle, starting (Start called), running (its StartedSignal
            // came), ended (its end event came); the outcome only gets worse.
            run: 'idle',
            outcome: null,
            // Each Start of the run, the first and each "Retry": a warning is about one.
            attempt: 0,
            questions: [],
            nextQuestion: 1,
            closing: false,
            closed: false,
            // The welcome view's choices.
            licence: false,
            change: 'repair',
            backButton: false,
            next: null,
            rebootRequired: false,
            incompatibles: false,
            compatible: false,
            // The main button's label is known (the kernel's compatible setting has come).
            labelled: false,
            desktopIcon: true,
            directory: config.directory || '',
            partner: null,
            // The offer view's choices: the offer taken (null until the user chooses) and
            // the partner's homepage with it.
            offer: null,
            homepage: false,
            // The errors view: the kernel's text of an error reported while it shows, and in
            // a passive run the warning that ended the run's start.
            errorText: null,
            warning: null,
            // A passive run shows its result (or a screen it does not run) until the timer.
            resultShown: false,
            // The uninstall view's run has reported a component of full protection.
            protectionRemoved: false
        });

        // --- Reading the state (the views draw from these) ---

        function runsUnattended(scenario) {
            return unattended.indexOf(scenario) !== -1;
        }

        // The welcome view's screen: the loading animation, a screen name of the detection
        // rows, or null.
        function welcomeScreen(state, withFloating) {
            var shown = state.scenario;
            if ((withFloating && state.floating) || (state.passive && runsUnattended(shown))) {
                shown = LOADING;
            }
            if (shown === LOADING) {
                return 'loading';
            }
            return has(rows, shown) && rows[shown].screen || null;
        }

        // The step a question is about: the view, and on the welcome view its screen.
        function stepOf(state) {
            return state.route === WELCOME ? WELCOME + ':' + welcomeScreen(state, false) : state.route;
        }

        function live(state) {
            return state.run === 'starting' || state.run === 'running';
        }

        // From the StartedSignal of the page's own run until that run's end event.
        function kernelRunning(state) {
            return fault('kernel-running') ? state.kernelFlag === true : state.run === 'running';
        }

        function failed(state) {
            return state.outcome === 'interrupted' || state.outcome === 'error';
        }

        function progressRow(state) {
            var kind = PROGRESS[state.route];
            return kind && typeof state.scenario === 'number' && has(progress[kind], state.scenario)
                ? progress[kind][state.scenario] : null;
        }

        // A scenario that one of the progress views runs (the result views show it).
        function served(scenario) {
            return Object.keys(progress).some(function (kind) {
                return typeof scenario === 'number' && has(progress[kind], scenario);
            });
        }

        function ruleIndex(state) {
            var run = {
                failed: failed(state),
                completed: state.outcome === 'complete',
                started: kernelRunning(state),
                always: true
            };
            for (var i = 0; i < rules.length; i += 1) {
                var rule = rules[i];
                if ((rule.scenarios === ANY || rule.scenarios.indexOf(state.scenario) !== -1) && run[rule.run]) {
                    return i;
                }
            }
            return rules.length - 1;
        }

        // Whether a user action can be taken: its control is there and enabled, and no
        // box covers the page.
        function can(state, action) {
            if (state.closed || state.closing) {
                return false;
            }
            if (state.questions.length) {
                return false;
            }
            var screen = state.route === WELCOME ? welcomeScreen(state, true) : null;
            var waiting = state.awaiting === 'detection' && !fault('answer-twice');
            var passive = state.passive;
            switch (action) {
            case 'licence': case 'compatible': case 'desktopIcon': case 'browse': case 'license':
                return screen === 'install' && !passive && (action !== 'compatible' || !state.incompatibles);
            case 'next':
                if (screen === 'install') {
                    return state.licence && state.next !== null;
                }
                return (screen === 'previous' || screen === 'corrupted' || screen === 'uninstall') && !waiting && !passive;
            case 'closeUpdater':
                return (screen === 'previous' || screen === 'uninstall' || screen === 'change') && !passive;
            case 'cancelInstallation':
                return screen === 'corrupted' && !passive;
            case 'back':
                return screen === 'uninstall' && state.backButton && !waiting && !passive;
            case 'choose':
                return screen === 'change' && !passive;
            case 'changeNext':
                return screen === 'change' && !waiting && !passive;
            case 'closeRebootScreen':
                return screen === 'reboot' && !passive;
            case 'rebootNow':
                return screen === 'reboot' && state.rebootRequired && !passive;
            case 'close':
                return screen === 'latest' && !passive;
            case 'offerChoose': case 'offerBack': case 'offerTerms': case 'offerPrivacy':
                return state.route === OFFERS;
            case 'offerHomepage':
                return state.route === OFFERS && state.offer === true;
            case 'offerContinue':
                return state.route === OFFERS && state.offer !== null;
            case 'protectionCancel': case 'protectionSkip': case 'protectionNext':
                return state.route === PROTECTION && state.scenario === S.Uninstall;
            case 'progressCancel':
                return progressRow(state) !== null;
            case 'completeClose':
                return state.route === COMPLETE && served(state.scenario);
            case 'restart':
                return state.route === COMPLETE && served(state.scenario) && !passive && state.rebootRequired
                    && state.scenario !== S.Repair;
            case 'tellUs':
                return state.route === INTERRUPTED && (state.scenario === S.Install || state.scenario === S.Update);
            case 'resultClose':
                return state.route === ERRORS
                    || (state.route === INTERRUPTED && served(state.scenario) && state.scenario !== S.Corrupted);
            }
            return false;
        }

        // --- The transition ---

        // The state holds flat values and the flat records of its questions.
        function copy(previous) {
            var state = {};
            Object.keys(previous).forEach(function (k) { state[k] = previous[k]; });
            state.questions = previous.questions.map(function (question) {
                var q = {};
                Object.keys(question).forEach(function (k) { q[k] = question[k]; });
                return q;
            });
            return state;
        }

        function step(previous, input) {
            var state = copy(previous);
            var effects = [];
            if (state.closed) {
                return { state: previous, effects: effects };
            }

            function call(method, args, answer) {
                var effect = { call: 'kernel', method: method, args: args || [] };
                if (answer) {
                    effect.answer = answer;
                    effect.build = state.build;
                }
                effects.push(effect);
            }

            function close() {
                state.closing = true;
            }

            function setView(name) {
                call('SetView', [name]);
            }

            function open(kind, text, extra) {
                var question = { id: state.nextQuestion, kind: kind, text: text, template: TEMPLATES[text] };
                Object.keys(extra || {}).forEach(function (k) { question[k] = extra[k]; });
                state.nextQuestion += 1;
                state.questions.push(question);
                effects.push({ open: question });
                return question;
            }

            function dismiss(question) {
                var at = state.questions.indexOf(question);
                if (at !== -1) {
                    state.questions.splice(at, 1);
                    effects.push({ dismiss: question.id });
                }
            }

            function find(id) {
                for (var i = 0; i < state.questions.length; i += 1) {
                    if (state.questions[i].id === id) {
                        return state.questions[i];
                    }
                }
                return null;
            }

            function startResultTimer() {
                if (state.passive) {
                    state.resultShown = true;
                    effects.push({ timer: 'passiveResult' });
                }
            }

            function sendRunOptions() {
                call('SetRebootRequired', [false]);
                call('SetRunDesktop', [true]);
                call('SetEnableWindowsDefender', [false]);
                call('SetEnableWindowsFirewall', [false]);
            }

            function startRun() {
                state.attempt += 1;
                state.awaiting = 'start';
                call('Start');
            }

            // The route and what its view does when it is built.
            function go(route) {
                state.route = route;
                state.build += 1;
                effects.push({ route: route });
                enter(route);
            }

            function enter(route) {
                if (route === WELCOME) {
                    state.floating = false;
                    state.licence = false;
                    state.change = 'repair';
                    state.backButton = false;
                    state.next = null;
                    state.rebootRequired = false;
                    state.incompatibles = false;
                    state.compatible = false;
                    state.labelled = false;
                    state.desktopIcon = true;
                    state.directory = config.directory || '';
                    call('GetInstallDirectory', [], 'directory');
                    if (state.scenario === S.Install) {
                        // Back from the offer: the install screen from the kernel's settings.
                        call('RebootRequired', [], 'rebootRequired');
                        setView('License');
                        call('IsTsOfferAvailable', [], 'offerAvailable');
                        call('GetCompatibleInstall', [], 'compatibleNow');
                        call('GetCreateDesktopShortcut', [], 'desktopIconNow');
                        sendRunOptions();
                    } else {
                        state.awaiting = 'detection';
                        call('Init');
                    }
                } else if (PROGRESS[route]) {
                    var kind = PROGRESS[route];
                    state.protectionRemoved = false;
                    var row = progressRow(state);
                    if (row) {
                        if (row.view) {
                            setView(row.view);
                        }
                        if (state.run === 'idle' && state.outcome === null) {
                            state.run = 'starting';
                            startRun();
                        }
                    } else if (progress[kind].other) {
                        setView(progress[kind].other);
                    }
                } else if (route === COMPLETE) {
                    state.rebootRequired = false;
                    if (rebootAsked.indexOf(state.scenario) !== -1) {
                        call('RebootRequired', [], 'rebootRequired');
                    }
                    startResultTimer();
                } else if (route === ERRORS) {
                    state.errorText = null;
                    if (state.scenario === S.VeltrionDetected) {
                        setView('VeltrionDetected');
                    } else if (state.scenario === S.AlreadyStarted) {
                        setView('AlreadyStarted');
                    }
                    startResultTimer();
                } else if (route === INTERRUPTED) {
                    startResultTimer();
                } else if (route === OFFERS) {
                    state.offer = null;
                    state.homepage = false;
                    setView('Tessa');
                    call('GetTsOfferHomepageAndSearch', [], 'partner');
                }
            }

            function detected(value) {
                var scenario = typeof value === 'number' && has(rows, value) ? value : S.Unknown;
                var row = rows[scenario];
                state.awaiting = null;
                // The detected scenario's screen shows, whatever the loading animation before.
                state.floating = false;
                state.scenario = scenario;
                call('RebootRequired', [], 'rebootRequired');
                if (row.view) {
                    setView(row.view);
                }
                if (state.passive) {
                    if (scenario === S.Install) {
                        call('IsTsOfferAvailable', [], 'offerAvailablePassive');
                    } else if (runsUnattended(scenario)) {
                        go(row.runs);
                    } else if (!row.screen) {
                        go(ERRORS);
                    } else {
                        startResultTimer();
                    }
                } else if (scenario === S.Install) {
                    // The settings go out before the answers come back; the channel keeps the
                    // order, so the kernel ends with the compatible setting of the answer.
                    call('IsTsOfferAvailable', [], 'offerAvailable');
                    call('IncompatiblesDetected', [], 'incompatibles');
                    call('SetInstallDirectory', [state.directory]);
                    state.compatible = false;
                    call('SetCompatibleInstall', [false]);
                    state.desktopIcon = true;
                    call('SetCreateDesktopShortcut', [true]);
                    sendRunOptions();
                } else if (row.screen) {
                    if (row.next) {
                        state.next = row.next;
                    }
                } else {
                    go(row.runs || ERRORS);
                }
            }

            // An end event: heard when it is graver than the outcome so far (a Complete
            // only for the page's own run); it ends the run.
            function ended(kind) {
                var gravity = END.indexOf(kind);
                var current = END.indexOf(state.outcome);
                if (kind === 'complete' && !live(state)) {
                    return false;
                }
                if (gravity < current || (gravity === current && kind !== 'error')) {
                    return false;
                }
                state.outcome = kind;
                if (live(state)) {
                    state.run = 'ended';
                }
                if (state.awaiting === 'start') {
                    state.awaiting = null;
                }
                return true;
            }

            // The effect of a question's answer; `yes` false: the negative answer.
            function answered(question, yes) {
                dismiss(question);
                switch (question.kind) {
                case 'close':
                    if (!yes) {
                        return;
                    }
                    if (question.yes === 'reboot') {
                        call('SetRebootRequired', [true]);
                        close();
                    } else if (question.yes === 'interrupt') {
                        call('Interrupt');
                    } else if (question.yes === 'interruptOrClose' && kernelRunning(state)) {
                        call('Interrupt');
                    } else {
                        close();
                    }
                    return;
                case 'step':
                    if (yes) {
                        close();
                    }
                    return;
                case 'reboot':
                    if (yes) {
                        call('SetRebootRequired', [true]);
                        close();
                    }
                    return;
                case 'run':
                    if (yes) {
                        call('Interrupt');
                    }
                    return;
                case 'warning':
                    if (yes) {
                        startRun();
                    } else if (question.text === 'diskSpace') {
                        close();
                    } else {
                        call('Interrupt');
                    }
                    return;
                case 'compatible':
                    state.compatible = yes;
                    call('SetCompatibleInstall', [yes]);
                    return;
                case 'uninstall':
                    if (yes) {
                        call('SetEnableWindowsDefender', [question.defender]);
                        call('SetEnableWindowsFirewall', [question.firewall]);
                        go(UNINSTALL);
                    }
                    return;
                case 'offer':
                    if (yes) {
                        call('ChangeTsOfferHomepageAndSearch', [true]);
                        call('SkipTsOffer', [false]);
                        go(INSTALL);
                    }
                    return;
                }
            }

            // Every open box ends with its negative answer, in opening order.
            function answerAllNo() {
                state.questions.slice().forEach(function (question) {
                    answered(question, false);
                });
            }

            // A close request decided by the rules, as when it comes and again whenever
            // the state it was decided in ends.
            function decideClose(existing) {
                var index = ruleIndex(state);
                var does = rules[index].does;
                if (does === CLOSE) {
                    if (existing) {
                        dismiss(existing);
                    }
                    close();
                    return;
                }
                var text = does === REBOOT ? 'reboot' : does.ask;
                var yes = does === REBOOT ? 'reboot' : does.yes;
                if (existing && existing.text === text && existing.yes === yes) {
                    existing.rule = index;
                    return;
                }
                if (existing) {
                    dismiss(existing);
                }
                open('close', text, { rule: index, yes: yes });
            }

            function closeRequest() {
                if (state.passive) {
                    answerAllNo();
                    if (live(state) && !state.resultShown && progressRow(state)) {
                        open('run', progressRow(state).cancel, { attempt: state.attempt });
                    } else {
                        close();
                    }
                    return;
                }
                if (rules[ruleIndex(state)].does === CLOSE) {
                    close();
                    return;
                }
                answerAllNo();
                if (!state.closing) {
                    decideClose(null);
                }
            }

            function warning(text) {
                if (state.outcome !== null) {
                    return;
                }
                // Only a Start the page made can be refused.
                if (!live(state) && !fault('warning-before-start')) {
                    return;
                }
                if (state.passive) {
                    // The refused start ends the run, as it ends an unattended one.
                    if (!state.resultShown) {
                        state.warning = text;
                        ended('error');
                        go(ERRORS);
                    }
                    return;
                }
                if (state.questions.some(function (q) { return q.kind === 'warning' && q.text === text; })) {
                    return;
                }
                open('warning', text, { attempt: state.attempt });
            }

            // A question belongs to the state it was asked in: once that has ended it
            // closes, or a close request's is decided again.
            function settleQuestions() {
                var here = stepOf(state);
                state.questions.slice().forEach(function (question) {
                    if (state.closing || find(question.id) === null) {
                        return;
                    }
                    switch (question.kind) {
                    case 'close':
                        if (question.rule !== ruleIndex(state) && !fault('close-question-outlives')) {
                            decideClose(question);
                        }
                        return;
                    case 'run':
                        if (!live(state)) {
                            dismiss(question);
                        }
                        return;
                    case 'warning':
                        if ((!live(state) && !fault('warning-before-start'))
                            || (question.attempt !== state.attempt && !fault('warning-retried-twice'))) {
                            dismiss(question);
                        }
                        return;
                    case 'step':
                        // The step's "Cancel" asked to close the window: asked again under
                        // the close-request rules of what the wizard shows now.
                        if (question.step !== here && !fault('step-question-carried')) {
                            dismiss(question);
                            decideClose(null);
                        }
                        return;
                    default:
                        if (question.step !== here) {
                            dismiss(question);
                        }
                    }
                });
            }

            function act() {
                var type = input.type;
                switch (type) {
                // The page's address: the start (the default route), or a view opened from
                // outside the wizard (the page tests' shortcut, with its scenario).
                case 'route':
                    if (typeof input.scenario === 'number') {
                        state.scenario = input.scenario;
                    }
                    state.route = input.path;
                    state.build += 1;
                    enter(input.path);
                    return;
                // The scenario set from outside the wizard (the page tests' shortcut).
                case 'scenario':
                    state.scenario = input.value;
                    return;
                // The page's run marked as started from outside the wizard (ditto).
                case 'runStarted':
                    if (state.run === 'idle' && state.outcome === null) {
                        state.run = 'starting';
                        state.attempt += 1;
                    }
                    return;

                // Kernel events.
                case 'detected':
                    // Only while no run has started, and in a passive run only until its
                    // result shows (the window is closing then).
                    if (state.route === WELCOME && state.run === 'idle' && state.outcome === null && !state.resultShown) {
                        detected(input.value);
                    }
                    return;
                case 'floating':
                    state.floating = !!input.value;
                    return;
                case 'component':
                    // A removal keeps the kernel's compatible setting on until it reports a
                    // component of full protection.
                    if (PROGRESS[state.route] === 'uninstall') {
                        if (fullProtection.indexOf(input.value) !== -1) {
                            state.protectionRemoved = true;
                        }
                        call('SetCompatibleInstall', [!state.protectionRemoved]);
                    }
                    return;
                case 'started':
                    if (fault('kernel-running')) {
                        state.kernelFlag = true;
                    }
                    if (state.run === 'starting') {
                        state.run = 'running';
                        state.awaiting = null;
                    }
                    return;
                case 'complete':
                    if (ended('complete')) {
                        if (fault('kernel-running')) {
                            state.kernelFlag = false;
                        }
                        // The run's own view leads on (a run is only started from it).
                        if (state.route === INSTALL && state.scenario === S.Install) {
                            setView('InstallComplete');
                        }
                        if (PROGRESS[state.route]) {
                            go(COMPLETE);
                        }
                    }
                    return;
                case 'interrupted':
                    if (ended('interrupted')) {
                        setView('InstallInterrupted');
                        go(INTERRUPTED);
                    }
                    return;
                case 'error':
                    if (ended('error')) {
                        if (state.route === ERRORS) {
                            state.errorText = input.text === null || input.text === undefined ? '' : String(input.text);
                        } else {
                            go(ERRORS);
                        }
                    }
                    return;
                case 'diskSpace':
                case 'busy':
                    warning(type);
                    return;
                case 'closeRequest':
                    closeRequest();
                    return;
                case 'timer':
                    if (input.name === 'passiveResult' && state.resultShown) {
                        close();
                    }
                    return;

                // Channel answers, for the view build that asked.
                case 'answer':
                    if (input.build === state.build) {
                        answer(input.name, input.value);
                    }
                    return;

                // Dialog answers.
                case 'reply':
                    var question = find(input.id);
                    if (question) {
                        answered(question, input.yes === true);
                    }
                    return;
                case 'later':
                    // "Reboot Later" and the reboot box's close mark: closed without a restart.
                    var box = find(input.id);
                    if (box) {
                        dismiss(box);
                        close();
                    }
                    return;
                }
                if (!can(state, type)) {
                    return;
                }
                user(type);
            }

            function answer(name, value) {
                switch (name) {
                case 'directory':
                    state.directory = value;
                    return;
                case 'rebootRequired':
                    state.rebootRequired = !!value;
                    return;
                case 'offerAvailable':
                    state.next = value ? OFFERS : INSTALL;
                    return;
                case 'offerAvailablePassive':
                    if (value) {
                        call('SkipTsOffer', [true]);
                    }
                    go(INSTALL);
                    return;
                case 'incompatibles':
                    state.incompatibles = !!value;
                    state.compatible = !!value;
                    state.labelled = true;
                    call('SetCompatibleInstall', [!!value]);
                    return;
                case 'compatibleNow':
                    state.compatible = !!value;
                    state.labelled = true;
                    return;
                case 'desktopIconNow':
                    state.desktopIcon = !!value;
                    return;
                case 'partner':
                    state.partner = { value: value };
                    return;
                case 'folder':
                    if (value) {
                        state.directory = installFolderIn(String(value));
                        call('SetInstallDirectory', [state.directory]);
                    }
                    return;
                }
            }

            function user(type) {
                switch (type) {
                case 'next':
                    go(state.next);
                    return;
                case 'licence':
                    state.licence = !!input.value;
                    return;
                case 'compatible':
                    state.compatible = false;
                    state.labelled = true;
                    if (input.value) {
                        open('compatible', 'compatible', { step: stepOf(state) });
                    } else {
                        call('SetCompatibleInstall', [false]);
                    }
                    return;
                case 'desktopIcon':
                    state.desktopIcon = !!input.value;
                    call('SetCreateDesktopShortcut', [state.desktopIcon]);
                    return;
                case 'browse':
                    effects.push({ call: 'uiExtensions', method: 'ShowChooseFolderDialog', args: [false, false],
                        answer: 'folder', build: state.build });
                    return;
                case 'license':
                    call('ExecUrl', [LINK.license]);
                    return;
                case 'close':
                    close();
                    return;
                case 'closeUpdater':
                    open('step', 'closeUpdater', { step: stepOf(state) });
                    return;
                case 'cancelInstallation':
                    open('step', 'cancelInstallation', { step: stepOf(state) });
                    return;
                case 'rebootNow':
                case 'restart':
                    call('SetRebootRequired', [true]);
                    close();
                    return;
                case 'closeRebootScreen':
                case 'completeClose':
                    if (state.rebootRequired && state.scenario !== S.Repair && !state.passive) {
                        open('reboot', 'reboot', { step: stepOf(state) });
                    } else {
                        close();
                    }
                    return;
                case 'back':
                    state.awaiting = 'detection';
                    call('SetScenario', [S.Change]);
                    return;
                case 'choose':
                    state.change = input.value === 'remove' ? 'remove' : 'repair';
                    return;
                case 'changeNext':
                    state.awaiting = 'detection';
                    if (state.change === 'remove') {
                        state.backButton = true;
                        call('SetScenario', [S.Uninstall]);
                    } else {
                        call('SetScenario', [S.Repair]);
                    }
                    return;
                case 'offerChoose':
                    // Taking the offer ticks the homepage, declining it clears it.
                    state.offer = !!input.value;
                    state.homepage = state.offer;
                    return;
                case 'offerHomepage':
                    state.homepage = !!input.value;
                    return;
                case 'offerContinue':
                    if (state.offer && state.homepage) {
                        open('offer', 'offer', { step: stepOf(state) });
                        return;
                    }
                    call('SkipTsOffer', [!state.offer]);
                    go(INSTALL);
                    return;
                case 'offerBack':
                    go(WELCOME);
                    return;
                case 'offerTerms':
                    call('ExecUrl', [LINK.offerTerms]);
                    return;
                case 'offerPrivacy':
                    call('ExecUrl', [LINK.offerPrivacy]);
                    return;
                case 'protectionCancel':
                    open('step', 'closeUpdater', { step: stepOf(state) });
                    return;
                case 'protectionSkip':
                    call('SetEnableWindowsDefender', [false]);
                    call('SetEnableWindowsFirewall', [false]);
                    go(UNINSTALL);
                    return;
                case 'protectionNext':
                    open('uninstall', 'uninstall', { step: stepOf(state), defender: !!input.defender, firewall: !!input.firewall });
                    return;
                case 'progressCancel':
                    open('run', progressRow(state).cancel, { attempt: state.attempt });
                    return;
                case 'tellUs':
                    call('ExecUrl', [LINK.feedback]);
                    return;
                case 'resultClose':
                    close();
                    return;
                }
            }

            act();
            settleQuestions();
            if (state.closing) {
                state.closed = true;
                effects.push({ call: 'windowHelpers', method: 'Close', args: [] });
            }
            return { state: Object.freeze(state), effects: effects };
        }

        // Joins the product's folder to a folder the user chose. Windows paths (a drive
        // letter or a backslash) are joined with backslashes, this platform's own with "/".
        function installFolderIn(folder) {
            var windows = /^[A-Za-z]:/.test(folder) || folder.indexOf('\\') !== -1;
            var separator = windows ? '\\' : '/';
            var product = windows ? 'korvane\\korvane antivirus' : 'korvane/korvane antivirus';
            var joint = folder.charAt(folder.length - 1) === separator ? '' : separator;
            return folder + joint + product;
        }

        return Object.freeze({
            initial: initial,
            step: step,
            can: can,
            welcomeScreen: welcomeScreen,
            stepOf: stepOf,
            live: live,
            kernelRunning: kernelRunning,
            ruleIndex: ruleIndex,
            rules: rules,
            rows: rows,
            progress: progress
        });
    }

    return Object.freeze({
        create: create,
        LOADING: LOADING,
        SCREEN_NAMES: SCREEN_NAMES,
        TEMPLATES: TEMPLATES
    });
}));
