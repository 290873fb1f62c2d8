/*
 * Implements the fixed-buffer text for crash reports. Every append ends in Append(const char*),
 * which copies byte by byte until the text's terminator or until the buffer is one byte short of
 * kCapacity, so the buffer stays null-terminated and the overflow is cut off. Numbers are built in
 * a small local digit array, reversed and then appended. Wide text becomes UTF-8 one code point at
 * a time through a five-byte local array.
 */
#include "simulator/crash_handler/ReportText.h"

namespace KorvaneCrashHandler
{
namespace
{
bool IsHighSurrogate(unsigned long unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned long unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
}

void ReportText::Clear()
{
    length_ = 0;
    buffer_[0] = '\0';
}

void ReportText::Append(const char* text)
{
    // The + 1 keeps the last byte for the terminator. With kCapacity 16384, at most 16383
    // characters are kept.
    while (*text != '\0' && length_ + 1 < kCapacity)
        buffer_[length_++] = *text++;
    buffer_[length_] = '\0';
}

void ReportText::Append(char c)
{
    const char text[2] = {c, '\0'};
    Append(text);
}

void ReportText::AppendUnsigned(unsigned long long value, unsigned base, int minDigits)
{
    char digits[32];
    int count = 0;
    // A do-while so that a value of zero still yields "0". The digits come out least significant
    // first. For example, 255 in base 16 gives 'f','f'.
    do
    {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && count < 32);
    // The padding zeros go after the digits and become leading zeros once reversed. For example,
    // 255 in base 16 with minDigits 4 reads "00ff".
    while (count < minDigits && count < 32)
        digits[count++] = '0';
    char reversed[33];
    for (int i = 0; i < count; ++i)
        reversed[i] = digits[count - 1 - i];
    reversed[count] = '\0';
    Append(reversed);
}

void ReportText::AppendWide(const wchar_t* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
    {
        // wchar_t is signed on some systems: a negative value is beyond Unicode as well.
        auto cp = static_cast<unsigned long>(text[i]);
        // A pair is combined only when a low surrogate really follows. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (sizeof(wchar_t) == 2 && IsHighSurrogate(cp) && i + 1 < length &&
            IsLowSurrogate(static_cast<unsigned long>(text[i + 1])))
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<unsigned long>(text[++i]) - 0xDC00);
        if (cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp))
            cp = 0xFFFD;
        // The bytes are zeroed, so the unused tail terminates the string. A U+0000 character
        // therefore appends nothing.
        char bytes[5] = {};
        if (cp < 0x80)
        {
            bytes[0] = static_cast<char>(cp);
        }
        else if (cp < 0x800)
        {
            bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        Append(bytes);
    }
}
}
