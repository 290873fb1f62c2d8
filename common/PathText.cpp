/*
 * Turns paths into wide log text and narrow message text, choosing each platform's own form of
 * paths. QuotedText adds the quotes and '&' escapes.
 */
#include "common/PathText.h"

#include "platform/TextConversion.h"

namespace PathHelper
{
std::wstring Text(const boost::filesystem::path& path)
{
#ifdef _WIN32
    return path.wstring();
#else
    return Platform::Utf8ToWide(path.string());
#endif
}

std::wstring QuotedText(const boost::filesystem::path& path)
{
    std::wstring quoted = L"\"";
    for (const wchar_t c : Text(path))
    {
        // a"b&c becomes "a&"b&&c".
        if (c == L'"' || c == L'&')
            quoted += L'&';
        quoted += c;
    }
    return quoted + L"\"";
}

std::string MessageText(const boost::filesystem::path& path)
{
#ifdef _WIN32
    return Platform::WideToUtf8(path.wstring());
#else
    return path.string();
#endif
}
}
