/*
 * Gives the process's command line, and its arguments as split by the system. When the wide
 * command line cannot be split, it converts main's own arguments from the ANSI code page instead.
 */
#include "platform/CommandLine.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
std::wstring ProcessCommandLine()
{
    return ::GetCommandLineW();
}

std::vector<std::wstring> GetArguments(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    int count = 0;
    if (wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        arguments.assign(split, split + count);
        ::LocalFree(split);
        return arguments;
    }
    // Without the wide line: main's own, from the ANSI code page.
    for (int i = 0; i < argc; ++i)
    {
        std::wstring argument;
        // A null or empty argument stays an empty string but keeps its place in the list.
        if (argv[i] != nullptr && argv[i][0] != '\0')
        {
            // With -1 the length includes the terminating null: "ab" gives 3. pop_back drops that
            // null.
            const int length = ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, nullptr, 0);
            if (length > 0)
            {
                argument.resize(static_cast<std::size_t>(length));
                ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, argument.data(), length);
                argument.pop_back();
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}
}
