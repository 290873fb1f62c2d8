#pragma once

class QByteArray;

namespace Platform
{
// Takes the system's messages of the end of the session away from Qt's own windows, whose
// handling would close the window when the session is only asked about (and end the event
// loop under a running kernel when it ends): WM_QUERYENDSESSION is answered yes, with the
// shutdown block reason left in place, and WM_ENDSESSION is left to the program's hidden
// session window, which ends the run. True when the message was taken, with `result` its
// answer. Here, where the session's end comes as a signal, nothing is taken.
bool TakeSessionMessage(const QByteArray& eventType, void* message, long* result);
}
