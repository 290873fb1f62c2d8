/*
 * Rebuilds the command line as wide text, either from the kernel's NUL-separated argument record
 * or from argc and argv.
 */
#include "platform/CommandLine.h"

#include "platform/TextConversion.h"

#include <fstream>
#include <iterator>

namespace Platform
{
std::wstring ProcessCommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::wstring> arguments;
    std::size_t start = 0;
    while (start < raw.size())
    {
        // If the final NUL is missing, the rest of the buffer becomes the last argument, so "a\0b"
        // gives "a" and "b". An empty record gives no arguments.
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        arguments.push_back(Utf8ToWide(std::string_view(raw).substr(start, end - start)));
        start = end + 1;
    }
    return JoinCommandLine(arguments);
}
}

namespace Platform
{
std::vector<std::wstring> GetArguments(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    // A null entry becomes an empty argument, so later arguments keep their positions.
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i] != nullptr ? FileNameToWide(argv[i]) : std::wstring());
    return arguments;
}
}
