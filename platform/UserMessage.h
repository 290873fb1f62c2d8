#pragma once

#include <string>

// A text for the person who started the program, such as its usage: on standard output
// here, in a message box with the given title on Windows, where a program of the window
// subsystem has no console to write to.
namespace Platform
{
void ShowUserMessage(const std::wstring& title, const std::wstring& text);
}
