/*
 * Shows a message by writing its UTF-8 text to standard output, ignoring the title.
 */
#include "platform/UserMessage.h"

#include "platform/TextConversion.h"

#include <cstdio>

namespace Platform
{
void ShowUserMessage(const std::wstring&, const std::wstring& text)
{
    const std::string bytes = WideToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}
}
