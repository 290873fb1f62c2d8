#pragma once

#include <cstddef>

namespace KorvaneCrashHandler
{
// A fixed buffer that UTF-8 text is appended to, for what is written in the middle of a
// crash: it never allocates, and what does not fit is cut off.
class ReportText
{
public:
    static constexpr std::size_t kCapacity = 16384;

    void Clear();
    void Append(const char* text);
    void Append(char c);
    void AppendUnsigned(unsigned long long value, unsigned base = 10, int minDigits = 1);
    // Wide text as UTF-8 (UTF-16 on Windows, where a surrogate pair is one character); a
    // lone surrogate or a value beyond Unicode becomes U+FFFD.
    void AppendWide(const wchar_t* text, std::size_t length);

    const char* Get() const { return buffer_; }
    std::size_t Length() const { return length_; }

private:
    char buffer_[kCapacity] = {};
    std::size_t length_ = 0;
};
}
