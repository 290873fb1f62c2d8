#include "simulator/kernel/Journal.h"

#include "platform/TextConversion.h"

#include <sstream>

namespace KernelSimulator
{
namespace
{
// The file's path as the file calls take it: on Windows the UTF-8 text widened; here the
// bytes as they are, whatever they are.
std::wstring WidePath(const std::string& path)
{
#ifdef _WIN32
    return Platform::Utf8ToWide(path);
#else
    return Platform::FileNameToWide(path);
#endif
}
}

Journal::Journal(const std::string& path) : path_(path)
{
    if (path_.empty())
        return;
    open_ = file_.Open(WidePath(path_));
    if (!open_)
        openError_ = Platform::GetLastError();
}

void Journal::Write(std::string_view kind, std::string_view name, const std::string* value)
{
    if (!open_)
        return;
    std::string line;
    line.reserve(kind.size() + name.size() + (value != nullptr ? value->size() : 0) + 3);
    line.append(kind).append(1, ' ').append(name);
    if (value != nullptr)
        line.append(1, ' ').append(*value);
    line.append(1, '\n');

    std::lock_guard<std::mutex> lock(mutex_);
    file_.Write(line);
}

std::string JournalValue(bool value)
{
    return value ? "1" : "0";
}

std::string JournalValue(std::int32_t value)
{
    return std::to_string(value);
}

std::string JournalValue(std::uint64_t value)
{
    return std::to_string(value);
}

std::string JournalValue(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string JournalValue(const std::wstring& value)
{
    return Platform::WideToUtf8(value);
}

std::string JournalValue(const boost::filesystem::path& value)
{
    // The path's own bytes; on Windows its wide text in UTF-8, since a narrow path there is
    // in the ANSI code page, which need not hold every character of it.
#ifdef _WIN32
    return Platform::WideToUtf8(value.wstring());
#else
    return value.string();
#endif
}
}
