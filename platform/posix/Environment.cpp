/*
 * Reads, sets and removes process environment variables. Names and values are converted between
 * wide text and UTF-8, and each result is recorded with SetLastError.
 */
#include "platform/Environment.h"

#include "platform/LastError.h"
#include "platform/TextConversion.h"

#include <cerrno>
#include <cstdlib>

namespace Platform
{
unsigned long ReadEnvironmentVariable(const std::wstring& name, std::wstring& value)
{
    // The value is cleared first, so a missing variable leaves it empty. A variable that is set
    // but empty also returns 0, but with success recorded.
    value.clear();
    const char* raw = std::getenv(WideToUtf8(name).c_str());
    if (raw == nullptr)
    {
        SetLastError(kErrorEnvVarNotFound);
        return 0;
    }
    value = Utf8ToWide(raw);
    SetLastError(kErrorSuccess);
    return static_cast<unsigned long>(value.size());
}

bool WriteEnvironmentVariable(const std::wstring& name, const std::wstring& value)
{
    if (::setenv(WideToUtf8(name).c_str(), WideToUtf8(value).c_str(), 1) != 0)
    {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}

bool RemoveEnvironmentVariable(const std::wstring& name)
{
    if (::unsetenv(WideToUtf8(name).c_str()) != 0)
    {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}
}
