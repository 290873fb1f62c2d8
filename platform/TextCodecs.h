#pragma once

#include <locale>
#include <string>

// The pieces of the portable text conversions that each system's own use of them is
// made from (the file-system library's conversion of file names, here).
namespace Platform
{
namespace Detail
{
// Reads the character at p, moving p past it; never fails.
using DecodeUnit = char32_t (*)(const unsigned char*& p, const unsigned char* end);
// Appends the bytes of one character; never fails.
using EncodeUnit = void (*)(std::string& out, char32_t cp);

// One character of a file name from its bytes: a UTF-8 sequence, else one byte escaped
// as a lone low surrogate (U+DC80 to U+DCFF).
char32_t DecodeFileNameUnit(const unsigned char*& p, const unsigned char* end);

// The bytes of one character of a file name: an escaped byte as itself, any other
// character as UTF-8 (U+FFFD for one that UTF-8 cannot hold).
void AppendFileNameUnit(std::string& out, char32_t cp);

// The "C" locale with a conversion between wide text and bytes, one character at a time
// by the two functions, that never reports an error.
std::locale ClassicLocaleWith(DecodeUnit decode, EncodeUnit encode);
}
}
