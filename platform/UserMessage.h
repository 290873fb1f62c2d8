#pragma once

#include <string>

// A text for the person who started the program, such as its usage: on standard output
// here. On Windows, where a program of the window subsystem has no console of its own: on
// a redirected standard output, else in the console of the program that started it (taken
// for the write only), else in a message box with the given title.
namespace Platform
{
void ShowUserMessage(const std::wstring& title, const std::wstring& text);
}
