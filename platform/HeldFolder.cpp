/*
 * Tells whether a name stays inside the held folder.
 */
#include "platform/HeldFolder.h"

namespace Platform
{
namespace Detail
{
bool IsPlainName(const std::wstring& name)
{
    // The length 4 keeps the null character among the refused ones.
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(std::wstring(L"/\\:\0", 4)) == std::wstring::npos;
}
}
}
