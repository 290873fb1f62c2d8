#pragma once

// While the kernel runs a scenario, the system is told why the session should wait for
// the program: Windows shows the text to whoever logs off, restarts or shuts down
// meanwhile, while the program interrupts the kernel and lets it roll back.
namespace KorvaneCommon
{
namespace RunInProgress
{
constexpr const wchar_t* kShutdownBlockReason = L"Korvane Antivirus setup is running. Please wait until it has stopped.";

// Called when a run starts and when it has ended (either may come more than once).
void Began();
void Ended();

// Tells the system of the run for as long as it lives.
class Scope
{
public:
    Scope() { Began(); }
    ~Scope() { Ended(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
}
}
