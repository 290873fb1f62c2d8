// The first screen drawn before the framework has started. The page's scripts take most
// of the start-up (the framework parses, compiles its templates and runs its first
// digests), while the first screen itself is a few dozen elements. So the page draws the
// header and the welcome view from their own templates with this small renderer, as soon
// as the wizard's machine (core/wizard-driver.js) knows the screen and the person's
// language is in place, and the window shows them; the framework then starts behind
// them and its own screen takes their place in one frame (core/first-screen.js), with any
// click, choice or focus taken meanwhile carried over. A screen reader and the keyboard's
// Tab meet the framework's screen only.
//
// The renderer knows the few directives these two templates use: ng-if, ng-show,
// ng-class, ng-disabled, ng-src, ng-model, ng-options of the form `row.a as row.b for row
// in list`, translate (the element's text and the translate filter) and {{ }} in texts and
// attributes. Expressions are the framework's small subset the templates use: paths,
// string and number literals, !, ===, !==, &&, ||, ?:, an object of classes, and the
// translate filter. A template that uses anything else is not drawn early (the framework
// draws it as before); the page tests compare both drawings of every first screen in
// every language.
var FirstDraw = (function () {
    'use strict';

    // --- Expressions ---

    function Unsupported(what) {
        this.message = 'not drawn early: ' + what;
    }

    function tokenize(text) {
        var tokens = [];
        var i = 0;
        while (i < text.length) {
            var c = text[i];
            if (/\s/.test(c)) {
                i += 1;
                continue;
            }
            var rest = text.slice(i);
            var m = /^(===|!==|&&|\|\||[!?:(){},.|])/.exec(rest);
            if (m) {
                tokens.push({ op: m[1] });
                i += m[1].length;
                continue;
            }
            m = /^'([^'\\]*)'|^"([^"\\]*)"/.exec(rest);
            if (m) {
                tokens.push({ value: m[1] !== undefined ? m[1] : m[2] });
                i += m[0].length;
                continue;
            }
            m = /^\d+(\.\d+)?/.exec(rest);
            if (m) {
                tokens.push({ value: Number(m[0]) });
                i += m[0].length;
                continue;
            }
            m = /^[$A-Za-z_][$\w]*/.exec(rest);
            if (m) {
                tokens.push({ name: m[0] });
                i += m[0].length;
                continue;
            }
            throw new Unsupported(text);
        }
        return tokens;
    }

    // Evaluates an expression against names (an object of the names it may read) and t, the
    // translation of a text.
    function evaluate(text, names, t) {
        var tokens = tokenize(text);
        var at = 0;

        function peek(op) {
            return tokens[at] && tokens[at].op === op;
        }
        function take(op) {
            if (!peek(op)) {
                throw new Unsupported(text);
            }
            at += 1;
        }

        function filtered() {
            var value = conditional();
            while (peek('|')) {
                take('|');
                var filter = tokens[at];
                if (!filter || filter.name !== 'translate') {
                    throw new Unsupported(text);
                }
                at += 1;
                value = typeof value === 'string' ? t(value) : value;
            }
            return value;
        }
        function conditional() {
            var test = or();
            if (!peek('?')) {
                return test;
            }
            take('?');
            var yes = conditional();
            take(':');
            var no = conditional();
            return test ? yes : no;
        }
        function or() {
            var value = and();
            while (peek('||')) {
                take('||');
                var right = and();
                value = value || right;
            }
            return value;
        }
        function and() {
            var value = equality();
            while (peek('&&')) {
                take('&&');
                var right = equality();
                value = value && right;
            }
            return value;
        }
        function equality() {
            var value = unary();
            while (peek('===') || peek('!==')) {
                var same = peek('===');
                at += 1;
                var right = unary();
                value = same ? value === right : value !== right;
            }
            return value;
        }
        function unary() {
            if (peek('!')) {
                take('!');
                return !unary();
            }
            return primary();
        }
        function primary() {
            var token = tokens[at];
            if (!token) {
                throw new Unsupported(text);
            }
            if (peek('(')) {
                take('(');
                var inner = filtered();
                take(')');
                return inner;
            }
            if (peek('{')) {
                return object();
            }
            at += 1;
            if (Object.prototype.hasOwnProperty.call(token, 'value')) {
                return token.value;
            }
            if (!token.name) {
                throw new Unsupported(text);
            }
            var literals = { 'true': true, 'false': false, 'null': null, 'undefined': undefined };
            if (Object.prototype.hasOwnProperty.call(literals, token.name)) {
                return literals[token.name];
            }
            var value = names[token.name];
            while (peek('.')) {
                take('.');
                var member = tokens[at];
                if (!member || !member.name) {
                    throw new Unsupported(text);
                }
                at += 1;
                value = value === null || value === undefined ? undefined : value[member.name];
            }
            return value;
        }
        function object() {
            var result = {};
            take('{');
            while (!peek('}')) {
                var key = tokens[at];
                at += 1;
                var name = key && (key.name || key.value);
                if (name === undefined) {
                    throw new Unsupported(text);
                }
                take(':');
                result[name] = filtered();
                if (peek(',')) {
                    take(',');
                }
            }
            take('}');
            return result;
        }

        var value = filtered();
        if (at !== tokens.length) {
            throw new Unsupported(text);
        }
        return value;
    }

    // A text or attribute with {{ }} in it.
    function interpolate(text, names, t) {
        return text.replace(/\{\{([^}]*)\}\}/g, function (whole, expression) {
            var value = evaluate(expression, names, t);
            return value === null || value === undefined ? '' : String(value);
        });
    }

    // --- Templates ---

    var HANDLED = /^(ng-(if|show|class|disabled|src|model|options)|translate)$/;
    // Attributes that only take the user's actions: the framework's own screen takes them.
    var ACTIONS = /^(ng-(click|change|focus|blur|keydown|mouseenter|mouseleave)|popover-placement)$/;

    // Draws the element (of a template's content) and its children in place, or removes
    // it (ng-if).
    function drawElement(element, names, t) {
        // One look at the attributes: the directives, the texts with {{ }} in them, and
        // what the drawing leaves out.
        var directives = {};
        var interpolated = [];
        var dropped = [];
        var attributes = element.attributes;
        for (var i = 0; i < attributes.length; i += 1) {
            var attr = attributes[i].name;
            if (HANDLED.test(attr)) {
                directives[attr] = attributes[i].value;
                dropped.push(attr);
            } else if (ACTIONS.test(attr)) {
                dropped.push(attr);
            } else if (attr.lastIndexOf('ng-', 0) === 0) {
                throw new Unsupported(attr);
            } else if (attributes[i].value.indexOf('{{') !== -1) {
                interpolated.push(attr);
            }
        }
        if (directives['ng-if'] !== undefined && !evaluate(directives['ng-if'], names, t)) {
            element.parentNode.removeChild(element);
            return;
        }
        if (directives['ng-show'] !== undefined && !evaluate(directives['ng-show'], names, t)) {
            element.classList.add('ng-hide');
        }
        if (directives['ng-class'] !== undefined) {
            var classes = evaluate(directives['ng-class'], names, t);
            for (var name in classes) {
                if (classes[name]) {
                    element.classList.add(name);
                }
            }
        }
        if (directives['ng-disabled'] !== undefined && evaluate(directives['ng-disabled'], names, t)) {
            element.setAttribute('disabled', 'disabled');
        }
        if (directives['ng-src'] !== undefined) {
            element.setAttribute('src', interpolate(directives['ng-src'], names, t));
        }
        interpolated.forEach(function (attr) {
            element.setAttribute(attr, interpolate(element.getAttribute(attr), names, t));
        });
        if (directives['ng-options'] !== undefined) {
            drawOptions(element, directives['ng-options'], names, t);
        }
        if (directives['ng-model'] !== undefined) {
            drawModel(element, evaluate(directives['ng-model'], names, t));
        }
        if (directives.translate !== undefined) {
            // The translation's markup, each of its texts in a span, as the framework
            // compiles it.
            element.innerHTML = t(element.innerHTML.trim());
            Array.prototype.slice.call(element.childNodes).forEach(function (child) {
                if (child.nodeType === 3 && /\S/.test(child.nodeValue)) {
                    var span = element.ownerDocument.createElement('span');
                    span.className = 'ng-scope';
                    element.replaceChild(span, child);
                    span.appendChild(child);
                }
            });
        } else {
            Array.prototype.slice.call(element.childNodes).forEach(function (child) {
                if (child.nodeType === 1) {
                    drawElement(child, names, t);
                } else if (child.nodeType === 3 && /\{\{/.test(child.nodeValue)) {
                    child.nodeValue = interpolate(child.nodeValue, names, t);
                } else if (child.nodeType === 8) {
                    element.removeChild(child);
                }
            });
        }
        dropped.forEach(function (attr) {
            element.removeAttribute(attr);
        });
    }

    // `row.code as row.name for row in $ctrl.languages`
    function drawOptions(select, options, names, t) {
        var m = /^\s*(\w+)\.(\w+)\s+as\s+\1\.(\w+)\s+for\s+\1\s+in\s+(.+)$/.exec(options);
        if (!m) {
            throw new Unsupported('ng-options');
        }
        var rows = evaluate(m[4], names, t) || [];
        rows.forEach(function (row) {
            var option = select.ownerDocument.createElement('option');
            option.value = 'string:' + row[m[2]];
            option.label = row[m[3]];
            option.textContent = row[m[3]];
            option.setAttribute('data-value', row[m[2]]);
            select.appendChild(option);
        });
    }

    function drawModel(element, value) {
        var type = (element.getAttribute('type') || '').toLowerCase();
        if (element.tagName === 'SELECT') {
            Array.prototype.forEach.call(element.options, function (option) {
                if (option.getAttribute('data-value') === String(value)) {
                    option.setAttribute('selected', 'selected');
                }
                option.removeAttribute('data-value');
            });
        } else if (type === 'checkbox') {
            if (value) {
                element.setAttribute('checked', 'checked');
            }
        } else if (type === 'radio') {
            if (element.getAttribute('value') === value) {
                element.setAttribute('checked', 'checked');
            }
        } else {
            element.setAttribute('value', value === null || value === undefined ? '' : String(value));
        }
    }

    // The template's markup drawn for names; a fragment, or null when the template uses
    // what this renderer does not know.
    function draw(markup, names, t) {
        return fill(parse(markup), names, t);
    }

    // A template's markup as elements not yet drawn (they load nothing).
    function parse(markup) {
        var holder = document.createElement('template');
        holder.innerHTML = markup;
        return holder.content;
    }

    // The parsed template drawn for names (it is used up), or null.
    function fill(content, names, t) {
        try {
            Array.prototype.slice.call(content.childNodes).forEach(function (child) {
                if (child.nodeType === 1) {
                    drawElement(child, names, t);
                } else if (child.nodeType === 8) {
                    content.removeChild(child);
                }
            });
        } catch (e) {
            if (e instanceof Unsupported) {
                return null;
            }
            throw e;
        }
        return document.importNode(content, true);
    }

    // --- The first screen ---

    // The names of the window's caption buttons, which a screen reader reads with the page,
    // in the page's language (window_helpers.SetCaptionNames).
    var CAPTION_NAMES = (function (gettext) {
        return Object.freeze([gettext('Minimize'), gettext('Close')]);
    }(function (text) {
        return text;
    }));

    // The translation of a text from a catalog of the framework's form ({code: {text:
    // translation}}); a text without translation shows as it is.
    function translator(catalog, code) {
        var strings = (catalog && catalog[code]) || {};
        return function (text) {
            var found = Object.prototype.hasOwnProperty.call(strings, text) ? strings[text] : null;
            if (Array.isArray(found)) {
                found = found[0];
            }
            return typeof found === 'string' && found !== '' ? found : text;
        };
    }

    // A path of element indices from root to element, to find its twin in another drawing.
    function pathOf(root, element) {
        var path = [];
        while (element && element !== root) {
            var parent = element.parentElement;
            if (!parent) {
                return null;
            }
            path.unshift(Array.prototype.indexOf.call(parent.children, element));
            element = parent;
        }
        return element === root ? path : null;
    }

    function follow(root, path) {
        var element = root;
        for (var i = 0; element && i < path.length; i += 1) {
            element = element.children[path[i]];
        }
        return element || null;
    }

    // Shows the header and the view drawn ({tag, fragment}) in front of the wrapper's
    // (which stays hidden until the framework's own screen is there). Returns the drawing.
    function show(wrapper, header, view) {
        var drawing = wrapper.cloneNode(false);
        [[wrapper.querySelector('.header'), header], [wrapper.querySelector('.view'), view]].forEach(function (part) {
            var box = part[0].cloneNode(false);
            Array.prototype.slice.call(box.attributes).forEach(function (a) {
                if (/^ng-/.test(a.name)) {
                    box.removeAttribute(a.name);
                }
            });
            var host = document.createElement(part[1].tag);
            host.appendChild(part[1].fragment);
            box.appendChild(host);
            drawing.appendChild(box);
        });
        // The framework compiles the whole document: it must leave the drawing alone.
        drawing.setAttribute('ng-non-bindable', '');
        drawing.setAttribute('data-drawn-early', '');
        // A screen reader and the keyboard meet the framework's screen only, so that what
        // they read and where the focus is do not change under them a moment later.
        drawing.setAttribute('aria-hidden', 'true');
        Array.prototype.forEach.call(drawing.querySelectorAll('a, button, input, select, textarea, [tabindex]'),
            function (element) {
                element.setAttribute('tabindex', '-1');
            });
        var clicks = [];
        // A click waits for the framework's screen, where it is made again; until then it
        // changes nothing (a box is not ticked twice, a list does not open).
        // A button pressed on the drawing and let go on the framework's screen is a click
        // there, which the web engine does not make (the press was on another element).
        var pressed = null;
        drawing.addEventListener('click', function (event) {
            event.preventDefault();
            pressed = null;
            var path = pathOf(drawing, event.target);
            if (path) {
                clicks.push(path);
            }
        }, true);
        drawing.addEventListener('mousedown', function (event) {
            pressed = event.button === 0 ? pathOf(drawing, event.target) : null;
            if (event.target.tagName === 'SELECT') {
                event.preventDefault();
            }
        }, true);
        // Tab and Shift+Tab while the drawing shows move the focus on the framework's
        // screen once it is there, as they would have from the start of the page.
        var tabs = 0;
        function tab(event) {
            if (event.key === 'Tab' && drawing.parentNode
                && (document.activeElement === document.body || drawing.contains(document.activeElement))) {
                event.preventDefault();
                tabs += event.shiftKey ? -1 : 1;
            }
        }
        document.addEventListener('keydown', tab, true);
        // A focus given later (by a click or a script) is where they count from.
        drawing.addEventListener('focusin', function () {
            tabs = 0;
        });
        wrapper.style.display = 'none';
        wrapper.parentNode.insertBefore(drawing, wrapper.nextSibling);
        return {
            element: drawing,
            // The framework's screen takes the drawing's place: the clicks taken meanwhile
            // are made again on their twins in it, in their order, a list's choice (made by
            // the keyboard, as its popup does not open) goes to its twin, and so does the
            // focus (given by a click or a script, as the keyboard does not reach it).
            replace: function () {
                if (!drawing.parentNode) {
                    return;
                }
                document.removeEventListener('keydown', tab, true);
                var focused = document.activeElement;
                var focusPath = focused && drawing.contains(focused) ? pathOf(drawing, focused) : null;
                var chosen = [];
                Array.prototype.forEach.call(drawing.querySelectorAll('select'), function (select) {
                    var drawn = select.querySelector('option[selected]');
                    if (!drawn || select.value !== drawn.value) {
                        chosen.push({ path: pathOf(drawing, select), value: select.value });
                    }
                });
                drawing.parentNode.removeChild(drawing);
                wrapper.style.display = '';
                clicks.forEach(function (path) {
                    var target = follow(wrapper, path);
                    if (target && target.click) {
                        target.click();
                    }
                });
                chosen.forEach(function (choice) {
                    var select = follow(wrapper, choice.path);
                    if (select && select.tagName === 'SELECT' && select.value !== choice.value) {
                        select.value = choice.value;
                        select.dispatchEvent(new Event('change', { bubbles: true }));
                    }
                });
                var twin = focusPath && follow(wrapper, focusPath);
                if (twin && twin.focus) {
                    twin.focus();
                }
                if (tabs !== 0) {
                    moveFocus(wrapper, twin || null, tabs);
                }
                var held = pressed && follow(wrapper, pressed);
                if (held) {
                    finishPress(held);
                }
            }
        };
    }

    // Moves the focus by `steps` Tab presses (negative: Shift+Tab) from `from` (null: the
    // start of the page) among the controls the keyboard reaches.
    function moveFocus(root, from, steps) {
        var reachable = Array.prototype.filter.call(
            root.querySelectorAll('a[href], button, input, select, textarea, [tabindex]'), function (element) {
                return element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0;
            });
        if (!reachable.length) {
            return;
        }
        var at = from ? reachable.indexOf(from) : -1;
        var index = at === -1 ? (steps > 0 ? steps - 1 : reachable.length + steps) : at + steps;
        reachable[Math.max(0, Math.min(reachable.length - 1, index))].focus();
    }

    // The press of a button held on the drawing: its release on the twin clicks it, unless
    // the web engine clicks the twin itself.
    function finishPress(twin) {
        var clicked = false;
        function click() {
            clicked = true;
        }
        function release(event) {
            document.removeEventListener('mouseup', release, true);
            if (event.button !== 0 || !twin.contains(event.target)) {
                return;
            }
            twin.addEventListener('click', click, true);
            setTimeout(function () {
                twin.removeEventListener('click', click, true);
                if (!clicked && twin.isConnected) {
                    twin.click();
                }
            }, 0);
        }
        document.addEventListener('mouseup', release, true);
    }

    // The header and the welcome view as the framework draws them for the machine's state
    // in the language code: their templates (KORVANE_TEMPLATES) with the names they read.
    function parts(machine, state, code) {
        var root = { CurrentLanguage: code, GetScenario: state.scenario };
        var model = WelcomeModel.define({}, {
            state: function () {
                return state;
            },
            welcomeScreen: function () {
                return machine.welcomeScreen(state, true);
            },
            rows: machine.rows,
            dispatch: function () {}
        }, function (text) {
            return text;
        });
        model.popover = false;
        return {
            header: {
                tag: 'main-header',
                markup: KORVANE_TEMPLATES['templates/header.template.html'],
                names: { $ctrl: { languages: KORVANE_LANGUAGES, language: { code: code } }, $root: root }
            },
            view: {
                tag: 'detect-welcome',
                markup: KORVANE_TEMPLATES['templates/detect-welcome.template.html'],
                names: { $ctrl: model, $root: root }
            }
        };
    }

    return Object.freeze({
        CAPTION_NAMES: CAPTION_NAMES,
        evaluate: evaluate,
        draw: draw,
        parse: parse,
        fill: fill,
        parts: parts,
        show: show,
        translator: translator
    });
})();
