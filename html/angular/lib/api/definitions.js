// Channel start-up. Binds the four objects that the program publishes on the web channel
// to the page's globals of the same names and only then starts the page application: the
// header and the first view call the program as soon as they are built, so the framework
// must never boot before the objects are bound. Whether the window shows an unattended run
// (PASSIVE) comes with the objects (window_helpers.passive), so every view knows the run's
// kind from the start and the page starts without a round trip of its own.
//
// The framework's scripts (the template #framework of index.html) load after the page's
// first requests: on a window of the wizard's start, the page asks for the saved language
// and starts the wizard's machine at once (core/wizard-driver.js), and draws the first
// screen from its templates as soon as the detection and the language's texts are there
// (core/first-draw.js); the window then shows it while the framework loads, which takes
// the page over (KORVANE_EARLY). The framework's scripts load when the first screen is
// drawn, or a moment after the kernel has answered Init without a screen to draw yet (the
// kernel detects later, or the language's texts are not there yet), whichever comes
// first; a passive window, or an address of another view, loads them at once. The document
// is laid out only once there is a screen to show (the class before-first-screen goes when
// the first screen is drawn, or when the framework starts).
(function () {
    'use strict';

    var WELCOME = '/detectWelcome';
    // How long after its answer to Init the page waits for the kernel's detection before it
    // loads the framework without a screen drawn.
    var DETECTION_WAIT_MS = 50;
    // How long the framework waits for the first frame of the drawn screen at most.
    var FRAME_WAIT_MS = 500;

    // The start-up's steps in the page's performance timeline, for the start-up benchmark.
    function mark(name) {
        if (window.performance && window.performance.mark) {
            window.performance.mark(name);
        }
    }

    // What the framework takes over: the wizard's driver (null when the framework starts
    // it), the saved language's answer, the catalogs loaded, and the first screen drawn.
    var early = window.KORVANE_EARLY = {
        driver: null,
        // { id } once LoadLocale has answered; waiting: the callbacks of the answer.
        locale: null,
        localeWaiting: [],
        // code -> a catalog as the framework loads it ({code: {text: translation}}).
        catalogs: {},
        // The first screen drawn before the framework, and whether the window was asked
        // to show.
        drawing: null,
        shown: false,
        // The caption buttons' names sent with the drawing.
        captionNames: null,
        // Whether the framework has taken the driver over: no drawing after that.
        taken: false
    };

    var bound = false;
    var frameworkLoaded = false;
    var frameworkAsked = false;

    function boot() {
        if (!bound || !frameworkLoaded) {
            return;
        }
        var passive = window.window_helpers.passive;
        document.documentElement.classList.remove('before-first-screen');
        angular.bootstrap(document.documentElement, ['KorvaneUpdater', ['$provide', function ($provide) {
            $provide.constant('PASSIVE', passive === true);
            $provide.constant('EARLY', early);
        }]], { strictDi: true });
        mark('framework started');
    }

    // Each script of the framework in its order, each run as a task of its own, so that
    // the channel's answers are taken between them.
    function loadFramework() {
        if (frameworkAsked) {
            return;
        }
        frameworkAsked = true;
        if (!early.shown) {
            // In a task of its own.
            setTimeout(insertFramework, 0);
            return;
        }
        // Once the window shows the drawn screen: its first frame, and the program's work
        // of showing the window, come before the framework's requests and scripts (at the
        // latest after a while, should no frame come).
        var inserted = false;
        function once() {
            if (!inserted) {
                inserted = true;
                insertFramework();
            }
        }
        requestAnimationFrame(function () {
            setTimeout(once, 0);
        });
        setTimeout(once, FRAME_WAIT_MS);
    }

    function insertFramework() {
        var scripts = document.getElementById('framework').content.querySelectorAll('script');
        var last = null;
        Array.prototype.forEach.call(scripts, function (script) {
            var element = document.createElement('script');
            element.src = script.getAttribute('src');
            element.async = false;
            document.body.appendChild(element);
            last = element;
        });
        last.addEventListener('load', function () {
            mark('framework scripts run');
            frameworkLoaded = true;
            boot();
        });
    }

    // The address names the welcome view (or none, which the route table sends there).
    function startsWithWelcome() {
        var hash = window.location.hash.replace(/^#!?/, '');
        return hash === '' || hash === WELCOME;
    }

    function startEarly() {
        var kernel = window.updater_kernel;
        var initAnswered = false;
        var language = null;
        var failed = false;
        // Init's answer (which the machine does not wait for) tells that the kernel has
        // taken it: a detection made inside Init has come before it.
        var calls = Object.create(kernel);
        calls.Init = function () {
            kernel.Init(function () {
                // A kernel that detects on a thread of its own raises the detection just
                // after: its screen is drawn before the framework's scripts take the page.
                setTimeout(function () {
                    initAnswered = true;
                    look();
                }, DETECTION_WAIT_MS);
            });
        };
        var driver = early.driver = WizardDriver.create(WizardDriver.config(false, []), {
            kernel: calls,
            windowHelpers: window.window_helpers,
            uiExtensions: window.ui_extensions
        });

        function look() {
            if (early.drawing || early.taken) {
                return;
            }
            if (language && language.catalog !== undefined && !failed) {
                try {
                    drawFirstScreen(driver, language);
                } catch (e) {
                    // The framework draws the screen as it would have without the drawing.
                    failed = true;
                    window.console.error(e);
                }
            }
            if (early.drawing || initAnswered || failed) {
                loadFramework();
            }
        }

        // The saved language first, as the header asks for it; the framework's header
        // takes this answer.
        kernel.LoadLocale(function (id) {
            early.locale = { id: id };
            early.localeWaiting.splice(0).forEach(function (callback) {
                callback(id);
            });
            var row = null;
            KORVANE_LANGUAGES.forEach(function (r) {
                if (r.id === id) {
                    row = r;
                }
            });
            language = { code: (row || KORVANE_LANGUAGES[0]).code };
            if (language.code === KORVANE_LANGUAGES[0].code) {
                language.catalog = null;
                look();
                return;
            }
            loadCatalog(language.code, function (catalog) {
                language.catalog = catalog;
                if (catalog) {
                    early.catalogs[language.code] = catalog;
                }
                look();
            });
        });
        driver.watch(look);
        driver.dispatch({ type: 'route', path: WELCOME, scenario: WizardMachine.LOADING });
    }

    // The language's catalog, or null when it cannot be read.
    function loadCatalog(code, done) {
        var request = new XMLHttpRequest();
        request.open('GET', 'localization/po/' + code + '/LC_MESSAGES/KorvaneUpdater.json');
        request.responseType = 'json';
        request.onload = function () {
            var ok = (request.status === 200 || request.status === 0) && request.response
                && typeof request.response === 'object';
            done(ok ? request.response : null);
        };
        request.onerror = function () {
            done(null);
        };
        request.send();
    }

    // Once the language's texts are there, and while the kernel detects: the header drawn
    // (it reads only the language) and the welcome view's template parsed, so that little
    // is left to do when the detection comes. Null when nothing can be drawn.
    function prepare(driver, language) {
        if (language.prepared !== undefined) {
            return;
        }
        language.prepared = null;
        if (language.catalog === null && language.code !== KORVANE_LANGUAGES[0].code) {
            return;
        }
        var t = FirstDraw.translator(language.catalog, language.code);
        var parts = FirstDraw.parts(driver.machine, driver.state(), language.code);
        var header = parts.header.markup && parts.view.markup && FirstDraw.draw(parts.header.markup, parts.header.names, t);
        if (header) {
            language.prepared = { t: t, header: header, view: FirstDraw.parse(parts.view.markup) };
        }
    }

    // The header and the welcome view drawn from their templates as the framework would
    // draw them, once the machine is on a screen of the welcome view with every answer it
    // asked for, and the language's texts are there; the window then shows.
    function drawFirstScreen(driver, language) {
        prepare(driver, language);
        var state = driver.state();
        var screen = driver.machine.welcomeScreen(state, true);
        var prepared = language.prepared;
        // The screen as the kernel's answers make it, such as the main button's label.
        if (!prepared || state.route !== WELCOME || !screen || screen === 'loading' || driver.answering()) {
            return;
        }
        language.prepared = null;
        var parts = FirstDraw.parts(driver.machine, state, language.code);
        var view = FirstDraw.fill(prepared.view, parts.view.names, prepared.t);
        if (!view) {
            return;
        }
        // The address names the view shown, as the framework's routes will.
        if (window.location.hash === '') {
            window.history.replaceState(window.history.state, '', '#' + WELCOME);
        }
        early.drawing = FirstDraw.show(document.querySelector('.wrapper'),
            { tag: parts.header.tag, fragment: prepared.header }, { tag: parts.view.tag, fragment: view });
        document.documentElement.lang = language.code;
        early.captionNames = FirstDraw.CAPTION_NAMES.map(prepared.t);
        window.window_helpers.SetCaptionNames.apply(null, early.captionNames);
        mark('catalog in place');
        mark('first screen drawn');
        document.documentElement.classList.remove('before-first-screen');
        early.shown = true;
        window.window_helpers.Show();
    }

    // The channel's handshake goes out first and runs while the page's other scripts
    // before the framework are read; what needs them waits for the document.
    new QWebChannel(qt.webChannelTransport, function (channel) {
        window.updater_kernel = channel.objects.updater_kernel;
        window.window_helpers = channel.objects.window_helpers;
        window.system_helpers = channel.objects.system_helpers;
        window.ui_extensions = channel.objects.ui_extensions;
        mark('channel bound');
        bound = true;

        function start() {
            if (window.window_helpers.passive !== true && startsWithWelcome()) {
                startEarly();
            } else {
                loadFramework();
            }
            boot();
        }
        if (document.readyState === 'loading') {
            document.addEventListener('DOMContentLoaded', start);
        } else {
            start();
        }
    });
})();
