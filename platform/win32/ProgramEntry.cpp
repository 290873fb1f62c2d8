// The program's entry on Windows. The program is of the Windows subsystem (no console
// opens beside its window), whose entry is wWinMain; this turns it into
// main(argc, argv): the arguments split from GetCommandLineW by the system's rules
// (CommandLineToArgvW) and each given as UTF-8, so that no character of a non-ASCII
// argument is lost to the ANSI code page.

#include "platform/TextConversion.h"

#include "platform/win32/WindowsApi.h"

#include <string>
#include <vector>

int main(int argc, char** argv);

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    std::vector<std::string> arguments;
    int count = 0;
    if (wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        for (int i = 0; i < count; ++i)
            arguments.push_back(Platform::WideToUtf8(split[i]));
        ::LocalFree(split);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return main(static_cast<int>(arguments.size()), argv.data());
}
