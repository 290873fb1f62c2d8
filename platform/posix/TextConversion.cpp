#include "platform/TextConversion.h"

#include "platform/TextCodecs.h"

#include <boost/filesystem/path.hpp>

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace Platform
{
// Other programs' narrow text is UTF-8 here.
std::wstring AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

void UseUtf8Paths()
{
    // Whole file names between the wide form and their bytes, losslessly, as
    // FileNameToWide and WideToFileName convert them.
    static const std::locale fileNames =
        Detail::ClassicLocaleWith(Detail::DecodeFileNameUnit, Detail::AppendFileNameUnit);
    try
    {
        boost::filesystem::path::imbue(fileNames);
        return;
    }
    catch (const std::runtime_error&)
    {
        // The file-system library builds the user's locale ("") before it takes the one
        // given here, and that throws when LANG or an LC_ variable names a locale this
        // machine lacks, a malformed one included. Nothing else of that locale is used,
        // so build it as "C" and give the variables back untouched.
    }
    const char* previous = std::getenv("LC_ALL");
    const std::optional<std::string> saved = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("LC_ALL", "C", 1);
    try
    {
        boost::filesystem::path::imbue(fileNames);
    }
    catch (const std::runtime_error&)
    {
        // Left without: path conversions then fail where they happen, and are reported there.
    }
    if (saved)
        ::setenv("LC_ALL", saved->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}
}
