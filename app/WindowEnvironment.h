#pragma once

#include <vector>

namespace KorvaneUpdater
{
// What the window's Qt and web engine take from the environment and the command line
// before the window exists. Through them a debugging port opens, from which any local
// process drives the page, and plug-ins, a renderer or switches of someone else's choosing
// load into the process. An elevated run takes its environment, and its command line,
// from the unelevated user who started it, so on Windows an elevated run removes these
// variables and gives Qt the program's name alone (the program reads its own switches
// from the system's command line). A run that is not elevated changes nothing, nor does
// the Linux stand-in build, whose end-to-end tests drive the page through the debugging
// port.
namespace WindowEnvironment
{
// The variables an elevated window never takes.
const std::vector<const wchar_t*>& SteeringVariables();

// Before the window library is loaded: the argument vector to hand to Qt (argv itself,
// or `kept`, which must live as long as Qt does), with argc set to match.
char** Prepare(int& argc, char** argv, std::vector<char*>& kept);

namespace Detail
{
// The removal itself, whatever the system: every steering variable gone from the
// environment, Qt's arguments the program's name alone.
char** RemoveSteering(int& argc, char** argv, std::vector<char*>& kept);
}
}
}
