#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

namespace PathHelper
{
// A path as log text. On Windows its wide form, as the system names it. Here its bytes
// read as UTF-8, with U+FFFD for any that are not (its wide form keeps such bytes
// exactly, as characters the UTF-8 log cannot hold).
std::wstring Text(const boost::filesystem::path& path);

// The same in double quotes, with '"' and '&' escaped by '&', as boost::filesystem
// writes a path to a stream.
std::wstring QuotedText(const boost::filesystem::path& path);

// A path as the narrow text of an error message, which the log reads as UTF-8: made from
// the wide form on Windows (the narrow form there is in the ANSI code page, which loses
// or garbles what it cannot hold), the bytes as they are here.
std::string MessageText(const boost::filesystem::path& path);
}
