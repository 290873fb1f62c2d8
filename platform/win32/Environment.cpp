#include "platform/Environment.h"

#include "platform/LastError.h"

#include "platform/win32/WindowsApi.h"

#include <stdlib.h>

namespace Platform
{
unsigned long ReadEnvironmentVariable(const std::wstring& name, std::wstring& value)
{
    value.clear();
    std::wstring buffer(256, L'\0');
    for (;;)
    {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return 0; // the last error tells an empty value (0) from a missing one (203)
        if (length < buffer.size())
        {
            buffer.resize(length);
            value = std::move(buffer);
            ::SetLastError(ERROR_SUCCESS);
            return length;
        }
        // Too small: the length asked for includes the terminating null. The value may
        // grow meanwhile, so ask again.
        buffer.assign(length, L'\0');
    }
}

bool WriteEnvironmentVariable(const std::wstring& name, const std::wstring& value)
{
    return ::SetEnvironmentVariableW(name.c_str(), value.c_str()) != 0;
}

bool RemoveEnvironmentVariable(const std::wstring& name)
{
    // An empty value removes the C run-time's entry (and the system's with it).
    if (::_wputenv_s(name.c_str(), L"") != 0)
    {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return ::SetEnvironmentVariableW(name.c_str(), nullptr) != 0 || ::GetLastError() == ERROR_ENVVAR_NOT_FOUND;
}
}
