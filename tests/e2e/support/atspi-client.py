#!/usr/bin/python3
# A screen reader's view of one program: reads its accessibility tree through AT-SPI with
# pyatspi, Debian's client library, and records the events an assistive technology hears.
#
#   atspi-client.py PID
#
# Reads one command a line on standard input and answers each with one JSON line:
#   tree     the program's tree: {role, name, description, states, value, children}
#   events   the events heard since the last "events", then forgets them
#   focus    the object that gained the focus last, as a screen reader follows it:
#            {count, role, name, ancestors: the roles above it}
# The bus is the one in AT_SPI_BUS_ADDRESS (or the display's), as for any client.
import json
import sys

import pyatspi
from gi.repository import Atspi, GLib

# A web engine on a busy machine may take seconds to answer: wait for it as a screen
# reader would rather than call it hung.
Atspi.set_timeout(30000, 60000)

pid = int(sys.argv[1])
heard = []
focus = {'count': 0}

# What a screen reader listens to for what it says unasked: text appearing in a live
# region, values changing, the focus moving, and the page's own announcements.
EVENTS = (
    'object:text-changed:insert',
    'object:property-change:accessible-value',
    'object:state-changed:focused',
    'object:announcement',
)


def attributes(acc):
    try:
        return dict(item.split(':', 1) for item in acc.getAttributes() if ':' in item)
    except Exception:
        return {}


def ancestors(acc):
    roles = []
    acc = acc.parent
    while acc is not None and acc.getRoleName() != 'application':
        roles.append(acc.getRoleName())
        acc = acc.parent
    return roles


def on_event(event):
    try:
        source = event.source
        if source is None or source.get_process_id() != pid:
            return
        if event.type.startswith('object:state-changed:focused') and event.detail1 == 1:
            focus.update(count=focus['count'] + 1, role=source.getRoleName(), name=source.name,
                         ancestors=ancestors(source))
        attrs = attributes(source)
        heard.append({
            'type': event.type,
            'detail1': event.detail1,
            'data': event.any_data if isinstance(event.any_data, (str, int, float, bool)) else None,
            'role': source.getRoleName(),
            'name': source.name,
            'live': attrs.get('container-live') or attrs.get('live') or '',
        })
    except Exception as error:  # an object gone before it was read
        heard.append({'type': event.type, 'error': str(error)})


def node(acc, depth):
    states = acc.getState()
    item = {
        'role': acc.getRoleName(),
        'name': acc.name or '',
        'description': acc.description or '',
        'states': sorted(pyatspi.stateToString(s) for s in states.getStates()),
        'attributes': attributes(acc),
    }
    try:
        item['value'] = acc.queryValue().currentValue
    except NotImplementedError:
        pass
    if depth < 60:
        item['children'] = []
        for child in acc:
            if child is None:
                continue
            try:
                item['children'].append(node(child, depth + 1))
            except Exception:  # gone while the page changes: a later look reads it
                item['children'].append({'role': 'gone', 'name': '', 'description': '', 'states': [],
                                         'attributes': {}, 'children': []})
    return item


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def answer(line):
    command = line.strip()
    if command == 'tree':
        app = application()
        for attempt in range(3):
            try:
                return {'tree': node(app, 0) if app is not None else None}
            except Exception:
                if attempt == 2:
                    raise
    if command == 'focus':
        return {'focus': dict(focus)}
    if command == 'events':
        said = list(heard)
        heard.clear()
        return {'events': said}
    return {'error': 'unknown command ' + command}


def on_input(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        reply = answer(line)
    except Exception as error:
        reply = {'error': '%s: %s' % (type(error).__name__, error)}
    sys.stdout.write(json.dumps(reply) + '\n')
    sys.stdout.flush()
    return True


pyatspi.Registry.registerEventListener(on_event, *EVENTS)
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
sys.stdout.write(json.dumps({'ready': True}) + '\n')
sys.stdout.flush()
pyatspi.Registry.start()
